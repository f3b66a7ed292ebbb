#pragma once

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Object.h"

#include <array>
#include <vector>

namespace engine {

/// How pointer events reach their handlers: components that implement a handler interface and are
/// enabled on an object active in the hierarchy.
namespace ExecuteEvents {

template <class Handler>
bool canHandle(const Object& object)
{
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.component(i);
        if (dynamic_cast<Handler*>(c) && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

/// Calls `call(handler)` on every handler of that kind on `object`, each with exceptions caught and
/// logged. False when there was none.
template <class Handler, class Call>
bool execute(Object* object, Call&& call)
{
    if (!object) {
        return false;
    }
    // Collected first, as handles: a handler may add, remove or switch the others. A few fit on the
    // stack, so an event allocates nothing.
    constexpr std::size_t kOnStack = 8;
    std::array<Ref<Component>, kOnStack> near;
    std::vector<Ref<Component>> far;
    std::size_t count = 0;
    for (std::size_t i = 0; i < object->componentCount(); ++i) {
        Component* c = object->component(i);
        if (dynamic_cast<Handler*>(c) && c->isActiveAndEnabled()) {
            if (count < kOnStack) {
                near[count] = c;
            } else {
                far.emplace_back(c);
            }
            ++count;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = i < kOnStack ? near[i].get() : far[i - kOnStack].get();
        if (c && c->isActiveAndEnabled()) {
            guarded(c, [&] { call(*dynamic_cast<Handler*>(c)); });
        }
    }
    return count > 0;
}

/// The nearest object at or above `object` that handles this kind, nullptr when none.
template <class Handler>
Object* handlerOf(Object* object)
{
    for (Object* o = object; o; o = o->parent()) {
        if (canHandle<Handler>(*o)) {
            return o;
        }
    }
    return nullptr;
}

/// Sends to the nearest handler at or above `object`; the object that took it, or nullptr.
template <class Handler, class Call>
Object* executeHierarchy(Object* object, Call&& call)
{
    Object* target = handlerOf<Handler>(object);
    if (target) {
        execute<Handler>(target, call);
    }
    return target;
}

} // namespace ExecuteEvents
} // namespace engine
