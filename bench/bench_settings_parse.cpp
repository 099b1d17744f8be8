// settings-parse: the settings reader (TIniManager::fromBytes) against pugixml's load_buffer on
// an XML file of the same tree, both from memory, warm, in one run. Then the reader's time per MB
// on two hostile shapes of the same size against the normal corpus (target: within 2x): key names
// that are runs of 300,000 "=" (no blank to stop at), and the corpus with CR-only line ends.

#include "settings_corpus.h"

#include "core/settings_document.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QByteArray>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const TSettingsCorpus &sharedCorpus() {
    static const TSettingsCorpus corpus = makeSettingsCorpus(benchCorpusBytes());
    return corpus;
}

// Keys whose names are runs of "=" with no blank, about as large as the corpus.
std::string equalsRunsDocument(std::size_t target) {
    constexpr std::size_t kRun = 300000;
    std::string d =
        "\r\n<Manager Norva Tools Desc=\"Sinais de igual\">\r\n<Section Nome=\"S\">\r\n";
    for (std::size_t k = 0; d.size() < target; ++k) {
        // One "=" more each time: a repeated name would merge into one key.
        d += "    <Key Nome=\"" + std::string(kRun + k, '=') + "\" Tipo=\"String\">\r\n";
        d += "      valor\r\n    </key>\r\n";
    }
    return d + "</Section>\r\n</Manager>\r\n";
}

std::string crOnlyDocument(const std::string &document) {
    std::string d;
    d.reserve(document.size());
    for (std::size_t i = 0; i < document.size(); ++i)
        if (!(document[i] == '\n' && i > 0 && document[i - 1] == '\r'))
            d += document[i];
    return d;
}

struct TShape {
    const char *name;  // benchmark name
    const char *about; // what the document holds
    std::string text;
};

const std::vector<TShape> &allShapes() {
    static const std::vector<TShape> shapes = [] {
        const std::string &normal = sharedCorpus().document;
        std::vector<TShape> s;
        s.push_back({"ours/TIniManager::FromBytes", "normal corpus", normal});
        s.push_back(
            {"shape/equals-runs", "names of 300,000 \"=\"", equalsRunsDocument(normal.size())});
        s.push_back({"shape/cr-only", "corpus with CR-only line ends", crOnlyDocument(normal)});
        return s;
    }();
    return shapes;
}

