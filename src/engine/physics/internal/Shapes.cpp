// Colliders' shapes: built from their sizes and their object's scale, baked in.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

/// Bullet keeps a skin of this many metres around hulls; ours is thin so hulls stay near their size.
constexpr float kHullMargin = 0.01f;
/// The smallest size a shape axis may have, metres.
constexpr float kMinExtent = 1e-4f;

float maxComponent(const Vector3& v)
{
    return std::max(v.x, std::max(v.y, v.z));
}

// Negative scales from mirrored objects become positive, so (-2, 1, 1) gives (2, 1, 1). The sizes,
// radii and maxima worked out from the result rely on no axis being below zero.
Vector3 absScale(const Vector3& s)
{
    return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

// The scaled vertices of a mesh, and whether its triangles are sound.
bool meshPoints(const MeshCollider& m, const Vector3& scale, std::vector<btVector3>& points)
{
    // The points are filled before the triangles are checked, so a caller that wants just a hull
    // can use them even when the result is false.
    points.clear();
    for (const Vector3& v : m.vertices()) {
        points.push_back(toBt(v * scale));
    }
    const auto& t = m.triangles();
    if (t.size() % 3 != 0) {
        Log::error("mesh triangle list is not a multiple of 3  count=" + std::to_string(t.size()), &m);
        return false;
    }
    // Bullet reads the index array as it stands, so an index below zero or past the last vertex
    // has to be caught here.
    for (int i : t) {
        if (i < 0 || i >= static_cast<int>(points.size())) {
            Log::error("mesh triangle index outside its vertices  index=" + std::to_string(i), &m);
            return false;
        }
    }
    return true;
}

// A NaN or infinity fails, and so does a length over kMaxDistance on either side of zero. Negative
// sizes pass; buildShape raises them to kMinExtent.
bool sane(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) <= RigidBody::kMaxDistance &&
           std::fabs(v.y) <= RigidBody::kMaxDistance && std::fabs(v.z) <= RigidBody::kMaxDistance;
}

bool saneMaterial(const PhysicMaterial& m)
{
    return std::isfinite(m.friction) && m.friction >= 0.0f && m.friction <= RigidBody::kMaxAmount &&
           std::isfinite(m.bounciness) && m.bounciness >= 0.0f && m.bounciness <= 1.0f;
}

} // namespace

// Puts values the solver could not use back to good ones, in the component itself, so scripts read
// what is really in force. The material goes back to the one last accepted, the size and centre to
// those of the last built shape, or to the class defaults if none was built yet.
void Simulation::refuseBadValues(ColliderRecord& r)
{
    Collider& c = *r.collider;
    if (!saneMaterial(c.material)) {
        Log::error("collider material refused: friction must be finite and at least 0, bounciness within 0..1",
                   &c);
        c.material = saneMaterial(r.settings.material) ? r.settings.material : PhysicMaterial{};
    }
    // Taken after the material is repaired, so the next sync finds no difference and the error is
    // not logged again.
    r.settings = c;
    // The stored scale is enough, as only the centre and size are judged here.
    ShapeKey k = currentKey(r, false);
    if (sane(k.center) && sane(k.size)) {
        return;
    }
    Log::error("collider size or centre refused: not finite or beyond " + std::to_string(RigidBody::kMaxDistance),
               &c);
    ShapeKey good = k;
    if (r.shapeBuilt) {
        good = r.key;
    } else {
        // The class's own defaults.
        switch (r.type) {
        case ShapeClass::Box: {
            BoxCollider fresh;
            good.center = fresh.center;
            good.size = fresh.size;
            break;
        }
        case ShapeClass::Sphere: {
            SphereCollider fresh;
            good.center = fresh.center;
            good.size = Vector3(fresh.radius, 0.0f, 0.0f);
            break;
        }
        case ShapeClass::Capsule: {
            CapsuleCollider fresh;
            good.center = fresh.center;
            good.size = Vector3(fresh.radius, fresh.height, static_cast<float>(fresh.direction));
            break;
        }
        // A mesh's key keeps the zero centre and size it starts with, so a mesh has already
        // returned above.
        case ShapeClass::Mesh:
            break;
        }
    }
    switch (r.type) {
    case ShapeClass::Box: {
        auto& b = static_cast<BoxCollider&>(c);
        b.center = good.center;
        b.size = good.size;
        break;
    }
    case ShapeClass::Sphere: {
        auto& s = static_cast<SphereCollider&>(c);
        s.center = good.center;
        s.radius = good.size.x;
        break;
    }
    case ShapeClass::Capsule: {
        // The direction needs no repair: currentKey clamps it to 0..2, so it can never be the
        // value that was refused.
        auto& s = static_cast<CapsuleCollider&>(c);
        s.center = good.center;
        s.radius = good.size.x;
        s.height = good.size.y;
        break;
    }
    case ShapeClass::Mesh:
        break;
    }
}

