#pragma once

#include "engine/anim/AnimatorIK.h"
#include "engine/core/Script.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "foundation/core/IJoystickHandler.h"

#include <vector>

namespace engine {
class ActiveRagdoll;
class Animator;
class Collider;
class Joint;
class RigidBody;
class Transform;
} // namespace engine

class VoActor;

/// One of the player's arms, on the actor's child "leftHand" or "rightHand": the object is the arm's
/// pivot that the stick aims, its child "target" the IK target the animator's hand goal follows.
/// While the stick is held the reach weight grows and strengthens the arm's two muscles; a small
/// sphere swept along the rig hand's grab point catches the first thing it touches, and a joint
/// holds it. Pulling the stick down while holding climbs. Releasing lets go and the arm goes limp.
class VoHand : public engine::Script, public Quel::IJoystickHandler {
public:
    static constexpr float ClimbUpMaxTime = 1.25f;
    /// Metres: the sphere swept along the grab point's last frame of motion.
    static constexpr float kGrabRadius = 0.175f;
    /// Kilograms added to a held body while its hand climbs.
    static constexpr float kClimbMass = 25.0f;
    /// Factor of the arm weights for the upper arm and the forearm.
    static constexpr float scaleBs[2] = {0.1f, 1.0f};

    Ref<VoActor> actor;
    Ref<engine::Animator> animator;
    Ref<engine::ActiveRagdoll> ragrig;
    /// Indices in the rig's muscle list of this arm's upper arm and forearm, in rig order.
    std::vector<int> muscles;
    bool byTowHandInput = false;
    /// The rig's hand body that grabs and carries the joint (scene data).
    Ref<engine::RigidBody> handRB;
    engine::AvatarIKGoal ikHand = engine::AvatarIKGoal::LeftHand;
    /// The IK target: the child "target" of the hand's own object.
    Ref<engine::Object> ikTarget;
    float ikTargetScale = 2.0f; ///< Metres a second the IK target moves.
    engine::Vector3 defaultIkTargetPosition{0.0f};
    bool canClimb = true;
    /// The reach weight: grows 2.5 a second while the stick is held, 0 on release.
    float weight = 0.0f;
    engine::Vector2 direction{0.0f};
    engine::Vector3 lastHandPosition{0.0f};

    /// The grab point: the child "target" of the hand body.
    engine::Transform* handRBTarget() const;
    void setHandRBTarget(engine::Transform* t);
    /// What the hand holds; none when free (or once the held object is gone).
    engine::Collider* grabCollider() const { return grabCollider_.get(); }
    void setGrabCollider(engine::Collider* c) { grabCollider_ = c; }
    engine::Joint* joint() const { return joint_.get(); }
    void setJoint(engine::Joint* j) { joint_ = j; }
    float climbUpTime() const { return _climbUpTime; }
    /// Adds 25 kg to the held body when the climb starts and takes them back when it ends.
    void setClimbUpTime(float value);
    bool climbUp() const { return _climbUpTime > 0.0f && _climbUpTime < ClimbUpMaxTime; }
    /// 0 for the left hand, 1 for the right.
    int side() const { return ikHand == engine::AvatarIKGoal::LeftHand ? 0 : 1; }

    std::string joystickName() const override { return object().name(); }
    void onBegin() override;
    void onEnd(engine::Vector2 pos) override;
    void onDirection(engine::Vector2 v) override;

    /// The rig's read callback: the climb's lift and the trunk's bend by the stick.
    void onRead();
    /// The animator's IK pass: the arm's strength and the hand goal.
    void onAnimatorIK();
    /// The first collider the grab sphere meets on its way from the last grab point to this one,
    /// skipping the player's own bodies; `point` is where (zero when it started inside).
    engine::Collider* sphereCast(engine::Vector3& point);
    void createJoint(engine::RigidBody* body, engine::Vector3 point);
    void doTrigger(engine::Collider* old, engine::Collider* now);
    void setHandCollider(engine::Collider* c);

    /// Added to the animator's object by each hand: forwards the IK pass.
    class __onAnimatorIK : public engine::Script, public engine::IAnimatorIK {
    public:
        Ref<VoHand> _this;
        void onAnimatorIK(int layerIndex) override;
        static void reflect(engine::Type<__onAnimatorIK>& type);
    };

    static void reflect(engine::Type<VoHand>& type);

protected:
    void awake() override;
    void update() override;
    void fixedUpdate() override;

private:
    /// Lets go of a grip whose held collider or body is gone (a level unloaded under the hand):
    /// the joint goes and the hand trigger is told, nothing is done to the vanished body.
    void dropVanishedGrip();
    /// Whether the other hand holds `body` too.
    bool otherHandHolds(const engine::RigidBody* body) const;
    engine::Vector3 grabPointPosition() const;

    Ref<engine::Object> handRBTarget_;
    Ref<engine::Collider> grabCollider_;
    Ref<engine::Joint> joint_;
    /// The held body, kept to take the climb's mass back and restore its layer.
    Ref<engine::RigidBody> heldBody_;
    float _climbUpTime = 0.0f;
    /// A grip was made and not let go (its handles may read as none once the held object is gone).
    bool holding_ = false;
    /// Fixed steps the grab joint has been through; its force counts from the second.
    int jointSteps_ = 0;

public:
    /// Whether the joint's force is the grip's: the first built step closes the gap between the hand
    /// and the touched point (up to the grab sphere's radius) and reads thousands of newtons for one
    /// step (measured: 2137 N grabbing a bar standing, 1863 a crate, against 1996 and 1464 in the next).
    bool gripForceSettled() const { return jointSteps_ >= 2; }
};
