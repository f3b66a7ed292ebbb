#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

namespace physics {
struct JointRecord;
class Simulation;
} // namespace physics

/// How a joint lets its body move along or about one of the joint's axes.
enum class JointMotion { Locked, Limited, Free };

/// How the angular drives pull: one spring a joint axis, or one spring toward the whole target
/// rotation (Bullet drives it as three axis springs that share the slerp drive's values; that is
/// exact for small errors).
enum class RotationDriveMode { XYAndZ, Slerp };

/// A spring toward a target along or about an axis: force = spring * error + damper * speed error,
/// at most maximumForce.
struct JointDrive {
    float positionSpring = 0.0f;          ///< Newtons a metre (newton-metres a radian), >= 0.
    float positionDamper = 0.0f;          ///< Newtons per metre per second (per radian per second), >= 0.
    float maximumForce = math::kInfinity; ///< Newtons (newton-metres), > 0.

    static void reflect(Type<JointDrive>& type);

    friend bool operator==(const JointDrive&, const JointDrive&) = default;
};

/// A limit of motion: metres for the linear limit, degrees for the angular ones.
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f; ///< 0..1: how much of the speed into the limit comes back out.

    static void reflect(Type<SoftJointLimit>& type);

    friend bool operator==(const SoftJointLimit&, const SoftJointLimit&) = default;
};

/// Makes a limit soft: zero spring means a hard stop.
struct SoftJointLimitSpring {
    float spring = 0.0f; ///< Newtons a metre (newton-metres a radian).
    float damper = 0.0f;

    static void reflect(Type<SoftJointLimitSpring>& type);

    friend bool operator==(const SoftJointLimitSpring&, const SoftJointLimitSpring&) = default;
};

/// What a joint's constraint is built from: a change of any of it builds the joint again at the
/// next fixed step (a new field here takes part by itself).
struct JointFrame {
    Ref<RigidBody> connectedBody;
    /// Local point of this object (scaled) where the joint holds.
    Vector3 anchor{0.0f};
    /// Where the joint holds on the connected body: its local point, or a world point without one.
    /// With autoConfigureConnectedAnchor it is worked out, when the joint is built, as the point
    /// that lies at `anchor` then.
    Vector3 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    Vector3 axis{1.0f, 0.0f, 0.0f};          ///< Local direction of the joint's x axis.
    Vector3 secondaryAxis{0.0f, 1.0f, 0.0f}; ///< Local direction of the joint's y axis.
    /// Whether the two joined bodies collide with each other.
    bool enableCollision = false;

    friend bool operator==(const JointFrame&, const JointFrame&) = default;
};

/// The limits, drives and targets of a joint, read every fixed step: a change is applied at the
/// next one and wakes the bodies (a new field here takes part by itself).
struct JointSettings {
    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;

    /// Metres each way along each limited linear axis.
    SoftJointLimit linearLimit;
    SoftJointLimitSpring linearLimitSpring;
    /// Degrees about x, low limit <= 0 <= high limit.
    SoftJointLimit lowAngularXLimit{-45.0f, 0.0f};
    SoftJointLimit highAngularXLimit{45.0f, 0.0f};
    SoftJointLimitSpring angularXLimitSpring;
    /// Degrees each way about y (at most 90) and about z.
    SoftJointLimit angularYLimit{45.0f, 0.0f};
    SoftJointLimit angularZLimit{45.0f, 0.0f};
    SoftJointLimitSpring angularYZLimitSpring;

    /// Pull this body toward targetPosition (metres in the joint frame, from rest) along x, y, z.
    JointDrive xDrive;
    JointDrive yDrive;
    JointDrive zDrive;
    Vector3 targetPosition{0.0f};
    Vector3 targetVelocity{0.0f}; ///< Metres per second in the joint frame.

    RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
    JointDrive angularXDrive;
    JointDrive angularYZDrive;
    JointDrive slerpDrive;
    /// This body's rotation relative to the connected one, in the joint frame, from rest.
    Quaternion targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Radians per second about the joint's axes.
    Vector3 targetAngularVelocity{0.0f};

    /// The joint breaks (and its component is destroyed) when its force or torque over a fixed
    /// step passes these, newtons and newton-metres. It goes the same way when its connected body
    /// was set and is destroyed or leaves the simulation. Either way its object is sent
    /// "onJointBreak" with the force it last held, after the step.
    float breakForce = math::kInfinity;
    float breakTorque = math::kInfinity;
    /// Solver iterations for this joint, > 0; 0 takes the world's.
    int solverIterations = 0;

    friend bool operator==(const JointSettings&, const JointSettings&) = default;
};

/// A configurable joint between this object's RigidBody and `connectedBody` (none: the world).
///
/// The joint's frame sits at `anchor` with its x axis along `axis` and its y axis along
/// `secondaryAxis` (made perpendicular); each of the three linear and three angular motions is
/// locked, limited or free in that frame. The pose of the two bodies when the joint is built (at the
/// next fixed step after any change of body, anchor or axis) is its rest pose: the targets, limits
/// and drives are relative to it. Rotation targets and limits use Bullet's x-then-y-then-z angles;
/// the y angle cannot pass 90 degrees either way.
///
/// Fields without a setter are read every fixed step, so they may change at any time.
class Joint : public Component, public JointFrame, public JointSettings {
public:
    Joint();
    ~Joint() override;

    /// The force this joint put on this body (not the connected one) over the last fixed step: its
    /// impulse summed over the substeps, over the step's time; newtons, world space.
    Vector3 currentForce() const { return currentForce_; }
    /// The same for torque, newton-metres.
    Vector3 currentTorque() const { return currentTorque_; }

    static void reflect(Type<Joint>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class physics::Simulation;

    Vector3 currentForce_{0.0f};
    Vector3 currentTorque_{0.0f};
    PhysicsWorld* world_ = nullptr; ///< set while registered
    physics::JointRecord* record_ = nullptr;
    uint64_t serial_;
};

} // namespace engine
