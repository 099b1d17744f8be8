#pragma once

#include <QString>

#include <functional>
#include <vector>

// A manager that runs work in the background (the kill list, the process monitors). The orderly
// shutdown asks it to cancel and waits until it reports no running work before freeing it.
class IShutdownWorker {
public:
    virtual ~IShutdownWorker() = default;
    virtual int threadCount() const = 0;
    // Asks running work to stop soon; never blocks.
    virtual void cancelWork() = 0;
};

// A registered worker and how to free it.
struct TShutdownWorker {
    IShutdownWorker *worker = nullptr;
    std::function<void()> free;
};

struct TWaitOutcome {
    bool allStopped = false;
    bool forced = false;
    int rounds = 0;
};

// Cancels every worker, then runs rounds until none reports running work, maxRounds have passed
// or forced() says the user stopped waiting. round(counts) runs once per round with the thread
// counts in order; it processes pending messages and shows progress. Workers that stopped are
// freed; a worker still running is never freed under its work (it is left to the end of the
// process).
TWaitOutcome stopWorkers(std::vector<TShutdownWorker> &workers, int maxRounds,
                         const std::function<void(const std::vector<int> &)> &round,
                         const std::function<bool()> &forced);
