// settings-render: rendering and saving the large settings document (TIniManager::Save, which
// replaces the file through QSaveFile) against the floor for the same bytes: one write() to a new
// file in the same directory, then the same durable work QSaveFile does on Linux (fdatasync, then
// rename over the target). The two alternate, warm, in one run.

#include "bench_timing.h"
#include "settings_corpus.h"

#include "core/settings_document.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The same steps QSaveFile does, with nothing else. Failures are carried in ok rather than
// returned early, so fdatasync and close still run on the descriptor after a short write.
bool floorWrite(const std::string &dir, const QByteArray &bytes) {
    const std::string tmp = dir + "/Floor.iniEx.tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(tmp.c_str(), (dir + "/Floor.iniEx").c_str()) == 0;
}

} // namespace

int main() {
    const bool smoke = benchSmoke();
    const int runs = smoke ? 3 : 21;
    const TSettingsCorpus corpus = makeSettingsCorpus(benchCorpusBytes());
    const std::string dir = makeTempDir("norva-render-");
    const QString qdir = QString::fromStdString(dir);
    const QString desc = QStringLiteral("Settings de teste");

    // The directory, name and extension give the document a file to save to inside the temporary
    // directory.
    auto doc = TIniManager::fromBytes(
        QByteArray(corpus.document.data(), qsizetype(corpus.document.size())), qdir,
        QStringLiteral("Bench"), QStringLiteral(".iniEx"));
    // This first, untimed save creates the file whose bytes become the floor's input.
    if (!doc->save(desc)) {
        std::fprintf(stderr, "settings-render: Save failed in %s\n", dir.c_str());
        removeTree(dir);
        return 1;
    }
    QFile saved(doc->fullFileName());
    if (!saved.open(QIODevice::ReadOnly)) {
        removeTree(dir);
        return 1;
    }
    const QByteArray bytes = saved.readAll();
    saved.close();
    // A difference is only noted. The floor writes the saved bytes, so both sides write the same
    // data.
    if (bytes != QByteArray::fromStdString(corpus.document))
        std::printf("note: the saved file differs from the generated document\n");
    // This untimed write creates Floor.iniEx, so every timed rename replaces an existing file, as
    // each timed save does.
    if (!floorWrite(dir, bytes)) {
        std::fprintf(stderr, "settings-render: the floor write failed in %s\n", dir.c_str());
        removeTree(dir);
        return 1;
    }

    std::vector<double> render, ours, floor;
    bool failed = false;
    for (int i = 0; i < runs && !failed; ++i) {
        double t = nowMs();
        // The rendered body is discarded; this times rendering without encoding or any file work.
        doc->getBody(desc, toNone, toNone);
        render.push_back(nowMs() - t);
        t = nowMs();
        // The loop stops after the first failed write, but that iteration's times are still pushed
        // before the check.
        failed |= !doc->save(desc);
        ours.push_back(nowMs() - t);
        t = nowMs();
        failed |= !floorWrite(dir, bytes);
        floor.push_back(nowMs() - t);
    }
    removeTree(dir);
    if (failed) {
        std::fprintf(stderr, "settings-render: a write failed\n");
        return 1;
    }
    // Decimal megabytes: a 50 MB document saved in 250 ms gives 50 * 1e3 / 250 = 200 MB/s.
    const double mb = bytes.size() / 1e6;
    const double renderMs = medianOf(render), oursMs = medianOf(ours), floorMs = medianOf(floor);
    std::printf("document %.2f MB, %d runs each\n", mb, runs);
    std::printf("render only (GetBody): median %.1f ms, %.0f MB/s\n", renderMs,
                mb * 1e3 / renderMs);
    std::printf("ours Save (render+encode+write+fdatasync+rename): median %.1f ms, %.0f MB/s\n",
                oursMs, mb * 1e3 / oursMs);
    std::printf("peer write()+fdatasync+rename: median %.1f ms, %.0f MB/s\n", floorMs,
                mb * 1e3 / floorMs);
    // The ratio is floor over ours. For example, 100 ms against 125 ms gives 0.80, meaning Save
    // costs 25% more than the bare write.
    std::printf("settings-render: ours=%.1fms peer=write+fdatasync %.1fms ratio=%.2f\n", oursMs,
                floorMs, floorMs / oursMs);
    return 0;
}
