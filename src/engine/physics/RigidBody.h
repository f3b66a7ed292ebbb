#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <vector>

namespace engine {

class PhysicsWorld;

namespace physics {
struct BodyRecord;
class Simulation;
} // namespace physics

/// How a force or torque is given.
enum class ForceMode {
    Force,          ///< newtons (torque: newton-metres), acting over the next whole fixed step
    Acceleration,   ///< metres per second squared (radians), mass ignored, over the next fixed step
    Impulse,        ///< newton-seconds, at once
    VelocityChange, ///< metres per second (radians per second), mass ignored, at once
};

/// Axes along and about which a body may not move, in world space.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// A body's settings as plain values. The simulation compares them with what it last applied, so
/// a field added here takes part by itself.
struct RigidBodySettings {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = kFreezeNone;
    float maxAngularVelocity = 50.0f;
    float sleepThreshold = 0.005f;

    friend bool operator==(const RigidBodySettings&, const RigidBodySettings&) = default;
};

/// Makes its object a moving body of the physics world, shaped by the colliders on the object and
/// its descendants (down to the next body). A dynamic body is moved by the simulation and writes
/// its pose to the transform after every fixed step; a kinematic one follows its transform, or
/// `movePosition` and `moveRotation`, and pushes and carries dynamic bodies on its way. Adding a
/// body to an object that has colliders makes them this body's.
///
/// Angular velocities and torques are in radians (per second), as physics has them; every other
/// angle of the engine is in degrees.
class RigidBody : public Component {
public:
    /// What a body takes: a value that is not finite or lies beyond these is refused with a log
    /// entry, and the body keeps what it had. Metres (positions, centres) ...
    static constexpr float kMaxDistance = 1e6f;
    /// ... metres or radians per second ...
    static constexpr float kMaxSpeed = 1e5f;
    /// ... and every other amount (mass, forces, torques, drag, inertia).
    static constexpr float kMaxAmount = 1e15f;

    RigidBody();
    ~RigidBody() override;

    /// Kilograms, > 0. Kept while kinematic.
    float mass() const { return settings_.mass; }
    void setMass(float kilograms);
    /// Linear drag per second, >= 0: each solver substep of h seconds divides the velocity by
    /// (1 + drag * h), so a body at drag d loses about a share d of its speed in the first second.
    float drag() const { return settings_.drag; }
    void setDrag(float perSecond);
    /// The same law for the angular velocity.
    float angularDrag() const { return settings_.angularDrag; }
    void setAngularDrag(float perSecond);
    bool useGravity() const { return settings_.useGravity; }
    void setUseGravity(bool on);
    bool isKinematic() const { return settings_.isKinematic; }
    void setKinematic(bool on);
    /// RigidbodyConstraints flags.
    int constraints() const { return settings_.constraints; }
    void setConstraints(int flags);
    /// The fastest a body may spin, radians per second, > 0 (50 by default).
    float maxAngularVelocity() const { return settings_.maxAngularVelocity; }
    void setMaxAngularVelocity(float radiansPerSecond);

    /// Metres per second, world. Setting a velocity wakes the body.
    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    /// Radians per second about each world axis. Setting it wakes the body.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);

    /// The centre of mass in the object's local space (unscaled): the volume-weighted middle of the
    /// colliders, or what `setCenterOfMass` chose.
    Vector3 centerOfMass() const;
    void setCenterOfMass(const Vector3& local);
    /// Goes back to the centre of mass the colliders give.
    void resetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    /// Principal moments of inertia about the centre of mass, kilogram square metres: what the
    /// colliders and the mass give, or what setInertiaTensor chose. Zero outside a world.
    Vector3 inertiaTensor() const;
    /// Keeps these moments, whatever the colliders and the mass give, until resetInertiaTensor.
    void setInertiaTensor(const Vector3& principal);
    void resetInertiaTensor();

    /// The body's world position and rotation. Setting them moves the body at once, for queries
    /// too, and the transform with it; reading back what was set gives exactly that value.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    /// A kinematic body's goal for the end of the next fixed step; it moves there smoothly and
    /// pushes and carries what is in its way. On a dynamic body, the same as setPosition.
    void movePosition(const Vector3& p);
    void moveRotation(const Quaternion& q);

    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Radians: see ForceMode.
    void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: the force at the centre of mass plus the torque about it.
    void addForceAtPosition(const Vector3& force, const Vector3& point, ForceMode mode = ForceMode::Force);
    /// A push away from `center`, along the line from it to the body's centre of mass, of
    /// `force` at the centre falling linearly to 0 at `radius` (nothing beyond; radius <= 0 means
    /// no falloff). `upwardsModifier` metres lowers the centre for the direction only, which
    /// lifts what is blown away.
    void addExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Kinetic energy per kilogram (joules) below which a body may fall asleep once it has stayed
    /// below for 2 s: 0.005 by default, about 0.1 m/s or 0.1 rad/s, so a body that gravity, a joint
    /// or its own speed still moves visibly (a slow pendulum, a slow slide) stays awake, and a pile
    /// at rest sleeps 2 s after it settles. 0 keeps it awake, as a driven ragdoll must be.
    float sleepThreshold() const { return settings_.sleepThreshold; }
    void setSleepThreshold(float joulesPerKilogram);
    bool isSleeping() const;
    void sleep();
    void wakeUp();

    /// Sweeps this body's colliders along `direction` (any length; normalised) up to maxDistance
    /// metres, as its own layer collides; the body itself and its triggers are never hit. A
    /// collider already touching at the start is hit at distance 0 (see RaycastHit). Nothing moves.
    bool sweepTest(const Vector3& direction, RaycastHit& hit, float maxDistance = math::kInfinity,
                   QueryTriggers triggers = QueryTriggers::Ignore) const;
    /// Every collider the sweep meets, nearest first (ties in creation order).
    std::vector<RaycastHit> sweepTestAll(const Vector3& direction, float maxDistance = math::kInfinity,
                                         QueryTriggers triggers = QueryTriggers::Ignore) const;

    static void reflect(Type<RigidBody>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class physics::Simulation;

    // The constraints as their enum, for scene files.
    RigidbodyConstraints constraintFlags() const { return static_cast<RigidbodyConstraints>(settings_.constraints); }
    void setConstraintFlags(RigidbodyConstraints flags) { setConstraints(flags); }
    /// Tells the simulation that a setting changed.
    void settingsChanged();

    RigidBodySettings settings_;
    bool centerOfMassSet_ = false;
    Vector3 centerOfMass_{0.0f};
    bool inertiaSet_ = false;
    Vector3 inertia_{0.0f};
    // What the body has while it is not in a world; the world's values once it is.
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};

    PhysicsWorld* world_ = nullptr; ///< set while registered
    physics::BodyRecord* record_ = nullptr;
    uint64_t serial_;
};

} // namespace engine
