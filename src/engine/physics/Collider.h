#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/physics/PhysicMaterial.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class RigidBody;

namespace physics {
struct ColliderRecord;
class Simulation;
} // namespace physics

/// What every collider has besides its shape, as plain values. The simulation compares them with
/// what it last took, so a field added here takes part by itself. (A shape's own values are
/// compared the same way, as the simulation's shape key.)
struct ColliderSettings {
    /// A trigger reports overlaps (onTriggerEnter, Stay, Exit) and pushes nothing.
    bool isTrigger = false;
    PhysicMaterial material;

    friend bool operator==(const ColliderSettings&, const ColliderSettings&) = default;
};

/// The base of every collider: a shape fixed to its object that bodies bump into and queries hit.
///
/// A collider moves with its attached body, the nearest enabled RigidBody on its object or an
/// ancestor; the colliders of one body make one compound. Without a body it is static geometry,
/// which its transform may still move (a door, an island): it then carries what stands on it.
/// Shape sizes are in the object's local space and follow its scale.
class Collider : public Component, public ColliderSettings {
public:
    ~Collider() override;

    /// The body this collider moves with, nullptr for static geometry.
    RigidBody* attachedRigidbody() const;
    /// The world-space box around the collider; an empty box at the origin while it is disabled.
    Bounds bounds() const;
    /// The point of the collider nearest to `point`: `point` itself when it is inside. A triangle
    /// mesh has no inside and answers `point`.
    Vector3 closestPoint(const Vector3& point) const;

    static void reflect(Type<Collider>& type);

protected:
    Collider();
    void onEnable() override;
    void onDisable() override;

private:
    friend class physics::Simulation;

    PhysicsWorld* world_ = nullptr; ///< set while registered
    physics::ColliderRecord* record_ = nullptr;
    uint64_t serial_;
};

} // namespace engine
