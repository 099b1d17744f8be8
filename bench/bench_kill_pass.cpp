// kill-pass: one kill pass over 1,000 kill-list entries against 500 windows and 1,000 processes,
// median wall time. The window and process tables come from in-memory stand-ins that answer
// every close and terminate, so every pass does the full work; what is timed is the pass itself.

#include "bench_timing.h"

#include "process/kill_man.h"

#include "platform/process_identity.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace norva::platform;

namespace {

// The median pass time must stay at or below this many milliseconds for the exit code to be 0.
constexpr double kTargetMs = 50;

// snapshot hands out a copy of table on every call. terminate never signals anything: it counts
// the call and reports Sent. The memory and path queries report no value.
class TableProcesses final : public IProcesses {
public:
    std::vector<TProcessEntry> table;
    long terminates = 0;
    bool snapshot(bool, std::vector<TProcessEntry> &out) override {
        out = table;
        return true;
    }
    std::optional<std::int64_t> residentMemory(long) override { return std::nullopt; }
    std::optional<TPhysicalMemory> physicalMemory() override { return std::nullopt; }
    std::optional<std::string> executablePath(long, int *) override { return std::nullopt; }
    TTerminateResult terminate(long, std::uint64_t) override {
        ++terminates;
        return TTerminateResult::Sent;
    }
    void trimOwnMemory() override {}
};

// topLevelWindows returns a copy of windows, every handle counts as a window, and closeWindow only
// counts the call and reports success.
class TableDesktop final : public TDesktopWindows {
public:
    std::vector<TDesktopWindow> windows;
    long closes = 0;
    bool hasDisplay() const override { return true; }
    std::vector<TDesktopWindow> topLevelWindows() override { return windows; }
    std::optional<TScreenPoint> pointerPosition() override { return std::nullopt; }
    TWindowHandle windowAt(TScreenPoint) override { return kNoWindow; }
    bool isWindow(TWindowHandle) override { return true; }
    std::optional<std::string> windowTitle(TWindowHandle) override { return std::nullopt; }
    long windowPid(TWindowHandle) override { return 0; }
    // The comma expression counts the close first, then returns true.
    bool closeWindow(TWindowHandle) override { return ++closes, true; }
    bool minimizeWindow(TWindowHandle) override { return true; }
    bool restoreWindow(TWindowHandle) override { return true; }
    bool activateWindow(TWindowHandle) override { return true; }
    std::optional<std::uint64_t> idleMilliseconds() override { return std::nullopt; }
    std::optional<TKeyStates> keysDown() override { return std::nullopt; }
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Both counts are odd, so the median is the time of one actual pass.
    const int runs = std::getenv("NORVA_BENCH_SMOKE") ? 5 : 51;

    TableDesktop desk;
    for (int i = 0; i < 500; ++i)
        desk.windows.push_back({static_cast<TWindowHandle>(0x1000 + i),
                                "Documento " + std::to_string(i) + " - Editor de Texto", 2000 + i,
                                "normal", false});
    TableProcesses procs;
    for (int i = 0; i < 1000; ++i) {
        // 400 programs: the first 200 with three instances each, the rest with one.
        const int program = i < 600 ? i / 3 : i - 400;
        const std::string name = "programa" + std::to_string(program);
        // The path is built from the same program number as the name, so the entries added at 610
        // can be set up to match on both.
        procs.table.push_back({3000 + i, 1, name, "/opt/app" + std::to_string(program) + "/" + name,
                               1, 0, false, currentUserId()});
    }

    const std::string dir = makeTempDir("norva-kill-pass");
    int result = 0;
    {
        TKillMan man(QString::fromStdString(dir), procs, desk);
        // 500 titles (every other one open, in mixed case) and 500 programs (the first 300
        // running, half of them with "all instances").
        for (int i = 0; i < 500; ++i) {
            // Titles use even numbers only, 0 to 998, while the windows are numbered 0 to 499, so
            // only titles with i below 250 carry a number that some window has.
            const QString title = QStringLiteral("DOCUMENTO %1 - editor de texto").arg(i * 2);
            man.add(title, {}, {}, true);
            const QString name = QStringLiteral("programa%1").arg(i);
            man.add({}, QStringLiteral("/opt/app%1").arg(i), name, true);
            // For even i, setKillAll(true) is set through procAtu() right after the add and before
            // update().
            man.procAtu()->setKillAll(i % 2 == 0);
            man.update();
        }

        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            const double start = nowMs();
            man.killPass();
            times.push_back(nowMs() - start);
        }
        const double median = medianOf(times);
        std::printf("kill-pass: %d entries, %zu windows, %zu processes\n", man.count(),
                    desk.windows.size(), procs.table.size());
        // The counters add up over all passes, so dividing by runs gives the per-pass figure; with
        // 51 passes and 51,000 terminates this prints 1000.
        std::printf("  per pass: %ld closes, %ld terminates\n", desk.closes / runs,
                    procs.terminates / runs);
        std::printf("  median %.3f ms over %d passes (target <= %.0f ms): %s\n", median, runs,
                    kTargetMs, median <= kTargetMs ? "OK" : "TOO SLOW");
        result = median <= kTargetMs ? 0 : 1;
    }
    // The folder is removed only after the closing brace has destroyed man, so it is not removed
    // while TKillMan still uses it.
    removeTree(dir);
    return result;
}
