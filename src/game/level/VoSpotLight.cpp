/*
 * Carries the key light along with the climber and blends it toward whichever scene light is asked
 * for. Callers go through playDirection, which stops the running routine before it starts
 * playDirectionE, so two blends don't write to the light together. A blend starts from the key
 * light's present colour, intensity and pivot rotation, so one that takes over midway begins
 * without a jump. VoLightDirectionTrigger supplies the light of a zone and remembers in a static
 * which zone asked last.
 */
#include "game/level/VoSpotLight.h"

#include "character/actor/VoActor.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/render/Light.h"
#include "foundation/easing/TimeEquation.h"
#include "game/app/VoApp.h"
#include "game/app/VoSceneRoot.h"
#include "game/level/LevelTriggers.h"

REGISTER_TYPE(VoSpotLight);
REGISTER_TYPE(VoLightDirectionTrigger);

namespace {

// Normalised linear interpolation along the shorter arc.
engine::Quaternion nlerp(const engine::Quaternion& a, engine::Quaternion b, float t)
{
    // A quaternion and its negative are the same rotation, so a negative dot means the blend would
    // go the long way round. With a = (1, 0, 0, 0) and b = (-1, 0, 0, 0), the unflipped halves
    // would sum to zero at t = 0.5; flipped, the result stays a.
    if (glm::dot(a, b) < 0.0f) {
        b = -b;
    }
    return glm::normalize(a * (1.0f - t) + b * t);
}

} // namespace

void VoSpotLight::reflect(engine::Type<VoSpotLight>& type)
{
    type.method("playDirectionE", &VoSpotLight::playDirectionE)
        .method("playDirection", &VoSpotLight::playDirection)
        .method("playDirectionBySceneLight", &VoSpotLight::playDirectionBySceneLight);
}

void VoSpotLight::update()
{
    VoApp* app = VoApp::singleton();
    // Without a climber the light keeps its last position.
    if (app && app->mainActor) {
        transform().setPosition(app->mainActor->transform().position());
    }
}

engine::Light* VoSpotLight::keyLight() const
{
    return object().getComponentInChildren<engine::Light>(true);
}

void VoSpotLight::playDirection(engine::Light* sceneLight)
{
    stopAllRoutines();
    startRoutine(playDirectionE(sceneLight));
}

engine::Routine VoSpotLight::playDirectionBySceneLight()
{
    VoSceneRoot* root = VoSceneRoot::singleton();
    engine::Object* sun = root ? root->object().find("Directional Light") : nullptr;
    if (engine::Light* light = sun ? sun->getComponent<engine::Light>() : nullptr) {
        playDirection(light);
    }
    co_return;
}

// The targets are read once, at the start, so the blend goes on when the level that gave them is gone.
engine::Routine VoSpotLight::playDirectionE(Ref<engine::Light> sceneLight)
{
    engine::Light* key = keyLight();
    engine::Object* pivot = object().childCount() > 0 ? object().child(0) : nullptr;
    // Checked before anything is switched, so a blend that can't run leaves both lights as they
    // were.
    if (!key || !pivot || !sceneLight) {
        co_return;
    }
    key->object().setActive(true);
    sceneLight->object().setActive(false);
    const engine::Color fromColor = key->color;
    const float fromIntensity = key->intensity;
    const engine::Quaternion fromRotation = pivot->transform().rotation();
    const engine::Color toColor = sceneLight->color;
    const float toIntensity = sceneLight->intensity;
    const engine::Quaternion toRotation = sceneLight->transform().rotation();
    engine::Ref<engine::Light> keyRef(key);
    engine::Ref<engine::Object> pivotRef(pivot);
    for (float v : Quel::TimeEquation().outCubic().play(kBlendSeconds)) {
        // Both objects are tested again after each frame's wait, as either may be destroyed in
        // between.
        if (!keyRef || !pivotRef) {
            co_return;
        }
        keyRef->color = engine::math::lerp(fromColor, toColor, v);
        keyRef->intensity = engine::math::lerp(fromIntensity, toIntensity, v);
        pivotRef->transform().setRotation(nlerp(fromRotation, toRotation, v));
        co_await engine::nextFrame();
    }
}

void VoLightDirectionTrigger::reflect(engine::Type<VoLightDirectionTrigger>& type)
{
    type.base<Quel::TriggerBehaviour>();
}

void VoLightDirectionTrigger::awake()
{
    TriggerBehaviour::awake();
    // Switched off, the light adds nothing to the scene and serves only as a store of target
    // values.
    if (engine::Light* light = object().getComponentInChildren<engine::Light>(true)) {
        light->object().setActive(false);
    }
}

void VoLightDirectionTrigger::onTriggerEnter(engine::Collider& other)
{
    VoSpotLight* spot = VoSpotLight::singleton();
    if (!LevelTriggers::isPlayer(other) || curLightDirectionTrigger.get() == this || !spot) {
        return;
    }
    // Set before the light is looked up, so a zone without a light also becomes the current one,
    // and the zone before it can blend again on re-entry.
    curLightDirectionTrigger = this;
    if (engine::Light* light = object().getComponentInChildren<engine::Light>(true)) {
        spot->playDirection(light);
    }
}
