// settings-parse: the settings reader (TIniManager::FromBytes) against pugixml's load_buffer on
// an XML file of the same tree, both from memory, warm, in one run.

#include "settings_corpus.h"

#include "core/settings_document.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const TSettingsCorpus &Corpus() {
    static const TSettingsCorpus corpus = MakeSettingsCorpus(BenchCorpusBytes());
    return corpus;
}

void BM_Ours(benchmark::State &state) {
    const std::string &text = Corpus().document;
    // Built once: FromBytes takes the array by reference and does not copy it.
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    std::size_t sections = 0;
    for (auto _ : state) {
        auto doc = TIniManager::FromBytes(bytes);
        sections = std::size_t(doc->p_SecCount());
        benchmark::DoNotOptimize(doc.get());
    }
    if (sections == 0 || !TIniManager::FromBytes(bytes)->p_Skipped().isEmpty())
        state.SkipWithError("the document did not parse cleanly");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_Pugixml(benchmark::State &state) {
    const std::string &text = Corpus().xml;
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
    void ReportRuns(const std::vector<Run> &aRuns) override {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run &run : aRuns)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }
    std::map<std::string, std::vector<double>> times; // milliseconds
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    const bool smoke = BenchSmoke();
    const int repetitions = smoke ? 2 : 15;
    benchmark::RegisterBenchmark("ours/TIniManager::FromBytes", BM_Ours)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->MinTime(smoke ? 0.01 : 0.2);
    benchmark::RegisterBenchmark("peer/pugixml::load_buffer", BM_Pugixml)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->MinTime(smoke ? 0.01 : 0.2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    const TSettingsCorpus &corpus = Corpus();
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
    const double oursMs = Median(ours->second);
    const double peerMs = Median(peer->second);
    const double oursBest = *std::min_element(ours->second.begin(), ours->second.end());
    const double peerBest = *std::min_element(peer->second.begin(), peer->second.end());
    std::printf("ours: median %.2f ms, best %.2f ms, %.0f MB/s (median)\n", oursMs, oursBest,
                corpus.document.size() / 1e3 / oursMs);
    std::printf("peer pugixml: median %.2f ms, best %.2f ms, %.0f MB/s (median)\n", peerMs,
                peerBest, corpus.xml.size() / 1e3 / peerMs);
    std::printf("settings-parse: ours=%.1fms peer=pugixml %.1fms ratio=%.2f\n", oursMs, peerMs,
                peerMs / oursMs);
    return 0;
}