// Box is the answer for whatever matches none of the tests. A new collider class needs its own
// test here, or the casts chosen by this type would treat it as a BoxCollider.
ShapeClass Simulation::shapeClassOf(const Collider& c)
{
    if (dynamic_cast<const SphereCollider*>(&c)) {
        return ShapeClass::Sphere;
    }
    if (dynamic_cast<const CapsuleCollider*>(&c)) {
        return ShapeClass::Capsule;
    }
    if (dynamic_cast<const MeshCollider*>(&c)) {
        return ShapeClass::Mesh;
    }
    return ShapeClass::Box;
}

// Gathers the values that decide a shape, so that comparing the result with r.key tells whether
// the shape is out of date. With freshScale false the scale of the last build is reused and the
// transform is not read.
ShapeKey Simulation::currentKey(const ColliderRecord& r, bool freshScale) const
{
    ShapeKey k;
    k.scale = freshScale ? absScale(r.collider->transform().lossyScale()) : r.key.scale;
    switch (r.type) {
    case ShapeClass::Box: {
        auto& c = static_cast<const BoxCollider&>(*r.collider);
        k.kind = ShapeKind::Box;
        k.center = c.center;
        k.size = c.size;
        break;
    }
    case ShapeClass::Sphere: {
        auto& c = static_cast<const SphereCollider&>(*r.collider);
        k.kind = ShapeKind::Sphere;
        k.center = c.center;
        k.size = Vector3(c.radius, 0.0f, 0.0f);
        break;
    }
    case ShapeClass::Capsule: {
        auto& c = static_cast<const CapsuleCollider&>(*r.collider);
        k.kind = ShapeKind::Capsule;
        k.center = c.center;
        // buildShape uses the direction as an axis index into the scale, so it must stay within
        // 0..2; a direction of 5 counts as 2.
        k.size = Vector3(c.radius, c.height, static_cast<float>(std::clamp(c.direction, 0, 2)));
        break;
    }
    case ShapeClass::Mesh: {
        auto& c = static_cast<const MeshCollider&>(*r.collider);
        k.kind = c.convex ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh;
        // The version number stands in for the arrays, which saves comparing all vertices and
        // triangles at each sync.
        k.meshVersion = c.meshVersion();
        break;
    }
    }
    return k;
}

// Makes the collider's Bullet shape with the scale already multiplied in, and works out its
// volume. The key is stored with it, so later comparisons are against what was really built. The
// shape sits at its own origin; the centre is added by the frames in buildEntry.
void Simulation::buildShape(ColliderRecord& r, bool asHull)
{
    ShapeKey k = currentKey(r);
    const Vector3 s = k.scale;
    r.key = k;
    r.asHull = asHull && k.kind == ShapeKind::TriangleMesh;
    r.concave = false;
    r.hullPlanes.clear();
    r.mesh.reset();
    std::unique_ptr<btCollisionShape> shape;
    switch (k.kind) {
    case ShapeKind::Box: {
        // Bullet takes half sizes. Size (2, 4, 6) at scale (1, 0.5, 1) gives half (1, 1, 3) and a
        // volume of 8 * 1 * 1 * 3 = 24. The minimum keeps flat or negative sizes from giving an
        // empty box.
        Vector3 half = glm::max(k.size * 0.5f * s, Vector3(kMinExtent));
        shape = std::make_unique<btBoxShape>(toBt(half));
        r.volume = 8.0f * half.x * half.y * half.z;
        break;
    }
    case ShapeKind::Sphere: {
        // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 3, 2)
        // becomes 1.5.
        float radius = std::max(k.size.x * maxComponent(s), kMinExtent);
        shape = std::make_unique<btSphereShape>(radius);
        r.volume = 4.0f / 3.0f * math::kPi * radius * radius * radius;
        break;
    }
    case ShapeKind::Capsule: {
        int axis = static_cast<int>(k.size.z);
        // The radius follows the larger scale of the two axes across the capsule, and the height
        // follows the scale along it. The height includes both caps, while Bullet wants the part
        // between them. Along y, radius 0.5 and height 2 at scale (1, 3, 2) give radius 1 and a
        // cylinder of 6 - 2 = 4. A height below twice the radius leaves a sphere.
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float radius = std::max(k.size.x * across, kMinExtent);
        float cylinder = std::max(k.size.y * s[axis] - 2.0f * radius, 0.0f);
        if (axis == 0) {
            shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        } else if (axis == 2) {
            shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        } else {
            shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        r.volume = math::kPi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
        break;
    }
    case ShapeKind::ConvexMesh:
    case ShapeKind::TriangleMesh: {
        auto& m = static_cast<const MeshCollider&>(*r.collider);
        std::vector<btVector3> points;
        bool sound = meshPoints(m, s, points);
        if (k.kind == ShapeKind::ConvexMesh || r.asHull) {
            // A hull needs only the points, so bad triangles do not stop it; no points at all give
            // an empty shape.
            if (points.empty()) {
                shape = std::make_unique<btEmptyShape>();
                r.volume = 0.0f;
                break;
            }
            auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()),
                                                            static_cast<int>(sizeof(btVector3)));
            // Reduces the points to those on the hull first, so the faces worked out next come
            // from the reduced set.
            hull->optimizeConvexHull();
            hull->initializePolyhedralFeatures();
            hull->setMargin(kHullMargin);
            // The face planes are kept in the collider's own frame for containsPoint, which tests
            // a point against each of them.
            if (const btConvexPolyhedron* faces = hull->getConvexPolyhedron()) {
                for (int i = 0; i < faces->m_faces.size(); ++i) {
                    const btScalar* q = faces->m_faces[i].m_plane;
                    btVector3 plane(q[0], q[1], q[2]);
                    plane.setW(q[3]);
                    r.hullPlanes.push_back(plane);
                }
            }
            btVector3 lo, hi;
            hull->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 size = hi - lo;
            // The bounding box's volume stands for the hull's. It is too large, but it only weighs
            // the collider against the others of a compound.
            r.volume = size.x() * size.y() * size.z();
            shape = std::move(hull);
            break;
        }
        if (!sound || m.triangles().empty()) {
            shape = std::make_unique<btEmptyShape>();
            r.volume = 0.0f;
            break;
        }
        r.mesh = std::make_unique<MeshData>();
        // Bullet keeps pointers into these vectors, so they are moved into the record before their
        // addresses are taken, and must not be resized while the shape lives. The checks above
        // ensure that there is at least one vertex and that the index count divides by 3.
        r.mesh->vertices = std::move(points);
        r.mesh->indices = m.triangles();
        r.mesh->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(r.mesh->indices.size() / 3), r.mesh->indices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(r.mesh->vertices.size()),
            static_cast<btScalar*>(r.mesh->vertices[0]), static_cast<int>(sizeof(btVector3)));
        shape = std::make_unique<btBvhTriangleMeshShape>(r.mesh->array.get(), true);
        r.concave = true;
        // An open surface encloses nothing, so it takes no share of a compound's mass.
        r.volume = 0.0f;
        break;
    }
    }
    // Leads from a Bullet shape back to its record.
    shape->setUserPointer(&r);
    r.shape = std::move(shape);
    r.shapeBuilt = true;
}

