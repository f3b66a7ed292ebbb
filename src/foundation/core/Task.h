#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace engine {
class WorkerPool;
}

namespace Quel {

template <class TResult = void>
class Task;

/// One action run away from the main thread, polled from there once a frame. A task is owned
/// through a std::shared_ptr (the worker shares it while the action runs):
///
///     auto task = std::make_shared<Quel::Task<>>([bytes, path] { write(path, bytes); });
///     task->startInShareThread();
///     while (task->wait()) {
///         co_await engine::nextFrame();
///     }
///     if (task->isFaulted()) { ... task->exception ... }
///
/// Its life is Created, Running, then Successful or Faulted; it runs once. What the action throws
/// is logged as an exception, kept in `exception`, and the task is Faulted. The worker writes the
/// state last, so once `wait()` is false the result and the error are there to read.
template <>
class Task<void> : public std::enable_shared_from_this<Task<void>> {
public:
    enum class State { Created = 0, Running = 1, Successful = 2, Faulted = 3 };

    /// Shared workers: at most this many shared tasks run at once, in the order they were started.
    static constexpr int shareThreadCount = 2;

    explicit Task(std::function<void()> action) : _action(std::move(action)) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task() = default;

    /// Runs the action as a work item of the pool (the process-wide one unless given). A pool that
    /// refuses it leaves the task Faulted with that error. Starting a task twice raises
    /// std::logic_error, and so does starting one that no std::shared_ptr owns.
    Task& start();
    Task& start(engine::WorkerPool& pool);
    /// Runs the action on one of the two shared workers, which take tasks first in, first out.
    Task& startInShareThread();

    State state() const { return _state.load(std::memory_order_acquire); }
    /// Created or Running: the caller still has to wait.
    bool wait() const
    {
        State s = state();
        return s == State::Created || s == State::Running;
    }
    bool isCompleted() const { return !wait(); }
    bool isSuccessful() const { return state() == State::Successful; }
    bool isFaulted() const { return state() == State::Faulted; }

    /// What the action raised; none until it raises. Read it once the task is completed.
    std::exception_ptr exception;

protected:
    Task() = default;

    std::function<void()> _action;

private:
    friend struct SharedWorkers;

    /// The one way the state changes (see the rules in Task.cpp); a broken rule raises std::logic_error.
    void setState(State value);
    std::shared_ptr<Task> owner();
    /// On the worker: the action, then the state.
    void run();

    std::atomic<State> _state{State::Created};
};

/// A task whose action computes a value, kept in `result`.
template <class TResult>
class Task : public Task<void> {
public:
    explicit Task(std::function<TResult()> func)
    {
        _action = [this, func = std::move(func)] { result = func(); };
    }

    /// The action's value once the task is Successful; default-made until then.
    TResult result{};
};

} // namespace Quel
