#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Animator;
class ClipPlayer;
class World;

/// A world's animation step: every enabled animator, then every clip player, in the order they were
/// enabled, advanced by the frame's game time in the frame's animation phase. Made on first use.
class AnimationSystem {
public:
    explicit AnimationSystem(World& world);

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(ClipPlayer& player);
    void remove(ClipPlayer& player);

private:
    void step();

    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ClipPlayer>> players_;
    std::vector<Ref<Animator>> stepAnimators_;
    std::vector<Ref<ClipPlayer>> stepPlayers_;
};

} // namespace engine
