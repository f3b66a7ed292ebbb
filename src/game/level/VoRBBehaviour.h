#pragma once

#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace engine {
class ParticleSystem;
class RigidBody;
template <class T>
class Type;
} // namespace engine

/// A loose physics prop of a level (under the level root's "rbs"): it sparks and clicks when hit hard,
/// knocks the player's climber over when it strikes the ragdoll with great force, may appear after a
/// delay and be dropped again at intervals, and is put back when it has fallen out of the world. The
/// static part sets the props up for the level root, runs the fallen-prop test and calms jointed bodies
/// after a respawn.
class VoRBBehaviour : public engine::Script {
public:
    /// Impulse (newton-seconds) above which a hit sparks and sounds.
    static constexpr float kSparkImpulse = 3.5f;
    /// Impulse times the prop's mass above which a hit on the climber knocks it over.
    static constexpr float kKnockOver = 750.0f;
    /// World y at or below which a prop has fallen out and is put back.
    static constexpr float kFallenY = -50.0f;

    engine::Vector3 resetPosition{0.0f}; ///< Where a reset puts the prop: 2 m above where it was placed.
    engine::Vector3 resetAngles{0.0f};   ///< World rotation angles as placed, degrees.
    Ref<engine::RigidBody> rb;
    bool resetVelocityEnable = true;     ///< A reset also stops the prop.
    float delayTime = -1.0f;             ///< Seconds hidden at start; below 0, shown at once.
    float resetTime = -1.0f;             ///< Above 0: once shown, dropped again every so many seconds.

    /// The hit effect of the current level's props.
    static inline Ref<engine::ParticleSystem> rbHitFx;

    /// Sets the props under the root's "rbs" up; called by the level root at its creation.
    static void awake(engine::Transform* root);
    /// The fallen-prop test, one prop a frame, for ever.
    static Routine startResetE(engine::Transform* root);
    /// Calms the jointed bodies under "rbs": three passes 0.5 s apart.
    static Routine resetJointsE(engine::Transform* root);

    void reset();
    void resetVelocity();

    static void reflect(engine::Type<VoRBBehaviour>& type);

protected:
    void awake() override;
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    Routine playE();
    Routine hitE(engine::Vector3 impulse, Ref<engine::Object> other);
};