btTransform Simulation::colliderWorld(const ColliderRecord& r) const
{
    // The scale is baked into the shape, so this is a plain rotation and offset. Without an entry
    // there is no object to ask, and the result is the identity.
    return r.entry ? r.entry->object->getWorldTransform() * r.inEntry : btTransform::getIdentity();
}

ColliderRecord* Simulation::shapedRecord(const Collider& c)
{
    if (!c.record_) {
        return nullptr;
    }
    // Syncing can rebuild the structure and change the entry, so the entry is looked at only
    // afterwards.
    syncForQuery();
    return c.record_->entry ? c.record_ : nullptr;
}

// Moves the point into the collider's frame and tests it there by shape. The comparisons are
// strict, so a point exactly on the surface is outside.
bool Simulation::containsPoint(const ColliderRecord& r, const btVector3& worldPoint) const
{
    if (!r.entry || r.concave) {
        return false;
    }
    btVector3 p = colliderWorld(r).invXform(worldPoint);
    switch (r.shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        btVector3 half = static_cast<const btBoxShape&>(*r.shape).getHalfExtentsWithMargin();
        return btFabs(p.x()) < half.x() && btFabs(p.y()) < half.y() && btFabs(p.z()) < half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        float radius = static_cast<const btSphereShape&>(*r.shape).getRadius();
        return p.length2() < radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto& capsule = static_cast<const btCapsuleShape&>(*r.shape);
        int axis = capsule.getUpAxis();
        float half = capsule.getHalfHeight();
        btVector3 onAxis(0, 0, 0);
        // The nearest point of the axis segment decides. With half height 1 and radius 0.5, the
        // point (0, 1.3, 0) is clamped to (0, 1, 0), 0.3 away, and is inside.
        onAxis[axis] = btClamped(p[axis], -half, half);
        float radius = capsule.getRadius();
        return (p - onAxis).length2() < radius * radius;
    }
    default:
        // An empty shape ends up here too, and contains nothing.
        if (r.hullPlanes.empty()) {
            return false;
        }
        for (const btVector3& plane : r.hullPlanes) {
            if (plane.dot(p) + plane.w() >= 0.0f) {
                return false;
            }
        }
        return true;
    }
}

// Runs Bullet's closest-point search between a sphere of radius zero at the point and the
// collider. The point itself comes back when it is inside or touching, when the search finds
// nothing, and for shapes that are not convex.
Vector3 Simulation::closestPoint(const ColliderRecord& r, const Vector3& point) const
{
    if (!r.entry || r.concave || !r.shape->isConvex()) {
        return point;
    }
    btSphereShape dot(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&dot, static_cast<const btConvexShape*>(r.shape.get()), &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), toBt(point));
    input.m_transformB = colliderWorld(r);
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    if (!out.m_hasResult || out.m_distance <= 0.0f) {
        return point;
    }
    // The collider is the second shape of the pair, and Bullet reports the point on that one.
    return fromBt(out.m_pointInWorld);
}

} // namespace engine::physics
