/*
 * Wraps the engine's physics queries so that callers give the two ends of a segment instead of a
 * direction and a length. The plain casts forward to the engine, while the static-only casts
 * gather the hits along the segment and pick the nearest one without a body. The overlap filters
 * share one lazy sequence builder and differ only in their predicate. The segment-drawing variants
 * run the matching query first, since its result picks the colours, and then hand that result
 * back. The only state kept between calls is the public default line duration.
 */
#include "foundation/helpers/PhysicsEx.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/DebugDraw.h"

#include <limits>

namespace Quel {

namespace {

// Serves both as the starting minimum, which a real hit distance undercuts, and as the mark that
// no hit qualified.
constexpr float kNoHit = std::numeric_limits<float>::max();

// The nearest hit whose collider has no body.
bool nearestStatic(const std::vector<engine::RaycastHit>& hits, engine::RaycastHit& hitInfo)
{
    hitInfo = engine::RaycastHit{};
    float best = kNoHit;
    for (const engine::RaycastHit& hit : hits) {
        engine::Collider* collider = hit.collider.get();
        // Hits whose collider reference yields null are dropped along with those that belong to a
        // body.
        if (!collider || collider->attachedRigidbody()) {
            continue;
        }
        // The hits need no sorting. With distances 7, 4 and 4 the second replaces the first, and
        // the third, not being smaller, leaves it in place.
        if (hit.distance < best) {
            best = hit.distance;
            hitInfo = hit;
        }
    }
    return best != kNoHit;
}

// Captures copies of the arguments, so the sequence may outlive the references passed in. Each
// enumeration makes a new cursor with its own list, index and flag, so two enumerations of one
// sequence do not disturb each other.
template <class Keep>
Sequence<engine::Collider*> overlapping(const engine::Vector3& position, float radius, int layerMask,
                                        Keep keep)
{
    return Sequence<engine::Collider*>([=] {
        return Sequence<engine::Collider*>::Cursor(
            [=, found = std::vector<engine::Ref<engine::Collider>>(), i = std::size_t{0},
             queried = false]() mutable -> std::optional<engine::Collider*> {
                // A separate flag marks the query as done. Testing for an empty list instead would
                // repeat the query on each request when the sphere touches nothing.
                if (!queried) {
                    for (engine::Collider* c : engine::Physics::overlapSphere(position, radius, layerMask)) {
                        found.emplace_back(c);
                    }
                    queried = true;
                }
                while (i < found.size()) {
                    // The caller can run any code between two elements, so the reference is
                    // resolved only now and skipped when it gives null. The index moves on before
                    // the test, so a rejected collider is not looked at twice.
                    engine::Collider* c = found[i++].get();
                    if (c && keep(*c)) {
                        return c;
                    }
                }
                return std::nullopt;
            });
    });
}

} // namespace

bool PhysicsEx::raycast(const engine::Vector3& begin, const engine::Vector3& end, engine::RaycastHit& hitInfo,
                        int layerMask)
{
    // The segment's length is passed as the maximum distance, which keeps out hits beyond the end:
    // from (0, 0, 0) to (0, 0, 5) the limit is 5.
    return engine::Physics::raycast(begin, end - begin, hitInfo, engine::math::distance(begin, end),
                                    layerMask);
}

std::vector<engine::RaycastHit> PhysicsEx::raycastAll(const engine::Vector3& begin,
                                                      const engine::Vector3& end, int layerMask)
{
    return engine::Physics::raycastAll(begin, end - begin, engine::math::distance(begin, end), layerMask);
}

bool PhysicsEx::sphereCast(const engine::Vector3& begin, const engine::Vector3& end, float radius,
                           engine::RaycastHit& hitInfo, int layerMask)
{
    // The distance is the travel of the sphere's centre, so its surface can touch things up to the
    // radius past the end.
    return engine::Physics::sphereCast(begin, radius, end - begin, hitInfo,
                                       engine::math::distance(begin, end), layerMask);
}

std::vector<engine::RaycastHit> PhysicsEx::sphereCastAll(const engine::Vector3& begin,
                                                         const engine::Vector3& end, float radius,
                                                         int layerMask)
{
    return engine::Physics::sphereCastAll(begin, radius, end - begin, engine::math::distance(begin, end),
                                          layerMask);
}

bool PhysicsEx::raycastExcludeRigidbody(const engine::Vector3& begin, const engine::Vector3& end,
                                        engine::RaycastHit& hitInfo, int layerMask)
{
    // Needs all hits, because the single nearest one may have a body and hide static geometry
    // behind it. With a crate that has a body at distance 2 and a bare wall at 5, the wall is
    // returned.
    return nearestStatic(raycastAll(begin, end, layerMask), hitInfo);
}

bool PhysicsEx::sphereCastExcludeRigidbody(const engine::Vector3& begin, const engine::Vector3& end,
                                           float radius, engine::RaycastHit& hitInfo, int layerMask)
{
    return nearestStatic(sphereCastAll(begin, end, radius, layerMask), hitInfo);
}

Sequence<engine::Collider*> PhysicsEx::overlapSphereExcludeRigidbody(const engine::Vector3& position,
                                                                     float radius, int layerMask)
{
    // Asks the collider's own object for a body, whereas the static-only casts ask for the
    // attached one.
    return overlapping(position, radius, layerMask,
                       [](engine::Collider& c) { return c.getComponent<engine::RigidBody>() == nullptr; });
}

Sequence<engine::Collider*> PhysicsEx::overlapCone(const engine::Vector3& position,
                                                   const engine::Vector3& dir, float angle, float radius,
                                                   int layerMask)
{
    return overlapping(position, radius, layerMask, [=](engine::Collider& c) {
        // The opening angle is halved because the angle is measured from the axis: 60 accepts up
        // to 30 on either side, the limit included. The object's position decides, so a collider
        // that merely reaches into the cone is left out.
        return engine::math::angle(dir, c.transform().position() - position) <= angle * 0.5f;
    });
}

bool PhysicsEx::sweepTest(engine::RigidBody* self, const engine::Vector3& distance,
                          engine::RaycastHit& hitInfo)
{
    // Without a body this is false and the hit is left untouched. A distance of (0, 3, 4) sweeps 5
    // units.
    return self && self->sweepTest(distance, hitInfo, engine::math::length(distance));
}

std::vector<engine::RaycastHit> PhysicsEx::sweepTestAll(engine::RigidBody* self,
                                                        const engine::Vector3& direction, float distance)
{
    if (!self) {
        return {};
    }
    const engine::Vector3 at = self->position();
    // The direction must have length 1 for the offset to match the sweep. With the body at x = 10,
    // direction (1, 0, 0) and distance 4, the sweep starts at x = 6 and ends at 10.
    self->setPosition(at - direction * distance);
    std::vector<engine::RaycastHit> hits = self->sweepTestAll(direction, distance);
    // Puts back the saved position instead of adding the offset again, which could leave a
    // rounding error.
    self->setPosition(at);
    return hits;
}

bool PhysicsEx::raycast(const engine::Plane& p, const engine::Ray& r, engine::Vector3& point)
{
    if (std::optional<float> d = p.raycast(r)) {
        point = r.getPoint(*d);
        return true;
    }
    point = engine::Vector3(0.0f);
    return false;
}

bool PhysicsEx::raycast(const engine::Plane& p, const engine::Vector3& begin, const engine::Vector3& end,
                        engine::Vector3& point)
{
    // The ray drops the segment's length, so a plane beyond the end still counts as crossed.
    return raycast(p, engine::Ray(begin, end - begin), point);
}

void PhysicsEx::debugDrawRay(const engine::Vector3& begin, const engine::Vector3& end,
                             const engine::Color& color)
{
    // The default is read at each call, so a changed duration applies to lines drawn afterwards.
    debugDrawRay(begin, end, color, duration);
}

void PhysicsEx::debugDrawRay(const engine::Vector3& begin, const engine::Vector3& end,
                             const engine::Color& color, float duration_)
{
    engine::DebugDraw::line(begin, end, color, duration_);
}

void PhysicsEx::debugDraw(const engine::Ray& ray, const engine::Color& color)
{
    debugDraw(ray, color, duration);
}

void PhysicsEx::debugDraw(const engine::Ray& ray, const engine::Color& color, float duration_)
{
    debugDrawRay(ray.origin, ray.origin + ray.direction(), color, duration_);
}

bool PhysicsEx::raycastAndDraw(const engine::Vector3& begin, const engine::Vector3& end,
                               engine::RaycastHit& hitInfo, int layerMask)
{
    const bool hit = raycast(begin, end, hitInfo, layerMask);
    debugDrawRay(begin, end, hit ? engine::Color::yellow : engine::Color::white);
    if (hit) {
        debugDrawPoint(hitInfo.point, hitInfo.normal, engine::Color::yellow);
    }
    return hit;
}

bool PhysicsEx::sphereCastAndDraw(const engine::Vector3& begin, const engine::Vector3& end, float radius,
                                  engine::RaycastHit& hitInfo, int layerMask)
{
    const bool hit = sphereCast(begin, end, radius, hitInfo, layerMask);
    debugDrawRay(begin, end, hit ? engine::Color::yellow : engine::Color::white);
    if (hit) {
        debugDrawPoint(hitInfo.point, hitInfo.normal, engine::Color::yellow);
    }
    return hit;
}

bool PhysicsEx::raycastAndDraw(const engine::Ray& ray, engine::RaycastHit& hitInfo, float maxDistance,
                               int layerMask)
{
    const bool hit = engine::Physics::raycast(ray.origin, ray.direction(), hitInfo, maxDistance, layerMask);
    // The line spans the whole maximum distance even when the hit lies nearer.
    debugDrawRay(ray.origin, ray.origin + ray.direction() * maxDistance,
                 hit ? engine::Color::yellow : engine::Color::white);
    if (hit) {
        debugDrawPoint(hitInfo.point, hitInfo.normal, engine::Color::yellow);
    }
    return hit;
}

void PhysicsEx::drawCount(const engine::Vector3& begin, const engine::Vector3& end,
                          const std::vector<engine::RaycastHit>& hits)
{
    const std::size_t n = hits.size();
    // The tests are deliberately not exclusive: 4 hits draw black, blue and red over the same
    // segment, 3 draw blue and red, and 2 draw red alone.
    if (n > 3) {
        debugDrawRay(begin, end, engine::Color::black);
    }
    if (n > 2) {
        debugDrawRay(begin, end, engine::Color::blue);
    }
    if (n > 1) {
        debugDrawRay(begin, end, engine::Color::red);
    }
    if (n == 1) {
        debugDrawRay(begin, end, engine::Color::yellow);
    }
    if (n == 0) {
        debugDrawRay(begin, end, engine::Color::white);
    }
    for (const engine::RaycastHit& hit : hits) {
        debugDrawPoint(hit.point, hit.normal, engine::Color::yellow);
    }
}

std::vector<engine::RaycastHit> PhysicsEx::raycastAllAndDraw(const engine::Vector3& begin,
                                                             const engine::Vector3& end, int layerMask)
{
    std::vector<engine::RaycastHit> hits = raycastAll(begin, end, layerMask);
    drawCount(begin, end, hits);
    return hits;
}

std::vector<engine::RaycastHit> PhysicsEx::sphereCastAllAndDraw(const engine::Vector3& begin,
                                                                const engine::Vector3& end, float radius,
                                                                int layerMask)
{
    std::vector<engine::RaycastHit> hits = sphereCastAll(begin, end, radius, layerMask);
    drawCount(begin, end, hits);
    return hits;
}

Sequence<engine::Collider*> PhysicsEx::overlapConeAndDraw(const engine::Vector3& position,
                                                          const engine::Vector3& dir, float angle,
                                                          float radius, int layerMask)
{
    // Logged at the call itself, while the overlap query waits until the returned sequence is
    // enumerated.
    engine::Log::error("todo... draw debugger line!");
    return overlapCone(position, dir, angle, radius, layerMask);
}

} // namespace Quel
