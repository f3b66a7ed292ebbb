/*
 * Plays, stops and waits for particle effects together with the sound on the same object, and
 * retires whole effect trees. The waiting methods are routines that look at the effect once a
 * frame until its particles are gone. `stopAndDestroy` does the retiring: the
 * `stopAndDestroyParticleSystem` overloads narrow their argument to a transform and run it on the
 * routine host, while the variant ending in E hands the routine to the caller to run. Anything
 * held across a wait is kept in an engine reference and tested again afterwards, because it may
 * have been destroyed meanwhile.
 */
#include "foundation/helpers/ParticleSystemEx.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/helpers/AudioSourceEx.h"
#include "foundation/helpers/EntityEx.h"

#include <vector>

namespace Quel {

namespace {
constexpr float kSoundFade = 0.5f; ///< Seconds of unscaled time the sound fades out over.
constexpr int kLookEvery = 4;      ///< Frames between looks at dying systems.

// A looping system does not die by itself, so a routine that waits for its death without stopping
// it would not end.
bool refusedLoop(engine::ParticleSystem& fx)
{
    if (fx.loop) {
        engine::Log::error("fx.main.loop == true", &fx);
        return true;
    }
    return false;
}
} // namespace

void ParticleSystemEx::playFx(engine::ParticleSystem* fx)
{
    if (!fx) {
        return;
    }
    fx->play();
    if (auto* audio = fx->getComponent<engine::AudioSource>()) {
        audio->play();
    }
}

// Looping effects are accepted here because the stop ends emission. The sound fades out before the
// particles are looked at, so with an audio source the routine lasts at least as long as the fade.
engine::Routine ParticleSystemEx::stopAndWaitFx(engine::ParticleSystem* fx)
{
    engine::Ref<engine::ParticleSystem> effect(fx);
    if (!effect) {
        co_return;
    }
    effect->stop();
    if (auto* audio = effect->getComponent<engine::AudioSource>()) {
        co_await AudioSourceEx::fadeOut(audio, kSoundFade);
    }
    while (effect && effect->isAlive()) {
        co_await engine::nextFrame();
    }
}

engine::Routine ParticleSystemEx::playAndWaitStopFx(engine::ParticleSystem* fx)
{
    engine::Ref<engine::ParticleSystem> effect(fx);
    if (!effect || refusedLoop(*effect)) {
        co_return;
    }
    // An effect already playing is left to run on, but its sound is started either way. The wait
    // below follows the particles alone, not the sound.
    if (!effect->isPlaying()) {
        effect->play();
    }
    if (auto* audio = effect->getComponent<engine::AudioSource>()) {
        audio->play();
    }
    while (effect && effect->isAlive()) {
        co_await engine::nextFrame();
    }
}

// Doesn't stop the effect: it fades the sound, then waits for the particles to run out in their
// own time.
engine::Routine ParticleSystemEx::waitDeadFx(engine::ParticleSystem* fx)
{
    engine::Ref<engine::ParticleSystem> effect(fx);
    if (!effect || refusedLoop(*effect)) {
        co_return;
    }
    if (auto* audio = effect->getComponent<engine::AudioSource>()) {
        co_await AudioSourceEx::fadeOut(audio, kSoundFade);
    }
    while (effect && effect->isAlive()) {
        co_await engine::nextFrame();
    }
}

// With a positive `stopTime` the systems play on for that long and are then stopped; otherwise
// each finishes its current cycle. Once all have died the root is destroyed.
engine::Routine ParticleSystemEx::stopAndDestroy(engine::Object* psRoot, float stopTime, float destroyTime)
{
    engine::Ref<engine::Object> root(psRoot);
    if (!root) {
        co_return;
    }
    if (stopTime > 0.0f) {
        co_await engine::seconds(stopTime);
        if (!root) {
            co_return;
        }
    }
    // The list is taken once, after the delay, so systems added or activated later are not waited
    // for.
    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    for (engine::ParticleSystem* ps : root->getComponentsInChildren<engine::ParticleSystem>(false)) {
        systems.emplace_back(ps);
        if (stopTime > 0.0f) {
            // The list already holds the active descendants, so each system is stopped, and later
            // asked, without its children.
            ps->stop(false);
        } else {
            ps->loop = false; // ends after its current cycle
        }
    }
    // Waiting one after another costs no more than the longest life, as systems already dead pass
    // at once. Looks come every four frames: a system that dies in frame 5 of its wait is noticed
    // in frame 8.
    for (const auto& ps : systems) {
        while (ps && ps->isAlive(false)) {
            for (int i = 0; i < kLookEvery; ++i) {
                co_await engine::nextFrame();
            }
        }
    }
    if (root) {
        // `destroy` deactivates and detaches the root at once, so `destroyTime` only postpones its
        // removal and doesn't keep it on screen. A negative time counts as 0.
        EntityEx::destroy(root.get(), destroyTime > 0.0f ? destroyTime : 0.0f);
    }
}

engine::Routine ParticleSystemEx::stopAndDestroyParticleSystemE(engine::Component* psRoot, float stopTime,
                                                                float destroyTime)
{
    return stopAndDestroy(psRoot ? &psRoot->object() : nullptr, stopTime, destroyTime);
}

void ParticleSystemEx::stopAndDestroyParticleSystem(engine::ParticleSystem* psRoot, float stopTime,
                                                    float destroyTime)
{
    stopAndDestroyParticleSystem(psRoot ? &psRoot->transform() : nullptr, stopTime, destroyTime);
}

void ParticleSystemEx::stopAndDestroyParticleSystem(engine::Transform* psRoot, float stopTime,
                                                    float destroyTime)
{
    // Tested before the host is asked for, since asking may create it.
    if (!psRoot) {
        return;
    }
    // Running on the host lets the clean-up go on when the calling script is destroyed or its
    // scene unloaded. There is no host while the application quits, and then nothing is started.
    if (EntityEx::RoutineManager* host = EntityEx::RoutineManager::singleton()) {
        host->startRoutine(stopAndDestroy(&psRoot->object(), stopTime, destroyTime));
    }
}

void ParticleSystemEx::stopAndDestroyParticleSystem(engine::Script* psRoot, float stopTime, float destroyTime)
{
    stopAndDestroyParticleSystem(psRoot ? &psRoot->transform() : nullptr, stopTime, destroyTime);
}

void ParticleSystemEx::psPlay(engine::Component* psRoot)
{
    if (auto* ps = psRoot ? psRoot->getComponent<engine::ParticleSystem>() : nullptr) {
        ps->play();
    }
}

void ParticleSystemEx::psStop(engine::Component* psRoot)
{
    if (auto* ps = psRoot ? psRoot->getComponent<engine::ParticleSystem>() : nullptr) {
        ps->stop();
    }
}

// Covers the active descendants too, unlike `psPlay` and `psStop`, which look up a system on the
// given object alone. No systems at all counts as not alive.
bool ParticleSystemEx::psAlive(engine::Component* psRoot)
{
    if (!psRoot) {
        return false;
    }
    for (engine::ParticleSystem* ps :
         psRoot->object().getComponentsInChildren<engine::ParticleSystem>(false)) {
        if (ps->isAlive(false)) {
            return true;
        }
    }
    return false;
}

} // namespace Quel
