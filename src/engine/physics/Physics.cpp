/*
 * Answers scene queries by calling the simulation of the current world. Casts describe their shape
 * in a CastShape, while overlap tests build a Bullet shape on the stack for the length of the
 * call. The first-hit casts share one hit list per thread and copy its front entry out; the All
 * forms fill and return a list of their own. Gravity is passed straight on to the current
 * PhysicsWorld.
 */
#include "engine/physics/Physics.h"

#include "engine/core/MathQuaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

#include <algorithm>

namespace engine {
namespace {

using physics::Simulation;

// Looked up anew at each query, so a query goes to whichever world is current at the call. Don't
// store the reference: the current world can change.
Simulation& simulation()
{
    return physics::WorldAccess::of(PhysicsWorld::current());
}

/// The hit list of a single-hit query: kept between queries so that a cast allocates nothing.
std::vector<RaycastHit>& singleHits()
{
    // One list per thread keeps casts on different threads from writing over each other. The
    // reference handed out is reused by the thread's next single-hit cast, so copy what you need
    // before then, as first() does.
    thread_local std::vector<RaycastHit> hits;
    return hits;
}

// Turns the list into the single-hit answer. On a miss `hit` is set to a default RaycastHit, so
// nothing from an earlier query stays in the caller's variable.
bool first(std::vector<RaycastHit>& hits, RaycastHit& hit)
{
    hit = hits.empty() ? RaycastHit{} : hits.front();
    return !hits.empty();
}

Simulation::CastShape sphereShape(float radius)
{
    Simulation::CastShape s;
    s.kind = Simulation::Cast::Sphere;
    s.radius = radius;
    return s;
}

// Stores the end points relative to their midpoint, so the cast's origin must be that same
// midpoint. For p1 (0, 1, 0) and p2 (0, 3, 0) the midpoint is (0, 2, 0) and the stored ends are
// (0, -1, 0) and (0, 1, 0).
Simulation::CastShape capsuleShape(const Vector3& p1, const Vector3& p2, float radius)
{
    Simulation::CastShape s;
    s.kind = Simulation::Cast::Capsule;
    s.radius = radius;
    Vector3 mid = (p1 + p2) * 0.5f;
    s.point1 = p1 - mid;
    s.point2 = p2 - mid;
    return s;
}

} // namespace

bool Physics::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers)
{
    std::vector<RaycastHit>& hits = singleHits();
    // The empty braces pass a default CastShape, which serves as the ray. The `true` asks for the
    // first hit only; the All forms pass false.
    simulation().cast({}, origin, direction, maxDistance, layerMask, triggers, true, hits);
    return first(hits, hit);
}

std::vector<RaycastHit> Physics::raycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, QueryTriggers triggers)
{
    std::vector<RaycastHit> hits;
    simulation().cast({}, origin, direction, maxDistance, layerMask, triggers, false, hits);
    return hits;
}

bool Physics::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggers triggers)
{
    std::vector<RaycastHit>& hits = singleHits();
    simulation().cast(sphereShape(radius), origin, direction, maxDistance, layerMask, triggers, true, hits);
    return first(hits, hit);
}

std::vector<RaycastHit> Physics::sphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggers triggers)
{
    std::vector<RaycastHit> hits;
    simulation().cast(sphereShape(radius), origin, direction, maxDistance, layerMask, triggers, false, hits);
    return hits;
}

bool Physics::capsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                          QueryTriggers triggers)
{
    std::vector<RaycastHit>& hits = singleHits();
    // Must be the midpoint that capsuleShape subtracted; any other origin would shift the whole
    // sweep.
    simulation().cast(capsuleShape(point1, point2, radius), (point1 + point2) * 0.5f, direction, maxDistance,
                      layerMask, triggers, true, hits);
    return first(hits, hit);
}

std::vector<RaycastHit> Physics::capsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance, int layerMask,
                                                QueryTriggers triggers)
{
    std::vector<RaycastHit> hits;
    simulation().cast(capsuleShape(point1, point2, radius), (point1 + point2) * 0.5f, direction, maxDistance,
                      layerMask, triggers, false, hits);
    return hits;
}

std::vector<Collider*> Physics::overlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggers triggers)
{
    // A negative radius is raised to 0.
    btSphereShape shape(std::max(radius, 0.0f));
    std::vector<Collider*> out;
    simulation().overlap(shape, btTransform(btQuaternion::getIdentity(), physics::toBt(center)), layerMask,
                         triggers, out);
    return out;
}

std::vector<Collider*> Physics::overlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& rotation, int layerMask, QueryTriggers triggers)
{
    // btBoxShape takes half extents, as the parameter does: (1, 2, 3) gives a box of 2 by 4 by 6.
    // Negative components are raised to 0, each on its own.
    btBoxShape shape(physics::toBt(glm::max(halfExtents, Vector3(0.0f))));
    std::vector<Collider*> out;
    // Normalised here, so the caller's quaternion need not have unit length.
    simulation().overlap(shape, physics::toBt(center, glm::normalize(rotation)), layerMask, triggers, out);
    return out;
}

std::vector<Collider*> Physics::overlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                               int layerMask, QueryTriggers triggers)
{
    // Bullet's capsule height is the distance between the end balls' centres, not the overall
    // length. Ends 2 apart with radius 0.5 give height 2 and a capsule 3 long.
    btCapsuleShape shape(std::max(radius, 0.0f), math::length(point2 - point1));
    // btCapsuleShape stands along its local Y axis; this turns it onto the line between the
    // points.
    Quaternion q = math::fromToRotation(math::kUp, point2 - point1);
    std::vector<Collider*> out;
    simulation().overlap(shape, physics::toBt((point1 + point2) * 0.5f, q), layerMask, triggers, out);
    return out;
}

bool Physics::checkSphere(const Vector3& center, float radius, int layerMask, QueryTriggers triggers)
{
    // The mask has to be passed on explicitly, since the defaults differ: kDefaultQuery here, kAll
    // in overlapSphere.
    return !overlapSphere(center, radius, layerMask, triggers).empty();
}

Vector3 Physics::gravity()
{
    return PhysicsWorld::current().gravity();
}

void Physics::setGravity(const Vector3& g)
{
    PhysicsWorld::current().setGravity(g);
}

} // namespace engine
