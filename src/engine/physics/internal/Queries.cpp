// Casts, overlaps and sweeps, with the semantics set out in Physics.h.

#include "engine/core/MathQuaternion.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Callbacks.h"
#include "engine/physics/internal/Simulation.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

// Answers ray casts, shape casts, overlap tests and body sweeps against the Bullet world. Each
// query clears the caller's output, syncs the simulation and collects raw hits as candidates
// through Bullet callbacks, which share one filter. Whole entries are filtered in the broadphase;
// the layer is tested once the collider struck is known. Shape casts and sweeps run an overlap
// test at the start pose plus a sweep along the path. The list is then settled to one candidate
// per collider and turned into results, so collection must be complete before settling.
struct Candidate {
    ColliderRecord* record = nullptr;
    float distance = 0.0f;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    bool overlap = false; ///< touching at the start
    uint32_t seq = 0;     ///< order of arrival: keeps sorting stable without a temporary buffer
};

/// The candidates of the query under way. Queries do not nest (the callbacks run no game code), so
/// one list a thread, kept between queries, spares every cast its allocations.
std::vector<Candidate>& candidates()
{
    // The caller works on this very list, not a copy: a second call on the same thread empties it,
    // so fetch it once per query and keep the reference.
    thread_local std::vector<Candidate> list;
    list.clear();
    return list;
}

/// What a query may hit.
struct Filter {
    uint32_t mask = ~0u;
    // Layer 0 is a real layer, so -1 marks "use the mask instead".
    int asLayer = -1; ///< a sweep collides as this layer does (the matrix), not by `mask`
    QueryTriggers triggers = QueryTriggers::Ignore;
    const BodyRecord* exclude = nullptr;

    // Tests only what holds for the whole entry, so it can run before it is known which of the
    // entry's colliders is hit.
    bool entry(const Entry& e) const
    {
        if (e.kind == Entry::Kind::Trigger && triggers == QueryTriggers::Ignore) {
            return false;
        }
        return !exclude || e.body != exclude;
    }
    // The final test for one collider. The layer is read from the collider's own object, since
    // colliders sharing an entry may sit on different layers.
    bool record(const ColliderRecord& r) const
    {
        if (!r.entry || !entry(*r.entry)) {
            return false;
        }
        int layer = r.collider->object().layer();
        if (asLayer >= 0) {
            return Layers::collides(asLayer, layer);
        }
        return (mask & static_cast<uint32_t>(Layers::bit(layer))) != 0;
    }
};

// Stands in for Bullet's own group and mask test in the callbacks below. Layers are left to the
// per-collider test, because a proxy covers an entire entry; objects without an entry are passed
// over.
bool proxyPasses(const Filter& f, const btBroadphaseProxy* proxy)
{
    const Entry* e = entryOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return e && f.entry(*e);
}

struct RayHits : btCollisionWorld::RayResultCallback {
    const Filter& filter;
    std::vector<Candidate>& out;
    btVector3 from;
    btVector3 to;

    RayHits(const Filter& f, std::vector<Candidate>& o, const btVector3& a, const btVector3& b)
        : filter(f), out(o), from(a), to(b)
    {
        // Triangles facing away from the ray give no hit.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const Entry* e = entryOfObject(r.m_collisionObject);
        // Bullet may pass no shape info, in which case index 0 is used to look up the collider.
        ColliderRecord* rec =
            e ? recordOf(*e, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0) : nullptr;
        if (rec && filter.record(*rec)) {
            // Despite its name, the field already holds a world normal when the flag is set;
            // otherwise the object's rotation has to be applied.
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            float length = (to - from).length();
            // The fraction runs from 0 to 1 over the ray: 0.25 of a 20 unit ray gives distance 5.
            out.push_back(Candidate{rec, r.m_hitFraction * length, from.lerp(to, r.m_hitFraction), n.normalized(),
                                    false, static_cast<uint32_t>(out.size())});
        }
        // Nothing here lowers this value from its initial 1, so Bullet does not shorten the ray to
        // the nearest hit and colliders farther on are still reported.
        return m_closestHitFraction; // keep every hit
    }
};

struct SweepHits : btCollisionWorld::ConvexResultCallback {
    const Filter& filter;
    std::vector<Candidate>& out;
    float length;

