/*
 * Registers the light's enums and fields under string names, and keeps the current world's
 * Renderer service informed: enabling a light adds it there and disabling removes it.
 */
#include "engine/render/Light.h"

#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

// The numbers follow the enumerators' order in Light.h, so a reordering there must be matched
// here.
REGISTER_ENUM(engine::LightType, {"Directional", 0}, {"Point", 1});
REGISTER_ENUM(engine::LightShadows, {"None", 0}, {"Hard", 1}, {"Soft", 2});
REGISTER_TYPE(engine::Light);

namespace engine {

void Light::reflect(Type<Light>& type)
{
    type.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadowBias", &Light::shadowBias)
        .field("cullingMask", &Light::cullingMask);
}

void Light::onEnable()
{
    World::current().service<Renderer>().add(this);
}
void Light::onDisable()
{
    World::current().service<Renderer>().remove(this);
}

} // namespace engine
