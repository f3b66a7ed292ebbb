#include "engine/core/Log.h"

#include "engine/core/Instance.h"

#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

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

namespace Log {
namespace {

struct Pending {
    LogLevel level;
    std::string text;
    InstanceId context;
};

struct State {
    std::mutex mutex; // guards `pending` only
    std::vector<Pending> pending;
    std::vector<std::pair<SubscriberId, Subscriber>> subscribers;
    SubscriberId nextId = 1;
    bool echo = true;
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
        for (auto& [sid, fn] : s.subscribers) {
            if (sid == id) {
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
        s.pending.push_back(Pending{level, std::string(text), context ? context->id() : InstanceId{}});
        return;
    }
    deliver(s, LogEntry{level, std::string(text), context ? context->textForm() : std::string()});
}

void write(LogLevel level, std::string_view text, InstanceId context)
{
    State& s = state();
    if (std::this_thread::get_id() != s.mainThread) {
        std::lock_guard lock(s.mutex);
        s.pending.push_back(Pending{level, std::string(text), context});
        return;
    }
    deliver(s, LogEntry{level, std::string(text), contextText(context)});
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

void flush()
{
    State& s = state();
    std::vector<Pending> pending;
    {
        std::lock_guard lock(s.mutex);
        pending.swap(s.pending);
    }
    for (Pending& p : pending) {
        deliver(s, LogEntry{p.level, std::move(p.text), contextText(p.context)});
    }
}

} // namespace Log
} // namespace engine
