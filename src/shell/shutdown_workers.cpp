#include "shell/shutdown_workers.h"

namespace {
std::vector<int> Counts(const std::vector<TShutdownWorker> &workers) {
    std::vector<int> counts;
    counts.reserve(workers.size());
    for (const TShutdownWorker &w : workers)
        counts.push_back(w.worker ? w.worker->ThreadCount() : 0);
    return counts;
}

bool AllZero(const std::vector<int> &counts) {
    for (int c : counts)
        if (c > 0)
            return false;
    return true;
}
} // namespace

TWaitOutcome StopWorkers(std::vector<TShutdownWorker> &workers, int maxRounds,
                         const std::function<void(const std::vector<int> &)> &round,
                         const std::function<bool()> &forced) {
    for (TShutdownWorker &w : workers)
        if (w.worker)
            w.worker->CancelWork();

    TWaitOutcome outcome;
    std::vector<int> counts = Counts(workers);
    while (!AllZero(counts)) {
        if (outcome.rounds >= maxRounds || (forced && forced())) {
            outcome.forced = forced && forced();
            break;
        }
        if (round)
            round(counts);
        ++outcome.rounds;
        counts = Counts(workers);
    }
    outcome.allStopped = AllZero(counts);

    for (std::size_t i = 0; i < workers.size(); ++i) {
        TShutdownWorker &w = workers[i];
        if (counts[i] == 0 && w.free) {
            w.free();
            w.free = nullptr;
            w.worker = nullptr;
        }
    }
    return outcome;
}
