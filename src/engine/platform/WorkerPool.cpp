/*
 * Runs queued work on a fixed set of threads sharing one queue. queue() adds an item under the
 * mutex and wakes a thread; run(), each thread's loop, takes items from the front and runs them
 * outside the lock. After shutdown() sets the stop flag, a thread leaves only when it finds the
 * queue empty, so accepted work still runs.
 */
#include "engine/platform/WorkerPool.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

int WorkerPool::defaultThreadCount()
{
    // Eight hardware threads give 7. A count of 0, meaning unknown, gives -1 and so 2.
    return std::max(2, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

WorkerPool::WorkerPool(int threadCount)
{
    threadCount = std::max(1, threadCount);
    threads_.reserve(static_cast<std::size_t>(threadCount));
    for (int i = 0; i < threadCount; ++i) {
        // The thread may run at once: the mutex, condition and queue are declared before threads_,
        // so they already exist.
        threads_.emplace_back([this] { run(); });
    }
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

bool WorkerPool::queue(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            queue_.push_back(std::move(work));
            wake_.notify_one();
            return true;
        }
    }
    Log::error("Work refused: the worker pool is shutting down");
    return false;
}

void WorkerPool::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    std::lock_guard joining(joinMutex_);
    const auto self = std::this_thread::get_id();
    for (std::thread& thread : threads_) {
        if (thread.get_id() == self) {
            return;
        }
    }
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void WorkerPool::run()
{
    for (;;) {
        // Declared inside the loop so that an item's captures are destroyed before the thread
        // waits again.
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return; // stopping, and nothing left to do
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // An exception leaving a thread's function would end the process.
        try {
            work();
        } catch (...) {
            Log::caught(std::current_exception(), nullptr, "a work item");
        }
    }
}

WorkerPool& WorkerPool::shared()
{
    // Statics are destroyed in the reverse order of their construction: touching the log first
    // keeps it alive while the pool drains at exit, as work may still log.
    Log::onMainThread();
    static WorkerPool pool;
    return pool;
}

} // namespace engine
