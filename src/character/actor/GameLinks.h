#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <optional>

class VoActor;

namespace Character {

/// Where the character asks the game for the player's own actor and for the level's spawn point.
/// The application object and the level root answer by setting these; until they do, the player's
/// actor is the `VoActor` at "mainActor/actor" and there is no spawn point.
struct GameLinks {
    /// The player's actor (`VoApp::mainActor`); none when there is no player.
    static std::function<VoActor*()> mainActor;
    /// The registered level root's spawn point; none without a level root.
    static std::function<std::optional<engine::Vector3>()> spawningPoint;

    static bool isMainActor(const VoActor* actor);
};

} // namespace Character
