#include "shell/shutdown_workers.h"

namespace {
std::vector<int> Counts(const std::vector<TShutdownWorker> &aWorkers) {
    std::vector<int> counts;
    counts.reserve(aWorkers.size());
    for (const TShutdownWorker &w : aWorkers)
        counts.push_back(w.worker ? w.worker->ThreadCount() : 0);
    return counts;
}

bool AllZero(const std::vector<int> &aCounts) {
    for (int c : aCounts)
        if (c > 0)
            return false;
    return true;
}
} // namespace

TWaitOutcome StopWorkers(std::vector<TShutdownWorker> &aWorkers, int aMaxRounds,
                         const std::function<void(const std::vector<int> &)> &aRound,
                         const std::function<bool()> &aForced) {
    for (TShutdownWorker &w : aWorkers)
        if (w.worker)
            w.worker->CancelWork();

    TWaitOutcome outcome;
    std::vector<int> counts = Counts(aWorkers);
    while (!AllZero(counts)) {
        if (outcome.rounds >= aMaxRounds || (aForced && aForced())) {
            outcome.forced = aForced && aForced();
            break;
        }
        if (aRound)
            aRound(counts);
        ++outcome.rounds;
        counts = Counts(aWorkers);
    }
    outcome.allStopped = AllZero(counts);

    for (std::size_t i = 0; i < aWorkers.size(); ++i) {
        TShutdownWorker &w = aWorkers[i];
        if (counts[i] == 0 && w.free) {
            w.free();
            w.free = nullptr;
            w.worker = nullptr;
        }
    }
    return outcome;
}