    SweepHits(const Filter& f, std::vector<Candidate>& o, float l) : filter(f), out(o), length(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const Entry* e = entryOfObject(r.m_hitCollisionObject);
        ColliderRecord* rec =
            e ? recordOf(*e, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0) : nullptr;
        if (rec && filter.record(*rec)) {
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // For sweeps Bullet gives the hit point in world space, whatever the field's name
            // says, so it is stored without a transform.
            out.push_back(Candidate{rec, r.m_hitFraction * length, r.m_hitPointLocal, n.normalized(), false,
                                    static_cast<uint32_t>(out.size())});
        }
        return m_closestHitFraction;
    }
};

struct OverlapHits : btCollisionWorld::ContactResultCallback {
    const Filter& filter;
    std::vector<Candidate>& out;
    const btCollisionObject* query;

    OverlapHits(const Filter& f, std::vector<Candidate>& o, const btCollisionObject* q)
        : filter(f), out(o), query(q)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(filter, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override
    {
        // Contact tests can also report points across a small gap. A positive distance is such a
        // gap; exactly 0 counts as touching.
        if (cp.getDistance() > 0.0f) {
            return 0;
        }
        // The query object may arrive on either side of the pair, so it is recognised by its
        // address.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        ColliderRecord* rec = recordOf(other);
        if (rec && filter.record(*rec)) {
            Candidate c;
            c.record = rec;
            c.overlap = true;
            c.seq = static_cast<uint32_t>(out.size());
            out.push_back(c);
        }
        return 0;
    }
};

// One candidate a collider (touching at the start wins, else the nearest), sorted by distance,
// then creation. Ties fall back on the order of arrival, as a stable sort would keep them.
void settle(std::vector<Candidate>& c)
{
    // Groups candidates by collider with the preferred one first. A collider with hits at 4 and 2
    // and an overlap leads with the overlap; without it, with the hit at 2.
    std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) {
        if (a.record->serial != b.record->serial) {
            return a.record->serial < b.record->serial;
        }
        if (a.overlap != b.overlap) {
            return a.overlap;
        }
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        return a.seq < b.seq;
    });
    // This compares neighbours only and keeps the first of each run, so it depends on the grouping
    // just done.
    c.erase(std::unique(c.begin(), c.end(),
                        [](const Candidate& a, const Candidate& b) { return a.record == b.record; }),
            c.end());
    std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) {
        float da = a.overlap ? 0.0f : a.distance;
        float db = b.overlap ? 0.0f : b.distance;
        if (da != db) {
            return da < db;
        }
        return a.record->serial < b.record->serial;
    });
}

// Appends in the order given, so the list must be settled for the single result to be the nearest.
// An initial overlap has no contact point: its normal faces back along the cast, while point and
// distance keep their defaults.
void emit(const std::vector<Candidate>& c, const Vector3& direction, bool firstOnly,
          std::vector<RaycastHit>& out)
{
    for (const Candidate& k : c) {
        RaycastHit& h = out.emplace_back();
        h.collider = k.record->collider;
        h.rigidbody = k.record->collider->attachedRigidbody();
        if (k.overlap) {
            h.normal = -direction;
        } else {
            h.point = fromBt(k.point);
            h.normal = fromBt(k.normal);
            h.distance = k.distance;
        }
        if (firstOnly) {
            return;
        }
    }
}

float castLength(float maxDistance)
{
    // Zero, negative and NaN distances fail the comparison and become 0; infinity is cut to the
    // maximum.
    return maxDistance > 0.0f ? std::min(maxDistance, Physics::kMaxCastDistance) : 0.0f;
}

void overlapPhase(btCollisionWorld& world, const btCollisionShape& shape, const btTransform& pose,
                  const Filter& f, std::vector<Candidate>& out)
{
    // A temporary object that never joins the world: the contact test needs just its shape and
    // pose. It must outlive the callback, which holds its address.
    btCollisionObject query;
    query.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    query.setWorldTransform(pose);
    OverlapHits hits(f, out, &query);
    world.contactTest(&query, hits);
}

void sweepPhase(btCollisionWorld& world, const btConvexShape& shape, const btTransform& start,
                const btVector3& direction, float length, const Filter& f, std::vector<Candidate>& out)
{
    // With no path to sweep, the overlap phase alone decides the result.
    if (length <= 0.0f) {
        return;
    }
    // Both ends share one rotation, so the shape slides without turning. The direction must be of
    // unit length for the reported distances to be right.
    btTransform end = start;
    end.setOrigin(start.getOrigin() + direction * length);
    SweepHits hits(f, out, length);
    world.convexSweepTest(&shape, start, end, hits, 0.0f);
}

} // namespace

