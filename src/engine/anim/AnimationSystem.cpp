/*
 * Advances a world's animators and clip players once a frame. The constructor hooks step into the
 * world's Animators slot; add and remove edit the lists that step copies and walks. Entries are
 * references tested before use, so one whose object is gone is passed over.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AnimationSystem::AnimationSystem(World& world)
{
    // The hook captures this, so the system must stay at its address while the hook can run.
    world.addHook(FrameSlot::Animators, [this] { step(); });
}

void AnimationSystem::add(Animator& animator)
{
    animators_.emplace_back(&animator);
}

void AnimationSystem::remove(Animator& animator)
{
    // Also sweeps out entries whose object is gone.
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
    // Copies, kept to spare an allocation a frame: an animator's callbacks may enable or disable others.
    stepAnimators_.assign(animators_.begin(), animators_.end());
    for (const Ref<Animator>& a : stepAnimators_) {
        if (a && a->isActiveAndEnabled()) {
            a->update(dt);
        }
    }
    // Copied after the animators have run, so a player added by one of them plays this same frame.
    stepPlayers_.assign(players_.begin(), players_.end());
    for (const Ref<ClipPlayer>& p : stepPlayers_) {
        if (p && p->isActiveAndEnabled()) {
            p->update(dt);
        }
    }
}

} // namespace engine
