/*
 * Brings a level to life around its root and keeps the player inside it. Creation publishes the
 * spawn point and switches off the level's own camera and sun. Start then runs a routine that
 * blends fog and sky, and that routine launches an endless one that drops the player in and tests
 * for falls. Drop and respawn read the spawn marker afresh, so a marker moved during play counts
 * from the next fall. The sky material and fog colour are static, which carries one level's look
 * into the next.
 */
#include "game/app/VoSceneRoot.h"

#include "character/actor/GameLinks.h"
#include "character/actor/VoActor.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Type.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "foundation/easing/TimeEquation.h"
#include "game/app/VoApp.h"
#include "game/level/VoRBBehaviour.h"
#include "game/level/VoSpotLight.h"

REGISTER_TYPE(VoSceneRoot);

namespace {
constexpr float kLookBlendSeconds = 2.5f;
constexpr float kFirstDropWait = 2.0f;   ///< Seconds after the first drop before falls count.
constexpr float kFallWatchStep = 1.0f;   ///< Seconds between two fall tests.
constexpr float kRespawnWait = 1.5f;     ///< Seconds of cloud before the player is put back.
constexpr const char* kGroundColor = "_GroundColor";
} // namespace

void VoSceneRoot::reflect(engine::Type<VoSceneRoot>& type)
{
    type.field("tutorial", &VoSceneRoot::tutorial)
        .field("stIndex", &VoSceneRoot::stIndex)
        .property("spawningPoint", &VoSceneRoot::spawningPoint)
        .property("respawningBottom", &VoSceneRoot::respawningBottom)
        .method("resetSceneJoints", &VoSceneRoot::resetSceneJoints)
        .method("initSkyBox", &VoSceneRoot::initSkyBox);
}

void VoSceneRoot::awake()
{
    Singleton::awake();
    // The callback captures nothing and looks the root up on each call, so with no level root
    // present it yields no point instead of using a stale pointer.
    Character::GameLinks::spawningPoint = [] {
        VoSceneRoot* root = VoSceneRoot::singleton();
        return root ? std::optional<engine::Vector3>(root->spawningPoint()) : std::nullopt;
    };
    if (engine::Object* camera = object().find("Main Camera")) {
        camera->setActive(false);
    }
    if (engine::Object* sun = object().find("Directional Light")) {
        sun->setActive(false);
    }
    VoRBBehaviour::awake(&transform());
}

void VoSceneRoot::start()
{
    startRoutine(startE());
}

void VoSceneRoot::onDestroy()
{
    Singleton::onDestroy();
    // The fall watch loops without an exit of its own, so it has to be stopped here.
    stopAllRoutines();
}

engine::Transform* VoSceneRoot::spawningPointT() const
{
    engine::Object* point = object().find("_points/spawning");
    return point ? &point->transform() : nullptr;
}

// Without the required spawn marker (the level checker reports it) the root itself stands in.
engine::Vector3 VoSceneRoot::spawningPoint() const
{
    const engine::Transform* point = spawningPointT();
    return (point ? point->position() : transform().position()) + engine::Vector3(0, TeleportHighOffset, 0);
}

float VoSceneRoot::respawningBottom() const
{
    if (engine::Object* bottom = object().find("_points/spawningBottom")) {
        return bottom->transform().position().y;
    }
    // The depth counts from the marker, not from the drop height: a marker at y 5 puts the limit
    // at -5, while the player is dropped at 25. Moving the marker moves this limit too.
    const engine::Transform* point = spawningPointT();
    return (point ? point->position().y : transform().position().y) - kDefaultFallDepth;
}

engine::Transform* VoSceneRoot::spawning_test_PointT()
{
    engine::Object* group = object().find("_points/spawning_test");
    if (!group) {
        return spawningPointT();
    }
    if (group->childCount() == 0) {
        return &group->transform();
    }
    // The index can come from scene data or run past the end, so it is checked before use. With
    // three points the calls give 0, 1, 2, then 3 wraps to 0.
    if (stIndex < 0 || stIndex >= static_cast<int>(group->childCount())) {
        stIndex = 0;
    }
    return &group->child(static_cast<std::size_t>(stIndex++))->transform();
}

