#pragma once

#include "engine/core/Script.h"

namespace engine {
class Collider;
class ParticleSystem;
template <class T>
class Type;
} // namespace engine

namespace Quel {

/// The base of every trigger zone: puts its own object (not its children) on the trigger layer, when
/// the configuration is registered and has one, and makes its first collider a trigger. Subclasses
/// with a creation step call this one first.
class TriggerBehaviour : public engine::Script {
public:
    Ref<engine::Collider> trigger;

    /// Makes the collider a trigger again and activates the object.
    void reset();

    static void playFx(engine::ParticleSystem* fx);
    static Routine stopAndWaitFx(engine::ParticleSystem* fx);
    static Routine playAndWaitStopFx(engine::ParticleSystem* fx);

    static void reflect(engine::Type<TriggerBehaviour>& type);

protected:
    void awake() override;
};

/// A trigger zone that is live in a timed cycle, for periodic hazards: live for `delayTime`, then
/// off for `invokeTime` (with `invokeFx` as the warning), then live for `triggerTime` (with `fx`),
/// and again and again from the off phase. A zone switched off mid-cycle gets its collider back.
class TriggerBehaviour2 : public TriggerBehaviour {
public:
    float delayTime = 1.0f;   ///< Seconds of game time live before the first off phase.
    float invokeTime = 1.0f;  ///< Seconds off; 0 or less: no cycle, the zone stays live.
    float triggerTime = 0.2f; ///< Seconds live in each cycle.
    Ref<engine::ParticleSystem> fx;
    Ref<engine::ParticleSystem> invokeFx;

    static void reflect(engine::Type<TriggerBehaviour2>& type);

protected:
    void start() override;
    void onDisable() override;

private:
    Routine cycleE();
    void setLive(bool live);

    bool switchedOff_ = false; ///< The cycle has the collider off.
};

} // namespace Quel
