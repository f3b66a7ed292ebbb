#pragma once

#include "engine/core/Instance.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

class Script;
struct RoutineRecord;

/// A routine: a coroutine stepped once a frame by the engine, owned by the script it runs on.
/// Calling a routine method makes a `Routine` that has not run yet; `Script::startRoutine` runs it at
/// once up to its first wait, and `co_await` of one routine inside another runs it, in the same step,
/// to its end before the outer one goes on. Stopping a routine destroys its frame, so its locals'
/// destructors run.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineRecord* record = nullptr;
        Handle parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        /// Frames come from a per-size free list, so a steady stream of routines allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle_); }

    /// Hands the frame over (to the scheduler).
    Handle release() { return std::exchange(handle_, {}); }

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
        ~NestedAwaiter();
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{release()}; }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

/// Names a started routine; stale once it has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    /// Still waiting or running.
    bool isRunning() const;
    explicit operator bool() const { return id_ != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

    /// Waits until that routine has ended (at once when it has).
    struct Awaiter {
        uint64_t id;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle self) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id_}; }

private:
    uint64_t id_ = 0;
};

enum class WaitKind { None, Frame, ScaledSeconds, RealSeconds, EndOfFrame, Condition, Routine };

/// A wait of one of the built-in kinds; see the functions below.
struct Wait {
    explicit Wait(WaitKind k, double s = 0.0, std::function<bool()> d = {}) : kind(k), seconds(s), done(std::move(d)) {}

    WaitKind kind;
    double seconds;
    std::function<bool()> done; ///< For `Condition`: the wait ends once this returns true.

    bool await_ready() const noexcept { return kind == WaitKind::None; }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}
};

/// One frame: resumes in the next frame's routine phase.
inline Wait nextFrame() { return Wait{WaitKind::Frame}; }
/// Scaled seconds of game time; frozen while the time scale is 0. Resumes in the first routine phase
/// whose game time has reached the start plus `s`, and never in the same frame.
inline Wait seconds(double s) { return Wait{WaitKind::ScaledSeconds, s}; }
/// Unscaled seconds (the runner's virtual clock, the real clock in the game).
inline Wait realSeconds(double s) { return Wait{WaitKind::RealSeconds, s}; }
/// After this frame's rendering.
inline Wait endOfFrame() { return Wait{WaitKind::EndOfFrame}; }
/// Checked once a frame in the routine phase, from the next frame on.
inline Wait until(std::function<bool()> condition) { return Wait{WaitKind::Condition, 0.0, std::move(condition)}; }

/// Anything with `bool isDone() const` (asynchronous operations) or `bool keepWaiting()` (custom
/// waits) can be awaited: it is polled once a frame from the next frame on.
template <class T>
concept DoneTestable = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};
template <class T>
concept KeepWaiting = requires(T& t) {
    { t.keepWaiting() } -> std::convertible_to<bool>;
};

/// An lvalue is polled where it stands; a temporary (`co_await loadSceneAsync(3)`) is kept in the wait.
template <class T>
    requires DoneTestable<std::remove_cvref_t<T>>
Wait operator co_await(T&& operation)
{
    if (operation.isDone()) {
        return Wait{WaitKind::None};
    }
    if constexpr (std::is_lvalue_reference_v<T>) {
        return until([&operation] { return operation.isDone(); });
    } else {
        return until([op = std::move(operation)] { return op.isDone(); });
    }
}
template <class T>
    requires KeepWaiting<std::remove_cvref_t<T>> && std::is_lvalue_reference_v<T>
Wait operator co_await(T&& wait)
{
    if (!wait.keepWaiting()) {
        return Wait{WaitKind::None};
    }
    return until([&wait] { return !wait.keepWaiting(); });
}

/// The routines of one world, resumed in start order.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine at once up to its first wait. `host` must be active; `name` is the method
    /// name when it was started by name (empty otherwise).
    RoutineHandle start(Script& host, Routine routine, std::string name = {});
    void stop(RoutineHandle handle);
    void stopAll(const Script& host);
    void stopNamed(const Script& host, std::string_view name);
    /// Ends every routine (world shutdown).
    void clear();

    /// The routine phase: every routine whose wait has ended, in start order.
    void resumeRoutines();
    /// The end-of-frame phase.
    void resumeEndOfFrame();

    std::size_t count() const;
    bool isRunning(uint64_t id) const;

    static RoutineScheduler* current();

private:
    friend struct Wait;
    friend struct RoutineHandle::Awaiter;
    friend struct Routine::promise_type::FinalAwaiter;

    void step(RoutineRecord& record);
    void finish(RoutineRecord& record);
    void resume(bool endOfFrame);
    void compact();

    struct Impl;
    Impl* impl_;
};

} // namespace engine