void BM_Ours(benchmark::State &state, const TShape *shape) {
    const std::string &text = shape->text;
    // Built once: fromBytes takes the array by reference and does not copy it.
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    std::size_t sections = 0;
    for (auto _ : state) {
        auto doc = TIniManager::fromBytes(bytes);
        sections = std::size_t(doc->secCount());
        benchmark::DoNotOptimize(doc.get());
    }
    if (sections == 0 || !TIniManager::fromBytes(bytes)->skipped().isEmpty())
        state.SkipWithError("the document did not parse cleanly");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_Pugixml(benchmark::State &state) {
    const std::string &text = sharedCorpus().xml;
    for (auto _ : state) {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
        if (!result)
            state.SkipWithError(result.description());
        benchmark::DoNotOptimize(doc.first_child().internal_object());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// Keeps each repetition's time per iteration, to take best and median of both sides afterwards.
class TCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
                cpuTimes[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            }
    }
    std::map<std::string, std::vector<double>> times;    // milliseconds
    std::map<std::string, std::vector<double>> cpuTimes; // milliseconds, this thread's CPU
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long statusKb(const char *field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return -1;
}

// Peak resident memory that work adds, in kB, measured in a child process so that neither the
// benchmark's earlier rounds nor the other side count: the child resets its high-water mark,
// keeps the result of work alive and reads the mark again. -1 when it cannot be measured.
long peakKbOf(const std::function<void()> &work) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        long added = -1;
        // Heap the parent freed would be reused without counting.
        ::malloc_trim(0);
        if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
            const bool reset = std::fputs("5", f) >= 0;
            if (std::fclose(f) == 0 && reset) {
                const long before = statusKb("VmRSS");
                work();
                const long peak = statusKb("VmHWM");
                if (before >= 0 && peak >= 0)
                    added = peak - before;
            }
        }
        const bool sent = ::write(fds[1], &added, sizeof added) == sizeof added;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    long added = -1;
    if (pid < 0 || ::read(fds[0], &added, sizeof added) != sizeof added)
        added = -1;
    ::close(fds[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return added;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    const bool smoke = benchSmoke();
    const int repetitions = smoke ? 2 : 15;
    const std::vector<TShape> &shapes = allShapes();
    benchmark::RegisterBenchmark(shapes[0].name, BM_Ours, &shapes[0])
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->MinTime(smoke ? 0.01 : 0.2);
    benchmark::RegisterBenchmark("peer/pugixml::load_buffer", BM_Pugixml)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->MinTime(smoke ? 0.01 : 0.2);
    for (std::size_t i = 1; i < shapes.size(); ++i)
        benchmark::RegisterBenchmark(shapes[i].name, BM_Ours, &shapes[i])
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(repetitions)
            ->MinTime(smoke ? 0.01 : 0.2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    const TSettingsCorpus &corpus = sharedCorpus();
    std::printf("corpus: settings document %.2f MB, XML %.2f MB, %zu keys\n",
                corpus.document.size() / 1e6, corpus.xml.size() / 1e6, corpus.keys);
    std::fflush(stdout);

    TCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const auto ours = collector.times.find("ours/TIniManager::FromBytes");
    const auto peer = collector.times.find("peer/pugixml::load_buffer");
    if (ours == collector.times.end() || peer == collector.times.end()) {
        std::fprintf(stderr, "settings-parse: a side did not run\n");
        return 1;
    }
    const double oursMs = median(ours->second);
    const double peerMs = median(peer->second);
    const double oursBest = *std::min_element(ours->second.begin(), ours->second.end());
    const double peerBest = *std::min_element(peer->second.begin(), peer->second.end());
    std::printf("ours: median %.2f ms, best %.2f ms, %.0f MB/s (median)\n", oursMs, oursBest,
                corpus.document.size() / 1e3 / oursMs);
    std::printf("peer pugixml: median %.2f ms, best %.2f ms, %.0f MB/s (median)\n", peerMs,
                peerBest, corpus.xml.size() / 1e3 / peerMs);
    std::printf("settings-parse: ours=%.1fms peer=pugixml %.1fms ratio=%.2f\n", oursMs, peerMs,
                peerMs / oursMs);

    // Peak resident memory of one parse, the input already in memory, against the file's size.
    const QByteArray input(corpus.document.data(), qsizetype(corpus.document.size()));
    const long oursKb = peakKbOf([&input] {
        auto doc = TIniManager::fromBytes(input);
        benchmark::DoNotOptimize(doc.get());
        if (doc->secCount() == 0)
            std::puts("note: the document did not parse");
    });
    const long peerKb = peakKbOf([&corpus] {
        pugi::xml_document doc;
        const bool ok = doc.load_buffer(corpus.xml.data(), corpus.xml.size());
        benchmark::DoNotOptimize(doc.first_child().internal_object());
        if (!ok)
            std::puts("note: the XML did not parse");
    });
    const double docMb = corpus.document.size() / 1048576.0, xmlMb = corpus.xml.size() / 1048576.0;
    std::printf("settings-parse peak RSS: ours=%.1fMB (%.2fx the file) peer=pugixml %.1fMB "
                "(%.2fx the file)\n",
                oursKb / 1024.0, oursKb / 1024.0 / docMb, peerKb / 1024.0, peerKb / 1024.0 / xmlMb);

    // Time per MB of each hostile shape against the normal corpus, median wall and CPU time. The
    // target is judged on CPU time: the reader is single-threaded, and wall time on a shared
    // machine moves more between runs than the shapes differ.
    const auto perMb = [&](const std::map<std::string, std::vector<double>> &times,
                           const TShape &shape) {
        const auto found = times.find(shape.name);
        return found == times.end() ? -1.0 : median(found->second) / (shape.text.size() / 1e6);
    };
    const double normalWall = perMb(collector.times, shapes[0]);
    const double normalCpu = perMb(collector.cpuTimes, shapes[0]);
    bool met = true;
    for (std::size_t i = 1; i < shapes.size(); ++i) {
        const double wall = perMb(collector.times, shapes[i]);
        const double cpu = perMb(collector.cpuTimes, shapes[i]);
        if (wall < 0 || cpu < 0) {
            std::printf("%s: not run\n", shapes[i].name);
            continue;
        }
        const double ratio = cpu / normalCpu;
        met = met && ratio <= 2.0;
        std::printf("%s (%s, %.2f MB): wall %.2f ms/MB (normal %.2f, %.2fx), CPU %.2f ms/MB "
                    "(normal %.2f), %.2fx (target <= 2x): %s\n",
                    shapes[i].name, shapes[i].about, shapes[i].text.size() / 1e6, wall, normalWall,
                    wall / normalWall, cpu, normalCpu, ratio, ratio <= 2.0 ? "met" : "NOT met");
    }
    std::printf("settings-parse shapes: %s\n", met ? "all within 2x" : "some over 2x");
    return 0;
}
