#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <optional>

class VoActor;

namespace Character {

/// Where the character asks the game for the player's own actor and for the level's spawn point:
/// the registered level root's spawn point, and, until the application object answers itself, the
/// `VoActor` at "mainActor/actor" as the player's. Tests may point them elsewhere.
struct GameLinks {
    /// The player's actor (`VoApp::mainActor`); none when there is no player.
    static std::function<VoActor*()> mainActor;
    /// The registered level root's spawn point; none without a level root.
    static std::function<std::optional<engine::Vector3>()> spawningPoint;

    static bool isMainActor(const VoActor* actor);
};

} // namespace Character