void Simulation::cast(const CastShape& shape, const Vector3& origin, const Vector3& direction,
                      float maxDistance, int layerMask, QueryTriggers triggers, bool firstOnly,
                      std::vector<RaycastHit>& out)
{
    out.clear();
    syncForQuery();
    Filter f;
    f.mask = static_cast<uint32_t>(layerMask);
    f.triggers = triggers;
    Vector3 dir = math::normalizeSafe(direction);
    // A zero direction means zero length: a ray then finds nothing, while a sphere or capsule
    // still reports what it touches at the start.
    float length = dir == Vector3(0.0f) ? 0.0f : castLength(maxDistance);
    std::vector<Candidate>& found = candidates();
    btVector3 from = toBt(origin);
    if (shape.kind == Cast::Ray) {
        if (length <= 0.0f) {
            return;
        }
        RayHits hits(f, found, from, from + toBt(dir) * length);
        world_->rayTest(from, from + toBt(dir) * length, hits);
        // A ray does not hit a collider that its origin lies inside, so those candidates are
        // dropped before settling.
        std::erase_if(found, [&](const Candidate& c) { return containsPoint(*c.record, from); });
    } else {
        btSphereShape sphere(std::max(shape.radius, 0.0f));
        // Bullet's capsule height excludes the round caps: points 2 apart with radius 0.5 make a
        // capsule 3 long overall.
        btCapsuleShape capsule(std::max(shape.radius, 0.0f), math::length(shape.point2 - shape.point1));
        btConvexShape* s = &sphere;
        btTransform start(btQuaternion::getIdentity(), from);
        if (shape.kind == Cast::Capsule) {
            s = &capsule;
            // Bullet's capsule stands along its local y, so it is turned onto the line between the
            // points. The points give only length and tilt; the capsule's centre is at the origin
            // passed in.
            start.setRotation(toBt(math::fromToRotation(math::kUp, shape.point2 - shape.point1)));
        }
        overlapPhase(*world_, *s, start, f, found);
        sweepPhase(*world_, *s, start, toBt(dir), length, f, found);
    }
    settle(found);
    emit(found, dir, firstOnly, out);
}

void Simulation::overlap(const btCollisionShape& shape, const btTransform& pose, int layerMask,
                         QueryTriggers triggers, std::vector<Collider*>& out)
{
    out.clear();
    syncForQuery();
    Filter f;
    f.mask = static_cast<uint32_t>(layerMask);
    f.triggers = triggers;
    std::vector<Candidate>& found = candidates();
    overlapPhase(*world_, shape, pose, f, found);
    // Overlaps all count as distance 0, so the colliders come out once each, in order of their
    // serials.
    settle(found);
    for (const Candidate& c : found) {
        out.push_back(c.record->collider);
    }
}

void Simulation::sweep(const RigidBody& body, const Vector3& direction, float maxDistance,
                       QueryTriggers triggers, bool firstOnly, std::vector<RaycastHit>& out)
{
    out.clear();
    syncForQuery();
    Entry* e = entryOf(body);
    if (!e) {
        return;
    }
    Vector3 dir = math::normalizeSafe(direction);
    float length = dir == Vector3(0.0f) ? 0.0f : castLength(maxDistance);
    std::vector<Candidate>& found = candidates();
    // Bullet sweeps convex shapes only, so the body's colliders are swept one by one and concave
    // ones take no part.
    for (ColliderRecord* member : e->colliders) {
        if (member->concave || !member->shape->isConvex()) {
            continue;
        }
        Filter f;
        // Each member collides by its own object's layer, so two colliders of the same body may
        // hit different things.
        f.asLayer = member->collider->object().layer();
        f.triggers = triggers;
        // Keeps the body's other colliders from counting as obstacles.
        f.exclude = e->body;
        btTransform start = colliderWorld(*member);
        overlapPhase(*world_, *member->shape, start, f, found);
        sweepPhase(*world_, static_cast<const btConvexShape&>(*member->shape), start, toBt(dir), length, f,
                   found);
    }
    // Settled once for all members: if two of them reach the same obstacle at 1.2 and 2.0, a
    // single hit at 1.2 remains.
    settle(found);
    emit(found, dir, firstOnly, out);
}

} // namespace engine::physics
