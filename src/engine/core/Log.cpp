/*
 * Sends log entries to stderr and to subscribers. Entries written on the main thread are delivered
 * at once; those from other threads wait in a locked queue until flush delivers them. Caught
 * exceptions take the same two routes, with a stack trace added.
 */
#include "engine/core/Log.h"

#include "engine/core/Instance.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The names are literals, so the view's data ends in a null character; deliver relies on that when
// it passes it to fprintf.
std::string_view logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Log: return "log";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    return "log";
}

int logLevelNumber(LogLevel level)
{
    switch (level) {
    case LogLevel::Error:
        return 0;
    case LogLevel::Warning:
        return 2;
    case LogLevel::Log:
        return 3;
    case LogLevel::Exception:
        return 4;
    }
    return 3;
}

std::string describe(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error) {
        return "no exception";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

namespace Log {
namespace {

// An entry from another thread, held until flush. It keeps the context's id instead of a pointer,
// since the instance may be deleted before delivery; its context text is then empty.
struct Pending {
    LogLevel level;
    std::string text;
    InstanceId context;
    std::string stackTrace;
};

struct State {
    std::mutex mutex; // guards `pending` only
    std::vector<Pending> pending;
    std::vector<std::pair<SubscriberId, Subscriber>> subscribers;
    SubscriberId nextId = 1;
    bool echo = true;
    // The thread that first reaches state() counts as the main one until setMainThread says
    // otherwise.
    std::thread::id mainThread = std::this_thread::get_id();
    bool delivering = false;
};

State& state()
{
    static State s;
    return s;
}

void deliver(State& s, const LogEntry& entry)
{
    if (s.echo) {
        std::fprintf(stderr, "[%s] %s%s%s\n", logLevelName(entry.level).data(), entry.text.c_str(),
                     entry.context.empty() ? "" : "  @ ", entry.context.c_str());
    }
    // A subscriber may subscribe or unsubscribe while we call it: walk a copy of the ids.
    std::vector<SubscriberId> ids;
    ids.reserve(s.subscribers.size());
    for (auto& [id, fn] : s.subscribers) {
        ids.push_back(id);
    }
    for (SubscriberId id : ids) {
        // Each id is looked up afresh, so a subscriber removed by an earlier one is skipped, and
        // one added during delivery first hears the next entry.
        for (auto& [sid, fn] : s.subscribers) {
            if (sid == id) {
                // Called through a copy, because the callback may unsubscribe itself or make the
                // vector reallocate, which would destroy fn while it runs. The break matters for
                // the same reason: the loop's iterators may no longer be valid.
                Subscriber call = fn;
                call(entry);
                break;
            }
        }
    }
}

std::string contextText(InstanceId id)
{
    if (Instance* instance = Instance::resolve(id)) {
        return instance->textForm();
    }
    return {};
}

} // namespace

void write(LogLevel level, std::string_view text, const Instance* context)
{
    State& s = state();
    if (std::this_thread::get_id() != s.mainThread) {
        std::lock_guard lock(s.mutex);
        s.pending.push_back(Pending{level, std::string(text), context ? context->id() : InstanceId{}, {}});
        return;
    }
    deliver(s, LogEntry{level, std::string(text), context ? context->textForm() : std::string(), {}});
}

void write(LogLevel level, std::string_view text, InstanceId context)
{
    State& s = state();
    if (std::this_thread::get_id() != s.mainThread) {
        std::lock_guard lock(s.mutex);
        s.pending.push_back(Pending{level, std::string(text), context, {}});
        return;
    }
    deliver(s, LogEntry{level, std::string(text), contextText(context), {}});
}

// The trace is taken here, on the calling thread, even when the entry is queued, as flush would
// see a different stack. It shows the path to the handler, since the frames between the throw and
// the catch are already unwound.
void caught(std::exception_ptr error, const Instance* context, std::string_view where)
{
    std::string trace = "in " + std::string(where);
    if (context) {
        trace += " of " + context->textForm();
    }
    // Skips one more frame, that of this function.
    trace += "\n" + stackTrace(1);
    State& s = state();
    if (std::this_thread::get_id() != s.mainThread) {
        std::lock_guard lock(s.mutex);
        s.pending.push_back(Pending{LogLevel::Exception, describe(error),
                                    context ? context->id() : InstanceId{}, std::move(trace)});
        return;
    }
    deliver(s, LogEntry{LogLevel::Exception, describe(error), context ? context->textForm() : std::string(),
                        std::move(trace)});
}

std::string stackTrace(int skip)
{
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    // backtrace_symbols returns one allocated block that holds the array and its strings, so a
    // single free releases it all. It is null on failure, and each frame then reads as "?".
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string out;
    int number = 0;
    // Frame 0 is stackTrace itself, so counting starts past it; printed numbers still begin at 0.
    for (int i = 1 + skip; i < count; ++i) {
        // glibc writes "binary(mangled+0x1f) [0x7f...]"; the name is demangled where it can be.
        std::string line = symbols ? symbols.get()[i] : "?";
        std::size_t open = line.find('(');
        std::size_t plus = line.find('+', open);
        std::size_t close = line.find(')', open);
        std::string binary = line.substr(0, open);
        // With no slash, find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole
        // text.
        binary = binary.substr(binary.find_last_of('/') + 1);
        std::string name = "?";
        std::string offset;
        if (open != std::string::npos && close != std::string::npos && plus != std::string::npos &&
            plus < close) {
            // For "/bin/run(_Z3foov+0x1f) [0x7f]", mangled is "_Z3foov" and offset "+0x1f", which
            // prints as "foo() +0x1f in run".
            std::string mangled = line.substr(open + 1, plus - open - 1);
            offset = line.substr(plus, close - plus);
            int status = -1;
            std::unique_ptr<char, decltype(&std::free)> plain(
                mangled.empty() ? nullptr : abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                &std::free);
            // A name that does not demangle, such as a plain C function's, is printed as it
            // stands.
            name = status == 0 && plain ? plain.get() : (mangled.empty() ? "?" : mangled);
        }
        out += "#" + std::to_string(number++) + " " + name + (offset.empty() ? "" : " " + offset) + " in " +
               binary + "\n";
    }
    return out;
}

void log(std::string_view text, const Instance* context) { write(LogLevel::Log, text, context); }
void warning(std::string_view text, const Instance* context) { write(LogLevel::Warning, text, context); }
void error(std::string_view text, const Instance* context) { write(LogLevel::Error, text, context); }
void exception(std::string_view text, const Instance* context) { write(LogLevel::Exception, text, context); }

SubscriberId subscribe(Subscriber subscriber)
{
    State& s = state();
    SubscriberId id = s.nextId++;
    s.subscribers.emplace_back(id, std::move(subscriber));
    return id;
}

void unsubscribe(SubscriberId id)
{
    auto& subs = state().subscribers;
    std::erase_if(subs, [id](const auto& entry) { return entry.first == id; });
}

void setEcho(bool on) { state().echo = on; }

void setMainThread() { state().mainThread = std::this_thread::get_id(); }

bool onMainThread() { return std::this_thread::get_id() == state().mainThread; }

// Delivers what other threads have queued, in the order they queued it. Call it on the main
// thread, because the subscriber list has no lock.
void flush()
{
    State& s = state();
    std::vector<Pending> pending;
    {
        std::lock_guard lock(s.mutex);
        // Swapping under the lock lets delivery run without it, so other threads can go on logging
        // while subscribers work; what they add meanwhile waits for the next flush.
        pending.swap(s.pending);
    }
    for (Pending& p : pending) {
        deliver(s, LogEntry{p.level, std::move(p.text), contextText(p.context), std::move(p.stackTrace)});
    }
}

} // namespace Log
} // namespace engine
