/*
 * Stops a set of background workers in order: each worker is asked to cancel first, then thread
 * counts are polled once per round until all read zero, the round limit is reached or forced()
 * says to stop. Only workers whose last count was zero are freed. The counts vector stays
 * index-aligned with workers, and the freeing loop relies on that.
 */
#include "shell/shutdown_workers.h"

namespace {
// A null worker counts as 0, so an empty slot never holds up the wait.
std::vector<int> countsOf(const std::vector<TShutdownWorker> &workers) {
    std::vector<int> counts;
    counts.reserve(workers.size());
    for (const TShutdownWorker &w : workers)
        counts.push_back(w.worker ? w.worker->threadCount() : 0);
    return counts;
}

bool allZero(const std::vector<int> &counts) {
    for (int c : counts)
        if (c > 0)
            return false;
    return true;
}
} // namespace

TWaitOutcome stopWorkers(std::vector<TShutdownWorker> &workers, int maxRounds,
                         const std::function<void(const std::vector<int> &)> &round,
                         const std::function<bool()> &forced) {
    for (TShutdownWorker &w : workers)
        if (w.worker)
            w.worker->cancelWork();

    TWaitOutcome outcome;
    std::vector<int> counts = countsOf(workers);
    while (!allZero(counts)) {
        // The limit is checked before a round runs, so with maxRounds 0 and a worker reporting 2
        // threads the result is rounds 0 and allStopped false.
        if (outcome.rounds >= maxRounds || (forced && forced())) {
            outcome.forced = forced && forced();
            break;
        }
        if (round)
            round(counts);
        ++outcome.rounds;
        counts = countsOf(workers);
    }
    outcome.allStopped = allZero(counts);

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
