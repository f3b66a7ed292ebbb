#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AnimationSystem::AnimationSystem(World& world)
{
    world.addHook(
        FramePhase::Animation, [this] { step(); }, kHookOrder);
}

void AnimationSystem::add(Animator& animator)
{
    animators_.emplace_back(&animator);
}

void AnimationSystem::remove(Animator& animator)
{
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.get() == &animator; });
}

void AnimationSystem::add(ClipPlayer& player)
{
    players_.emplace_back(&player);
}

void AnimationSystem::remove(ClipPlayer& player)
{
    std::erase_if(players_, [&](const Ref<ClipPlayer>& p) { return !p || p.get() == &player; });
}

void AnimationSystem::step()
{
    const float dt = Time::deltaTime();
    // Copies: an animator's callbacks may enable or disable others.
    const std::vector<Ref<Animator>> animators = animators_;
    for (const Ref<Animator>& a : animators) {
        if (a && a->isActiveAndEnabled()) {
            a->update(dt);
        }
    }
    const std::vector<Ref<ClipPlayer>> players = players_;
    for (const Ref<ClipPlayer>& p : players) {
        if (p && p->isActiveAndEnabled()) {
            p->update(dt);
        }
    }
}

} // namespace engine
