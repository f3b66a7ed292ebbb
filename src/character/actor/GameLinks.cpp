/*
 * Gives the default answers for the player's actor and the spawn point. Both are function objects
 * that can be replaced, and both defaults search afresh on each call.
 */
#include "character/actor/GameLinks.h"

#include "character/actor/VoActor.h"
#include "game/app/VoSceneRoot.h"

namespace Character {

namespace {

VoActor* actorAtMainActorPath()
{
    for (VoActor* a : engine::Object::findObjectsOfType<VoActor>()) {
        const engine::Object* parent = a->object().parent();
        if (a->object().name() == "actor" && parent && parent->name() == "mainActor") {
            return a;
        }
    }
    return nullptr;
}

} // namespace

std::function<VoActor*()> GameLinks::mainActor = actorAtMainActorPath;
std::function<std::optional<engine::Vector3>()> GameLinks::spawningPoint = []() -> std::optional<engine::Vector3> {
    if (const VoSceneRoot* level = VoSceneRoot::singleton()) {
        return level->spawningPoint();
    }
    return std::nullopt;
};

bool GameLinks::isMainActor(const VoActor* actor)
{
    // The null check on `actor` comes first, since a null actor would otherwise equal a missing
    // player.
    return actor && mainActor && mainActor() == actor;
}

} // namespace Character
