#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Collider;
class Object;
class RigidBody;

/// One point where two colliders touch, as seen by one of them.
struct ContactPoint {
    Vector3 point;           ///< World, metres: midway between the two surfaces.
    Vector3 normal;          ///< Unit, pointing away from the other surface (into this side).
    float separation = 0.0f; ///< Metres between the surfaces; negative while they overlap.
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// A contact between two colliders over one fixed step, as seen by one side: what the
/// collision notices of `Script` receive. Everything in it stays valid to keep.
struct Collision {
    /// The other collider.
    Ref<Collider> collider;
    /// The other collider's body; none when it is static.
    Ref<RigidBody> rigidbody;
    /// The collider on this side.
    Ref<Collider> thisCollider;
    /// Total impulse this side received from the other collider over every substep of the step,
    /// newton-seconds: normal and friction parts of all the pair's points together; an enter adds what
    /// the solver gave while the two were within the margin before they touched. Zero for an exit.
    Vector3 impulse;
    /// This side's velocity minus the other's before the solver first acted on the pair (their
    /// approach speed for an enter), metres per second.
    Vector3 relativeVelocity;
    /// The contact points of the step's last solver substep, in Bullet's manifold order.
    std::vector<ContactPoint> contacts;

    /// The other collider's object; nullptr once it is gone.
    Object* object() const;
    /// The other collider's object's layer; -1 once it is gone.
    int layer() const;
};

} // namespace engine