void VoSceneRoot::resetSceneJoints()
{
    startRoutine(VoRBBehaviour::resetJointsE(&transform()));
}

void VoSceneRoot::initSkyBox()
{
    static bool handlerAdded = false;
    engine::RenderSettings& boot = engine::RenderSettings::active();
    // Copied once, because the level blend writes the ground colour into this material. A second
    // call finds the copy and the handler flag set and adds neither again. If the boot scene has
    // no sky, the pointer stays null and the blend leaves out the ground colour.
    if (!skybox && boot.skybox) {
        skybox = new engine::Material(boot.skybox.get());
    }
    boot.skybox = skybox;
    if (!handlerAdded) {
        handlerAdded = true;
        // Between two levels the boot scene keeps the last level's fog.
        engine::SceneManager::onSceneUnloaded([](int) { engine::RenderSettings::active().fogColor = fogColor; });
    }
}

engine::Routine VoSceneRoot::startE()
{
    // Without the application object there is no player to drop and no earlier look to blend from,
    // so the level keeps its own settings.
    if (!VoApp::singleton()) {
        co_return;
    }
    startRoutine(respawningE());
    // The key light runs the blend itself, so a light zone's later blend replaces it.
    if (VoSpotLight* spot = VoSpotLight::singleton()) {
        startRoutine(spot->playDirectionBySceneLight());
    }

    // The look in force until now is the previous level's, kept on the boot scene.
    engine::Scene* boot = engine::SceneManager::sceneAt(0);
    engine::RenderSettings& before = boot ? engine::RenderSettings::of(*boot) : engine::RenderSettings::active();
    // Both starting colours are copied out before the loop, which overwrites the shared sky
    // material in place.
    const engine::Color fromFog = before.fogColor;
    const engine::Color fromGround = skybox ? skybox->getColor(kGroundColor) : fromFog;
    co_await engine::nextFrame();

    engine::RenderSettings& mine =
        object().scene() ? engine::RenderSettings::of(*object().scene()) : engine::RenderSettings::active();
    mine.skybox = skybox;
    // The level's own fog must be saved before the loop overwrites it. It is the blend's target,
    // and the unload handler later hands it to the boot scene. The ground heads for half of it: a
    // fog channel of 0.5 gives 0.25.
    fogColor = mine.fogColor;
    const engine::Color groundTarget = fogColor * 0.5f;
    for (float v : Quel::TimeEquation().outCubic().play(kLookBlendSeconds)) {
        mine.fogColor = engine::math::lerp(fromFog, fogColor, v);
        if (skybox) {
            skybox->setColor(kGroundColor, engine::math::lerp(fromGround, groundTarget, v));
        }
        co_await engine::nextFrame();
    }
    co_await VoRBBehaviour::startResetE(&transform());
}

// The climber is dropped in under the cloud, then tested once a second for a fall out of the level.
engine::Routine VoSceneRoot::respawningE()
{
    VoApp* app = VoApp::singleton();
    if (!app) {
        co_return;
    }
    if (app->mainActor) {
        app->mainActor->teleport(spawningPoint());
    }
    app->playCloud(1.0f);
    co_await engine::seconds(kFirstDropWait);
    for (;;) {
        app = VoApp::singleton();
        VoActor* actor = app ? app->mainActor.get() : nullptr;
        // The limit is read again on every test, since a checkpoint can move the marker it may be
        // derived from.
        if (actor && actor->transform().position().y < respawningBottom()) {
            app->playCloud(1.0f);
            co_await engine::seconds(kRespawnWait);
            // The actor is fetched again because it may have gone during the wait under the cloud.
            // The next fall test comes one second after the teleport, about 2.5 seconds after the
            // fall was noticed.
            if (VoActor* still = app->mainActor.get()) {
                still->teleport(spawningPoint());
            }
            resetSceneJoints();
            co_await engine::seconds(kFallWatchStep);
        } else {
            co_await engine::seconds(kFallWatchStep);
        }
    }
}
