#pragma once

#include "engine/core/Routine.h"

namespace engine {
class Component;
class Object;
class ParticleSystem;
class Script;
class Transform;
} // namespace engine

namespace Quel {

/// Effects with their sound: play, stop or play and wait until the effect has died (its sound
/// fading over 0.5 s), and stop-and-destroy on the routine host, which outlives the caller. An
/// effect is a particle system; its object may carry the effect's audio source and child systems.
class ParticleSystemEx {
public:
    ParticleSystemEx() = delete;

    /// Plays the effect and its sound; nothing for none.
    static void playFx(engine::ParticleSystem* fx);
    /// Stops the effect, fades its sound out, then waits until no particle is left.
    static engine::Routine stopAndWaitFx(engine::ParticleSystem* fx);
    /// Plays the effect (unless it plays) and its sound, then waits until it has died. A looping
    /// effect would never die: it is refused with an error.
    static engine::Routine playAndWaitStopFx(engine::ParticleSystem* fx);
    /// Fades the sound out, then waits until the effect has died, without stopping it; a looping one
    /// is refused.
    static engine::Routine waitDeadFx(engine::ParticleSystem* fx);

    /// After `stopTime` seconds of game time stops every system of `psRoot`'s object and its active
    /// descendants (with `stopTime` 0 or less, at once lets each end after its cycle instead), waits
    /// until all have died, looking every fourth frame, then destroys the object, after
    /// `destroyTime` seconds when that is above 0.
    static engine::Routine stopAndDestroyParticleSystemE(engine::Component* psRoot, float stopTime,
                                                         float destroyTime);
    /// The same on the routine host, returning at once: `psRoot` need not be able to run routines.
    static void stopAndDestroyParticleSystem(engine::ParticleSystem* psRoot, float stopTime = 0.0f,
                                             float destroyTime = -1.0f);
    static void stopAndDestroyParticleSystem(engine::Transform* psRoot, float stopTime = 0.0f,
                                             float destroyTime = -1.0f);
    static void stopAndDestroyParticleSystem(engine::Script* psRoot, float stopTime = 0.0f,
                                             float destroyTime = -1.0f);

    /// Plays or stops the system on `psRoot`'s own object, its children with it.
    static void psPlay(engine::Component* psRoot);
    static void psStop(engine::Component* psRoot);
    /// Any active system in `psRoot`'s object or below is alive.
    static bool psAlive(engine::Component* psRoot);

private:
    static engine::Routine stopAndDestroy(engine::Object* psRoot, float stopTime, float destroyTime);
};

} // namespace Quel
