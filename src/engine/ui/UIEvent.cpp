/*
 * Carries out listeners set in scene data: the argument text becomes a `Value`, the target yields
 * candidate components, and the first one with a matching method is called under a guard.
 * `runGuarded` gives listeners added in code the same guard.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Script.h"
#include "engine/core/Type.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {

// A fixed argument's JSON as a value for the call; none when it is no plain value.
Value valueOf(const std::string& text)
{
    // With exceptions off, malformed text gives a discarded value that matches no branch and ends
    // as none.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_boolean()) {
        return Value(j.get<bool>());
    }
    // Must come before `is_number`, which is also true for integers: 3 becomes an integer, 3.0 a
    // double.
    if (j.is_number_integer()) {
        return Value(j.get<int64_t>());
    }
    if (j.is_number()) {
        return Value(j.get<double>());
    }
    if (j.is_string()) {
        return Value(j.get<std::string>());
    }
    if (j.is_array() && j.size() >= 2 && j.size() <= 4 &&
        std::all_of(j.begin(), j.end(), [](auto& e) { return e.is_number(); })) {
        float f[4] = {};
        for (std::size_t i = 0; i < j.size(); ++i) {
            f[i] = j[i].get<float>();
        }
        return j.size() == 2   ? Value(Vector2(f[0], f[1]))
               : j.size() == 3 ? Value(Vector3(f[0], f[1], f[2]))
                               : Value(Vector4(f[0], f[1], f[2], f[3]));
    }
    return Value();
}

} // namespace

void detail::runGuarded(const std::function<void()>& call)
{
    guarded(nullptr, call);
}

void PersistentCall::invoke(std::span<const Value> given) const
{
    Value fixed = argument.empty() ? Value() : valueOf(argument);
    // The text `null` ends here too, as it also converts to none.
    if (!argument.empty() && fixed.isNone()) {
        Log::error("argument is no plain value  method=" + method + "  argument=" + argument);
        return;
    }
    // A fixed argument replaces all given values. The span points at the local `fixed`, which must
    // outlive the call.
    std::span<const Value> arguments = argument.empty() ? given : std::span<const Value>(&fixed, 1);
    Instance* t = target.get();
    if (!t) {
        Log::warning("target == null  method=" + method);
        return;
    }
    std::vector<Component*> candidates;
    if (auto* c = dynamic_cast<Component*>(t)) {
        candidates.push_back(c);
    } else if (auto* o = dynamic_cast<Object*>(t)) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            candidates.push_back(o->component(i));
        }
    }
    for (Component* c : candidates) {
        const TypeInfo* type = c->type();
        const MethodInfo* m = type ? type->messageReceiver(method, !arguments.empty()) : nullptr;
        if (!m) {
            continue;
        }
        Routine routine;
        guarded(c, [&] {
            // Surplus values are cut off, so a method without parameters can listen to an event
            // that carries one.
            std::span<const Value> given = arguments.first(std::min(arguments.size(), m->arity()));
            if (!m->invoke(c, given, nullptr, &routine)) {
                Log::error("argument does not fit  method=" + method, c);
            }
        });
        if (routine) {
            if (auto* script = dynamic_cast<Script*>(c)) {
                script->startRoutine(std::move(routine));
            }
        }
        // Reached even if the call failed: later components are not tried.
        return;
    }
    Log::error("method == null  method=" + method + "  target=" + t->textForm(), t);
}

} // namespace engine
