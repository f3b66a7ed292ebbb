/*
 * Switches a component on or off and finds its registered type for display.
 */
#include "engine/core/Component.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled) {
        return;
    }
    // Stored before any early return, so the flag changes even when no enable or disable step is
    // due yet.
    enabled_ = enabled;
    World* world = World::currentOrNull();
    if (!world || !awake_ || !object_->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        world->enableComponent(*this);
    } else {
        world->disableComponent(*this);
    }
}

const TypeInfo* Component::type() const
{
    if (!type_) {
        // Looked up on first use and kept; a null result is not kept, so the next call asks again.
        type_ = TypeRegistry::of(*this);
    }
    return type_;
}

std::string Component::textForm() const
{
    const TypeInfo* t = type();
    return object_->name() + " (" + (t ? t->name() : std::string("Component")) + ")";
}

} // namespace engine
