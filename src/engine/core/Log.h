#pragma once

#include "engine/core/Instance.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Log, Warning, Error, Exception };

/// "log", "warning", "error" or "exception".
std::string_view logLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Log;
    std::string text;
    std::string context; ///< The context's text form, empty without one.
};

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
