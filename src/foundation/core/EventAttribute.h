#pragma once

// Include in the .cpp that registers an event list (it brings the engine's reflection).

#include "engine/core/Type.h"

#include <typeinfo>

namespace Quel {

/// Marks an enum nested in a script class as a list of events: each value is one event, named
/// "Class.Enum.value" (short names).
class EventAttribute {};

namespace detail {
template <class E>
bool markEvents(const char* cppName)
{
    // The builder's class parameter only types member pointers, which an enum has none of: any class
    // will do to attach the attribute to the enum's record.
    engine::Type<EventAttribute>(engine::TypeRegistry::add(typeid(E), cppName)).attribute<EventAttribute>();
    return true;
}
} // namespace detail

} // namespace Quel

/// Registers an enum nested in a registered script class as an event list, with its value names:
///
///     QUEL_EVENTS(Door::Sound, {"open", 0}, {"close", 1});
#define QUEL_EVENTS(E, ...)                                                                                   \
    REGISTER_ENUM(E, __VA_ARGS__);                                                                            \
    [[maybe_unused]] static const bool ENGINE_CONCAT(quelEvents_, __COUNTER__) = ::Quel::detail::markEvents<E>(#E)
