#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Object;
class RigidBody;
class Transform;
template <class T>
class Type;

/// Whether a query hits trigger colliders. Triggers are never hit unless asked.
enum class QueryTriggers { Ignore, Collide };

/// What a cast or a sweep found.
struct RaycastHit {
    /// World point of the hit, metres; (0, 0, 0) for a cast that started overlapping the collider.
    Vector3 point;
    /// Unit normal of the hit surface, away from it; the cast's opposite direction for a cast that
    /// started overlapping (zero for a zero-length cast).
    Vector3 normal;
    /// Metres from the cast's start along its direction; 0 for a cast that started overlapping.
    float distance = 0.0f;
    Ref<Collider> collider;
    /// The body the collider moves with; none for static geometry.
    Ref<RigidBody> rigidbody;

    /// The collider's object, nullptr when there is no hit (or it is gone).
    Object* object() const;
    Transform* transform() const;

    static void reflect(Type<RaycastHit>& type);
};

} // namespace engine
