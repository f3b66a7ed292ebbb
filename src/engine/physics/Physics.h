#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

class Collider;

/// Queries of the current world's physics. Every query takes the scene as it is at the call: poses,
/// layers and colliders changed since the last fixed step count at once.
///
/// A cast starts at `origin` and goes `maxDistance` metres along `direction` (any length; it is
/// normalised), reaching exactly to its end. `layerMask` picks the layers it can hit, by each
/// collider's own object's layer; triggers are hit only with QueryTriggers::Collide.
/// - A ray ignores every collider that contains its origin.
/// - A sphere or capsule cast that starts overlapping a collider hits it at distance 0, with the
///   point (0, 0, 0) and the cast's opposite direction as the normal.
/// - A zero-length cast (zero direction or maxDistance 0) is an overlap test of its shape at
///   `origin`, reported that way; a zero-length ray, which contains nothing, hits nothing.
/// - The All forms give each collider once, nearest first; equal distances keep creation order,
///   as does the first-hit form.
/// Casts reach at most 1000 metres.
class Physics {
public:
    static constexpr float kMaxCastDistance = 1000.0f;

    static bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = math::kInfinity, int layerMask = Layers::kDefaultQuery,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = math::kInfinity,
                                              int layerMask = Layers::kDefaultQuery,
                                              QueryTriggers triggers = QueryTriggers::Ignore);

    static bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = math::kInfinity, int layerMask = Layers::kDefaultQuery,
                           QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<RaycastHit> sphereCastAll(const Vector3& origin, float radius,
                                                 const Vector3& direction,
                                                 float maxDistance = math::kInfinity,
                                                 int layerMask = Layers::kDefaultQuery,
                                                 QueryTriggers triggers = QueryTriggers::Ignore);

    /// A capsule between the centres of its two end balls, `point1` and `point2`.
    static bool capsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = math::kInfinity,
                            int layerMask = Layers::kDefaultQuery,
                            QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<RaycastHit> capsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                  const Vector3& direction,
                                                  float maxDistance = math::kInfinity,
                                                  int layerMask = Layers::kDefaultQuery,
                                                  QueryTriggers triggers = QueryTriggers::Ignore);

    /// The colliders touching or inside the shape, in creation order.
    static std::vector<Collider*> overlapSphere(const Vector3& center, float radius,
                                                int layerMask = Layers::kAll,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> overlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                             int layerMask = Layers::kAll,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> overlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                                 int layerMask = Layers::kAll,
                                                 QueryTriggers triggers = QueryTriggers::Ignore);
    /// Whether overlapSphere would find anything.
    static bool checkSphere(const Vector3& center, float radius, int layerMask = Layers::kDefaultQuery,
                            QueryTriggers triggers = QueryTriggers::Ignore);

    /// Metres per second squared; (0, -9.81, 0) by default.
    static Vector3 gravity();
    static void setGravity(const Vector3& g);
};

} // namespace engine
