/*
 * Runs actions on worker threads and publishes their outcome through one atomic state. Both ways
 * of starting first claim the task by moving it to Running, then hand a shared pointer to a worker
 * pool or to the shared queue; the worker calls run(), which stores any error and sets the final
 * state last. That order lets the polling thread read the outcome without a lock.
 */
#include "foundation/core/Task.h"

#include "foundation/core/System_ExceptionEx.h"

#include "engine/core/Log.h"
#include "engine/platform/WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace Quel {

namespace {

const char* nameOf(Task<>::State s)
{
    switch (s) {
    case Task<>::State::Created: return "Created";
    case Task<>::State::Running: return "Running";
    case Task<>::State::Successful: return "Successful";
    case Task<>::State::Faulted: return "Faulted";
    }
    return "?";
}

// The text must contain the placeholder, or replace() throws std::out_of_range. "{0}={1}" with
// Successful and Running becomes "Successful=Running".
std::string format(std::string text, Task<>::State a)
{
    return text.replace(text.find("{0}"), 3, nameOf(a));
}

std::string format(std::string text, Task<>::State a, Task<>::State b)
{
    text = format(std::move(text), a);
    return text.replace(text.find("{1}"), 3, nameOf(b));
}

using engine::describe;

} // namespace

/// The two long-lived workers and their queue, made on the first shared start. At exit they run
/// what is queued, then stop and are joined. Statics end in reverse order of making: the log is
/// touched first so that it outlives them.
struct SharedWorkers {
    std::mutex _locker; // guards _taskQueue and stopping
    std::condition_variable wake;
    std::deque<std::shared_ptr<Task<>>> _taskQueue;
    bool stopping = false;
    // Filled by the constructor and joined by the destructor. The workers never touch it, so
    // startInShareThread() reads it without the lock.
    std::vector<std::thread> threads;

    SharedWorkers()
    {
        for (int i = 0; i < Task<>::shareThreadCount; ++i) {
            // A thread that cannot be started is logged and skipped: one worker is enough to serve
            // the queue, and startInShareThread() handles having none.
            try {
                threads.emplace_back([this] { loop(); });
            } catch (const std::system_error& e) {
                engine::Log::error(std::string("Task.startInShareThread  starting a shared worker failed: ") + e.what());
            }
        }
    }

    ~SharedWorkers()
    {
        {
            // Set under the lock so that a worker cannot test the flag, miss the notification and
            // then sleep for good, which would hang the join below.
            std::lock_guard lock(_locker);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) {
            t.join();
        }
    }

    void loop()
    {
        for (;;) {
            std::shared_ptr<Task<>> task;
            {
                std::unique_lock lock(_locker);
                wake.wait(lock, [this] { return stopping || !_taskQueue.empty(); });
                // The wait ends on stopping or on a filled queue, so an empty queue here means
                // stopping. With three tasks left at exit, all three are still taken before the
                // workers return.
                if (_taskQueue.empty()) {
                    return;
                }
                task = std::move(_taskQueue.front());
                _taskQueue.pop_front();
            }
            // Runs outside the lock, so the other worker can take tasks and callers can queue more
            // during a long action.
            task->run();
        }
    }

    static SharedWorkers& get()
    {
        engine::Log::onMainThread();
        static SharedWorkers workers;
        return workers;
    }
};

// The legal life is Created -> Running -> Successful or Faulted.
void Task<>::setState(State value)
{
    // A failed exchange reloads `current`, and the loop checks the rules again on the new value.
    // When two threads start the same task, one exchange wins and the other thread then finds
    // Running and throws.
    State current = _state.load(std::memory_order_acquire);
    for (;;) {
        if (value == current) {
            throw std::logic_error(format("Invalid state transition; {0}", value));
        }
        switch (value) {
        // Running is accepted only from Created. Created as a target always throws, here or in the
        // equality test above, so a task cannot be reset.
        case State::Created:
        case State::Running:
            if (current != State::Created) {
                throw std::logic_error(format("Invalid state transition; {0}={1}", current, value));
            }
            break;
        case State::Successful:
        case State::Faulted:
            if (current != State::Running) {
                throw std::logic_error(format("Invalid state transition; {0}={1}", current, value));
            }
            break;
        default: throw std::logic_error(format("Unexpected state; {0}", value));
        }
        // Release: what the worker wrote before (result, exception) is seen by whoever sees the state.
        if (_state.compare_exchange_weak(current, value, std::memory_order_acq_rel, std::memory_order_acquire)) {
            return;
        }
    }
}

std::shared_ptr<Task<>> Task<>::owner()
{
    std::shared_ptr<Task> self = weak_from_this().lock();
    if (!self) {
        throw std::logic_error("a task is started through the std::shared_ptr that owns it");
    }
    return self;
}

Task<>& Task<>::start()
{
    return start(engine::WorkerPool::shared());
}

Task<>& Task<>::start(engine::WorkerPool& pool)
{
    // The lambda holds this pointer, which keeps the task alive until the pool has run it even if
    // the caller drops its own. It is taken before the state changes, so an unowned task throws
    // while still Created.
    std::shared_ptr<Task> self = owner();
    setState(State::Running); // a refused restart leaves the earlier error in place
    exception = nullptr;
    if (!pool.queue([self] { self->run(); })) {
        engine::Log::error("Task.start  queuing the run step on the thread pool failed");
        // The pool did not take the task, so no worker writes to it and this thread may set the
        // error. It goes in before the state, as in run().
        exception = std::make_exception_ptr(std::runtime_error("the worker pool refused the task"));
        setState(State::Faulted);
    }
    return *this;
}

Task<>& Task<>::startInShareThread()
{
    std::shared_ptr<Task> self = owner();
    SharedWorkers& workers = SharedWorkers::get();
    setState(State::Running);
    exception = nullptr;
    if (workers.threads.empty()) {
        exception = std::make_exception_ptr(std::runtime_error("there is no shared worker to run the task"));
        setState(State::Faulted);
        return *this;
    }
    {
        std::lock_guard lock(workers._locker);
        workers._taskQueue.push_back(std::move(self));
    }
    workers.wake.notify_one();
    return *this;
}

void Task<>::run()
{
    try {
        _action();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        engine::Log::write(engine::LogLevel::Exception, describe(error),
                           System_ExceptionEx::contextId(error, engine::InstanceId{}));
        // Must come before the state change: a reader that sees Faulted may read `exception` at
        // once.
        exception = error;
        setState(State::Faulted);
        return;
    }
    // Outside the try block, so an error raised by setState() itself is not recorded as the
    // action's.
    setState(State::Successful);
}

} // namespace Quel
