#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class Type;
template <class T>
struct Codec;
class RefRemap;

/// A listener set in scene data: a method by name, on a component, or on the first component of an
/// object that has it. A method that takes one argument gets `argument` when the call has one, else
/// the event's value; a routine it returns is started on its script.
struct PersistentCall {
    Ref<Instance> target;
    std::string method;
    /// A fixed argument as JSON text (true, 0.5, "Ready"); empty for the event's own value.
    std::string argument;

    /// Calls it with these arguments; a missing target or method is logged.
    void invoke(std::span<const Value> arguments) const;
};

/// What a control announces (a click, a new value): the calls set in scene data, then the listeners
/// added in code, in the order they were added. A listener that throws is logged; the rest still run.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for `removeListener`.
    int addListener(Listener listener)
    {
        listeners_.emplace_back(next_, std::move(listener));
        return next_++;
    }
    void removeListener(int id)
    {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    /// Removes the listeners added in code; the scene's calls stay.
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void invoke(Args... args) const
    {
        if (!persistentCalls.empty()) {
            const Value values[] = {Value(args)..., Value()};
            for (const PersistentCall& call : persistentCalls) {
                call.invoke(std::span<const Value>(values, sizeof...(Args)));
            }
        }
        // A copy: a listener may add or remove listeners.
        auto listeners = listeners_;
        for (const auto& l : listeners) {
            runListener([&] { l.second(args...); });
        }
    }

    std::vector<PersistentCall> persistentCalls;

private:
    static void runListener(const std::function<void()>& call);

    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
};

namespace detail {
void runGuarded(const std::function<void()>& call);
}

template <class... Args>
void UIEvent<Args...>::runListener(const std::function<void()>& call)
{
    detail::runGuarded(call);
}

/// In scene files an event is its list of calls:
/// [{"target": OBJECT, "method": "on_i_know"}, {"target": OBJECT, "method": "setText", "argument": "Go"}].
/// The reading and writing, and the copying of templates, are in UIEventFields.h, which the .cpp
/// that registers such a field must include (the build fails without it).
template <>
struct Codec<PersistentCall>;
template <class... Args>
struct Codec<UIEvent<Args...>>;
template <class... Args>
void copyValue(UIEvent<Args...>& to, const UIEvent<Args...>& from, const RefRemap& remap);

} // namespace engine
