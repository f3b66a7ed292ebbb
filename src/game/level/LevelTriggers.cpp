/*
 * Handles what the player touches in a level: score and time pick-ups, the exit and the
 * checkpoint. Each handler first asks whether the collider is the player's, then changes the
 * application object or the level root, and switches its own collider off so that it works once.
 * Pick-ups share one closing routine, while the exit has its own because it also requests the next
 * level.
 */
#include "game/level/LevelTriggers.h"

#include "character/actor/VoActor.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/VoApp.h"
#include "game/app/VoSceneRoot.h"
#include "game/level/VoIconFx.h"

REGISTER_TYPE(VoScoreTrigger);
REGISTER_TYPE(VoTimeTrigger);
REGISTER_TYPE(VoToNextScene);
REGISTER_TYPE(VoResetSpawningPoint);

// The actor component must sit on the collider's own object, so a limb collider on another object
// does not count. A missing component never matches an unset main actor. True also means that the
// application object exists, which the pick-up handlers rely on when they use it unchecked.
bool LevelTriggers::isPlayer(const engine::Collider& other)
{
    VoApp* app = VoApp::singleton();
    const VoActor* actor = other.object().getComponent<VoActor>();
    return app && actor && app->mainActor == actor;
}

// The references to icon and effects are taken by value so the coroutine holds them across its
// wait. The pick-up itself is a plain reference and must outlive the routine, which is why callers
// start it on the pick-up.
engine::Routine LevelTriggers::collectE(Quel::TriggerBehaviour& pickup, engine::Ref<VoIconFx> icon,
                                        engine::Ref<engine::ParticleSystem> enterFx,
                                        engine::Ref<engine::ParticleSystem> stopFx)
{
    // Switched off before the effects start, so touching it again while they play cannot collect
    // it twice.
    if (pickup.trigger) {
        pickup.trigger->setEnabled(false);
    }
    if (icon) {
        icon->object().sendMessage("onPlayFx", {}, engine::SendOptions::RequireReceiver);
    }
    Quel::TriggerBehaviour::playFx(enterFx.get());
    co_await Quel::TriggerBehaviour::stopAndWaitFx(stopFx.get());
    pickup.object().setActive(false);
}

// --- pick-ups ---

void VoScoreTrigger::reflect(engine::Type<VoScoreTrigger>& type)
{
    type.base<Quel::TriggerBehaviour>()
        .field("score", &VoScoreTrigger::score)
        .field("icon", &VoScoreTrigger::icon)
        .field("enterFx", &VoScoreTrigger::enterFx)
        .field("stopFx", &VoScoreTrigger::stopFx);
}

void VoScoreTrigger::onTriggerEnter(engine::Collider& other)
{
    if (!LevelTriggers::isPlayer(other)) {
        return;
    }
    VoApp* app = VoApp::singleton();
    // The new value is ignored once the game is ending, but the pick-up is still used up.
    app->setScore(app->score() + score);
    startRoutine(LevelTriggers::collectE(*this, icon, enterFx, stopFx));
}

void VoTimeTrigger::reflect(engine::Type<VoTimeTrigger>& type)
{
    type.base<Quel::TriggerBehaviour>()
        .field("time", &VoTimeTrigger::time)
        .field("icon", &VoTimeTrigger::icon)
        .field("enterFx", &VoTimeTrigger::enterFx)
        .field("stopFx", &VoTimeTrigger::stopFx);
}

void VoTimeTrigger::onTriggerEnter(engine::Collider& other)
{
    if (!LevelTriggers::isPlayer(other)) {
        return;
    }
    VoApp* app = VoApp::singleton();
    app->setTime(app->time() + static_cast<float>(time));
    startRoutine(LevelTriggers::collectE(*this, icon, enterFx, stopFx));
}

// --- the exit ---

void VoToNextScene::reflect(engine::Type<VoToNextScene>& type)
{
    type.base<Quel::TriggerBehaviour>()
        .field("time", &VoToNextScene::time)
        .field("enterFx", &VoToNextScene::enterFx)
        .field("stopFx", &VoToNextScene::stopFx);
}

void VoToNextScene::onTriggerEnter(engine::Collider& other)
{
    if (LevelTriggers::isPlayer(other)) {
        startRoutine(leaveE());
    }
}

engine::Routine VoToNextScene::leaveE()
{
    VoApp* app = VoApp::singleton();
    VoSceneRoot* root = VoSceneRoot::singleton();
    // The bonus goes in before the level change is requested. A tutorial level, or one without a
    // root, adds nothing.
    if (root && !root->tutorial) {
        app->setTime(app->time() + static_cast<float>(time));
    }
    app->loadNextScene();
    if (trigger) {
        trigger->setEnabled(false);
    }
    playFx(enterFx.get());
    // The next level is already requested by now; this wait only lets the exit's effect finish
    // before the object is hidden.
    co_await stopAndWaitFx(stopFx.get());
    object().setActive(false);
}

// --- the checkpoint ---

void VoResetSpawningPoint::reflect(engine::Type<VoResetSpawningPoint>& type)
{
    type.base<Quel::TriggerBehaviour>()
        .field("point", &VoResetSpawningPoint::point)
        .field("enterFx", &VoResetSpawningPoint::enterFx);
}

void VoResetSpawningPoint::onTriggerEnter(engine::Collider& other)
{
    if (!LevelTriggers::isPlayer(other)) {
        return;
    }
    if (trigger) {
        trigger->setEnabled(false);
    }
    playFx(enterFx.get());
    VoSceneRoot* root = VoSceneRoot::singleton();
    if (!root) {
        engine::Log::warning("VoMinSceneRoot.singleton == null");
        return;
    }
    engine::Transform* marker = root->spawningPointT();
    if (marker && point) {
        // The marker itself is moved, and the level root reads it at the next respawn. A point at
        // y 30 means a drop from 50 and, without a "_points/spawningBottom" object, a fall limit
        // of 20. If either end is missing, the old spawn place stays.
        marker->setPosition(point->transform().position());
    }
}
