/*
 * Sets up a scene's root object and its lights at creation, and gives access to its actor
 * containers. Both light switches run through switchLights, which selects by object name.
 */
#include "foundation/core/SceneSingle.h"

#include "engine/core/Type.h"
#include "engine/physics/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

REGISTER_TYPE(Quel::SceneSingle);

namespace Quel {

void SceneSingle::reflect(engine::Type<SceneSingle>& type)
{
    type.field("lightsName", &SceneSingle::lightsName)
        .method("openLights", &SceneSingle::openLights)
        .method("closeLights", &SceneSingle::closeLights)
        .method("findError", &SceneSingle::findError);
}

void SceneSingle::awake()
{
    Singleton::awake();
    object().setName("sceneRoot");
    const uint32_t ui = static_cast<uint32_t>(engine::Layers::bit(engine::Layers::nameToLayer("UI")));
    // Only active lights are visited, and this runs before openLights, so lights activated there
    // keep their masks.
    for (engine::Light* light : object().getComponentsInChildren<engine::Light>(false)) {
        // Toggles rather than clears: with a layer bit of 4, mask 6 becomes 2, but mask 2 becomes
        // 6.
        light->cullingMask ^= ui;
    }
    // An empty name is contained in every name, so without this test all lights would be switched
    // on.
    if (!lightsName.empty()) {
        openLights();
    }
}

void SceneSingle::onDestroy()
{
    Singleton::onDestroy();
    engine::RenderSettings::active().fog = false;
}

engine::Transform* SceneSingle::actorsT() const
{
    engine::Object* o = object().find("actors");
    return o ? &o->transform() : nullptr;
}

engine::Transform* SceneSingle::myActorsT() const
{
    engine::Object* o = object().find("actors/myActors");
    return o ? &o->transform() : nullptr;
}

void SceneSingle::openLights()
{
    switchLights(true);
}

void SceneSingle::closeLights()
{
    switchLights(false);
}

void SceneSingle::switchLights(bool on)
{
    // Inactive lights must be included, or openLights could never find the ones it has to switch
    // on.
    for (engine::Light* light : object().getComponentsInChildren<engine::Light>(true)) {
        if (light->object().name().find(lightsName) != std::string::npos) {
            light->object().setActive(on);
        }
    }
}

} // namespace Quel
