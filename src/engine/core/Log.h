#pragma once

#include "engine/core/Instance.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Log, Warning, Error, Exception };

/// "log", "warning", "error" or "exception".
std::string_view logLevelName(LogLevel level);

/// The number a level travels as in error reports sent over the network, in the usual numbering of
/// log types: error 0, assert 1 (a level we do not have), warning 2, log 3, exception 4.
int logLevelNumber(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Log;
    std::string text;
    std::string context; ///< The context's text form, empty without one.
    /// Empty, except for exceptions the engine caught: where (the method or routine and its
    /// component), then the frames of the catching thread's stack, one a line.
    std::string stackTrace;
};

/// What an exception says: its `what()`, or "unknown exception" for anything else thrown.
std::string describe(std::exception_ptr error);

/// The engine log. Callable from any thread: an entry made off the main thread keeps only the
/// context's handle and is delivered, with the context's text form, at the next `Log::flush()`
/// on the main thread (once a frame). On the main thread entries are delivered at once.
namespace Log {

void log(std::string_view text, const Instance* context = nullptr);
void warning(std::string_view text, const Instance* context = nullptr);
void error(std::string_view text, const Instance* context = nullptr);
void exception(std::string_view text, const Instance* context = nullptr);
void write(LogLevel level, std::string_view text, const Instance* context = nullptr);
/// The same with the context named by its id: for worker threads, which hold ids, not pointers.
void write(LogLevel level, std::string_view text, InstanceId context);
/// An exception the engine caught, with its context, where it was thrown from ("update",
/// "routine Fly", "work item") and the stack as glibc's `backtrace` gives it. Any thread.
void caught(std::exception_ptr error, const Instance* context, std::string_view where);
/// The calling thread's stack, one frame a line ("#0 engine::World::frame(double) +0x4f in
/// libengine_core.so"), without the frames of this function and the `skip` callers above it.
std::string stackTrace(int skip = 0);

using Subscriber = std::function<void(const LogEntry&)>;
using SubscriberId = int;

/// Subscribers are called on the main thread, in subscription order.
SubscriberId subscribe(Subscriber subscriber);
void unsubscribe(SubscriberId id);

/// Whether entries are also printed on standard error (on by default; the runner turns it off).
void setEcho(bool on);

/// Marks the calling thread as the main thread.
void setMainThread();
bool onMainThread();

/// Delivers entries queued by worker threads. Main thread only.
void flush();

} // namespace Log
} // namespace engine
