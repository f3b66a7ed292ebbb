#pragma once

#include "engine/core/Math.h"
#include "foundation/core/TriggerBehaviour.h"

namespace engine {
class Collider;
class ParticleSystem;
template <class T>
class Type;
} // namespace engine

/// A timed blast: while its cycle has it armed, it knocks the player's climber over and blows its
/// limbs apart from a point below the zone's centre, and throws loose props five times as hard.
class VoExplosionTrigger : public Quel::TriggerBehaviour2 {
public:
    float explosionForce = 500.0f;  ///< Newtons on each of the climber's bodies at the centre.
    float explosionRadius = -1.0f;  ///< Metres; 0 or less: the diagonal of the zone's collider.
    engine::Vector3 explosionOffset{0.0f, -1.0f, 0.0f}; ///< From the zone's position, for the climber.
    Ref<engine::ParticleSystem> enterFx;

    static void reflect(engine::Type<VoExplosionTrigger>& type);

protected:
    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    Routine blastE();
};

/// A timed launch pad: while armed, it throws the player's climber along the pad's up direction (plus
/// where the player steers) and loose props straight up it, spinning.
class VoForceTrigger : public Quel::TriggerBehaviour2 {
public:
    float velocity = 10.0f;          ///< Metres a second along the pad's up direction.
    float actorMoveVelocity = 5.0f;  ///< Metres a second along the climber's move direction.
    float rbRandomTorque = 50.0f;    ///< Newton-metres about a random axis, for props.
    Ref<engine::ParticleSystem> enterFx;

    static void reflect(engine::Type<VoForceTrigger>& type);

protected:
    void onTriggerEnter(engine::Collider& other) override;

private:
    Routine launchE();
};
