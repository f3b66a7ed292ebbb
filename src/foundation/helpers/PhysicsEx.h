#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/physics/RaycastHit.h"
#include "foundation/helpers/Sequence.h"

#include <vector>

namespace engine {
class Collider;
class RigidBody;
} // namespace engine

namespace Quel {

/// Physics queries along a segment from `begin` to `end` (the cast reaches exactly to `end`) with an
/// integer layer mask, the nearest hit on static geometry, lazy overlap filters, sweeps, plane
/// crossings, and the same queries drawing their segment for the tuning views.
class PhysicsEx {
public:
    PhysicsEx() = delete;

    /// Seconds a debug line stays visible.
    static inline float duration = 5.0f;

    static bool raycast(const engine::Vector3& begin, const engine::Vector3& end, engine::RaycastHit& hitInfo,
                        int layerMask);
    static std::vector<engine::RaycastHit> raycastAll(const engine::Vector3& begin,
                                                      const engine::Vector3& end, int layerMask);
    static bool sphereCast(const engine::Vector3& begin, const engine::Vector3& end, float radius,
                           engine::RaycastHit& hitInfo, int layerMask);
    static std::vector<engine::RaycastHit>
    sphereCastAll(const engine::Vector3& begin, const engine::Vector3& end, float radius, int layerMask);

    /// The nearest hit on a collider without a body; false, with an empty `hitInfo`, when there is
    /// none. Equal distances keep the earlier hit.
    static bool raycastExcludeRigidbody(const engine::Vector3& begin, const engine::Vector3& end,
                                        engine::RaycastHit& hitInfo, int layerMask);
    static bool sphereCastExcludeRigidbody(const engine::Vector3& begin, const engine::Vector3& end,
                                           float radius, engine::RaycastHit& hitInfo, int layerMask);

    /// The colliders overlapping the sphere whose own object has no body. Lazy: the query runs when
    /// the first element is asked for, again on each enumeration.
    static Sequence<engine::Collider*> overlapSphereExcludeRigidbody(const engine::Vector3& position,
                                                                     float radius, int layerMask);
    /// The colliders overlapping the sphere whose object's position lies within the cone of full
    /// opening `angle` degrees around `dir`. Lazy as above.
    static Sequence<engine::Collider*> overlapCone(const engine::Vector3& position,
                                                   const engine::Vector3& dir, float angle, float radius,
                                                   int layerMask);

    /// Sweeps the body along `distance` (its direction, its length).
    static bool sweepTest(engine::RigidBody* self, const engine::Vector3& distance,
                          engine::RaycastHit& hitInfo);
    /// Every hit of a sweep along `direction` over `distance` that ends where the body is: the body is
    /// moved back for it and put back after.
    static std::vector<engine::RaycastHit> sweepTestAll(engine::RigidBody* self,
                                                        const engine::Vector3& direction, float distance);

    /// Where the ray crosses the plane in front of its origin; false and (0, 0, 0) when it does not.
    static bool raycast(const engine::Plane& p, const engine::Ray& r, engine::Vector3& point);
    /// The same for the ray from `begin` towards `end`, of any length.
    static bool raycast(const engine::Plane& p, const engine::Vector3& begin, const engine::Vector3& end,
                        engine::Vector3& point);

    // --- debug lines ---

    static void debugDrawRay(const engine::Vector3& begin, const engine::Vector3& end,
                             const engine::Color& color);
    static void debugDrawRay(const engine::Vector3& begin, const engine::Vector3& end,
                             const engine::Color& color, float duration_);
    /// One metre along the ray.
    static void debugDraw(const engine::Ray& ray, const engine::Color& color);
    static void debugDraw(const engine::Ray& ray, const engine::Color& color, float duration_);
    static void debugDrawPoint(const engine::Vector3& point, const engine::Vector3& normal,
                               const engine::Color& color)
    {
    }

    /// The query, then its segment in white when it hit nothing, yellow when it hit.
    static bool raycastAndDraw(const engine::Vector3& begin, const engine::Vector3& end,
                               engine::RaycastHit& hitInfo, int layerMask);
    static bool sphereCastAndDraw(const engine::Vector3& begin, const engine::Vector3& end, float radius,
                                  engine::RaycastHit& hitInfo, int layerMask);
    static bool raycastAndDraw(const engine::Ray& ray, engine::RaycastHit& hitInfo, float maxDistance,
                               int layerMask);
    /// The query, then one line for each rule that holds: black for more than 3 hits, blue for more
    /// than 2, red for more than 1, yellow for exactly 1, white for none.
    static std::vector<engine::RaycastHit> raycastAllAndDraw(const engine::Vector3& begin,
                                                             const engine::Vector3& end, int layerMask);
    static std::vector<engine::RaycastHit> sphereCastAllAndDraw(const engine::Vector3& begin,
                                                                const engine::Vector3& end, float radius,
                                                                int layerMask);
    /// Not drawn yet: logs "todo... draw debugger line!", then answers as `overlapCone`.
    static Sequence<engine::Collider*> overlapConeAndDraw(const engine::Vector3& position,
                                                          const engine::Vector3& dir, float angle,
                                                          float radius, int layerMask);

private:
    static void drawCount(const engine::Vector3& begin, const engine::Vector3& end,
                          const std::vector<engine::RaycastHit>& hits);
};

} // namespace Quel
