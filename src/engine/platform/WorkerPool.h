#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// A fixed set of threads running queued work in the order it was queued. Work must not touch
/// scene objects; it hands results back to the main thread itself. An exception thrown by a work
/// item is logged and the worker goes on with the next item.
class WorkerPool {
public:
    /// One thread fewer than the hardware has, so the main thread keeps a core, but at least 2.
    static int defaultThreadCount();

    explicit WorkerPool(int threadCount = defaultThreadCount());
    /// Shuts down: finishes the queued work first.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Queues `work`; false, with an error logged, once the pool is shutting down.
    bool queue(std::function<void()> work);

    /// Refuses new work, runs what is queued, then joins the threads. Later calls do nothing. Called
    /// from one of the pool's own work items it only refuses new work, as it cannot join itself.
    void shutdown();

    int threadCount() const { return static_cast<int>(threads_.size()); }

    /// The process-wide pool, made on first use with the default thread count and shut down at exit.
    static WorkerPool& shared();

private:
    void run();

    std::mutex mutex_; // guards queue_ and stopping_
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::mutex joinMutex_; // one shutdown joins at a time
    std::vector<std::thread> threads_;
};

} // namespace engine
