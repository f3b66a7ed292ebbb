#pragma once

#include "character/actor/Actor.h"

#include "engine/ragdoll/ActiveRagdoll.h"

#include <array>
#include <cstdint>

namespace engine {
class ActiveRagdoll;
class AudioSource;
class ParticleSystem;
} // namespace engine

class VoFall;
class VoHand;

/// The player's character: an actor whose body is the active ragdoll beside it (the sibling named
/// like the actor's object followed by "Ragrig"). The actor's own object is a light root that carries
/// the states, the hands and the input handlers; it ground-tests with rays from the rig's lower legs,
/// answers what the two hands hold and how hard they pull, teleports the whole rig, points the
/// camera rig at the rig's "Head", and sparks where a rig body hits something hard.
///
/// Rig bodies by their index in the muscle list: 0 the hips (the standing gauge: its pin weight),
/// 1 and 2 the trunk (2 is followed while falling), 3 the head (leads a climb forward), 9 and 11 the
/// lower legs (the ground rays).
class VoActor : public Quel::Actor::Actor {
public:
    /// A held body heavier than this (kilograms), or kinematic, is big: the move state tethers to it.
    static constexpr float bigRBMass = 5.0f;
    /// An impact impulse (newton-seconds, one rig body's, over a fixed step) above this sparks and
    /// sounds. Measured on the shipped rig (60 kg, limbs of 4.5 to 5.5 kg) at 64 steps a second, the
    /// largest per body: standing 2.2 (feet), walking 4 s at full stick 10.7 to 11.5 (feet, every
    /// stride), landing a standing jump 2.9, running down a 0.5 m step 39, dropping 1 m 41, 3 m 105.
    /// The figure of 5 that the design names fires at every stride of this rig's walk; 20 stays silent
    /// while walking and jumping on the spot, and fires on any drop from half a metre at a run or a
    /// metre from standing.
    static constexpr float kHitImpulse = 20.0f;

    /// [0] the left hand, [1] the right; each hand fills its slot at its creation.
    std::array<Ref<VoHand>, 2> hands;
    Ref<engine::AudioSource> hitAS;
    Ref<engine::ParticleSystem> hitPS;
    Ref<VoFall> voFall;

    /// Found at creation; looked up again when asked for before (a rig created later in the same
    /// batch).
    engine::ActiveRagdoll* ragrig() const;
    void setRagrig(engine::ActiveRagdoll* rig) { ragrig_ = rig; }
    /// Rig body `index` in muscle order; none when the rig or the index is missing.
    engine::RigidBody* rigBody(int index) const;
    float pinWeight(int index) const;
    engine::Vector3 positionOffset(int index) const;

    int defaultActorLayer() const override;
    bool groundTest(float groundTestDistance) override;

    /// Points the registered camera rig at the rig's "Head"; logs and skips without a rig.
    void initThirdCamera();
    /// Moves the actor and every rig body by one rigid move to `pos` (keeping the actor's rotation),
    /// velocities cleared.
    void teleport(engine::Vector3 pos);

    bool isHandCollider(int index) const;
    bool noGrabAnything() const;
    bool grabColliderByAnyHand() const;
    bool hasGrabCollider() const { return grabColliderByAnyHand(); }
    bool grabColliderByTowHand() const;
    bool grabGround() const;
    bool grabBigColliders() const;
    bool grabTheSameRB() const;
    /// Newtons: the hand joint's last force (five times on a body tagged "Animation"), plus that of a
    /// joint on the held object itself; 0 without a grip.
    float grabJointForce(int index) const;
    /// The average grab point of the hands that hold something; the actor's position when none does.
    engine::Vector3 grabPosition() const;
    bool climbUpBy2Hands() const;
    /// Fixed steps run since creation: the rig's bodies move only in them, so what is measured on the
    /// bodies is new only after one.
    std::int64_t physicsSteps() const { return physicsSteps_; }

    void Awake_physics();
    void Awake_hitFx();

    /// On every direct child of the rig: plays the impact where a hard hit lands.
    class __VoPlayHit : public engine::Script {
    public:
        Ref<VoActor> actor;
        static void reflect(engine::Type<__VoPlayHit>& type);

    protected:
        void onCollisionEnter(const engine::Collision& collision) override;
    };

    static void reflect(engine::Type<VoActor>& type);

protected:
    void awake() override;
    void fixedUpdate() override { ++physicsSteps_; }
    const engine::Object* ownBodies() const override;

private:
    VoHand* hand(int index) const;
    /// A ray down from `begin` over `d`; true on walkable ground, recorded in the hit.
    bool groundRay(const engine::Vector3& begin, float d);

    mutable Ref<engine::ActiveRagdoll> ragrig_;
    std::int64_t physicsSteps_ = 0;
};
