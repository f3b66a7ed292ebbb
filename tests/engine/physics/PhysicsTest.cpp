/*
 * Casts rays, spheres and capsules at a small row of boxes and checks what they hit, in which
 * order and how far away. SetUp builds the row afresh, each test then asks the static Physics
 * calls, and the names helpers turn the answers into lists that are compared in order. Only the
 * gravity test steps the simulation, so the other queries have to see colliders as they were just
 * created, moved, disabled or put on another layer. The last tests use cubes and a broken mesh of
 * their own, set along +z, clear of the row.
 */
#include "PhysicsFixture.h"

#include "engine/core/MathQuaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// A row of three unit boxes along +x at x = 2, 4 and 6, and a trigger at x = 3.
class PhysicsTest : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        a = box("a", {2.0f, 0.0f, 0.0f}, Vector3(1.0f));
        b = box("b", {4.0f, 0.0f, 0.0f}, Vector3(1.0f));
        // The last argument is a mass: it gives c the RigidBody that the next line relies on.
        // Without it a and b stay bodiless.
        c = box("c", {6.0f, 0.0f, 0.0f}, Vector3(1.0f), 1.0f);
        // Keeps c in the row if a test steps the world. The gravity test turns it on again.
        c->getComponent<RigidBody>()->setUseGravity(false);
        // Half a metre wide, it spans x = 2.75 to 3.25 and so fits between a's far face at 2.5 and
        // b's near face at 3.5 without touching either.
        zone = box("zone", {3.0f, 0.0f, 0.0f}, Vector3(0.5f));
        zone->getComponent<BoxCollider>()->isTrigger = true;
    }
    // Keeps the order of the hits, so comparing the result with a list checks the order as well as
    // the set.
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits)
    {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) {
            out.push_back(h.object()->name());
        }
        return out;
    }
    static std::vector<std::string> names(const std::vector<Collider*>& colliders)
    {
        std::vector<std::string> out;
        for (Collider* c : colliders) {
            out.push_back(c->object().name());
        }
        return out;
    }
    Object* a = nullptr;
    Object* b = nullptr;
    Object* c = nullptr;
    Object* zone = nullptr;
};

TEST_F(PhysicsTest, RayHitsTheNearestWithPointNormalDistanceAndBody)
{
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.object(), a);
    // The near face of a is at 2 - 0.5 = 1.5, and its normal points back against the ray.
    EXPECT_TRUE(near3(hit.point, {1.5f, 0.0f, 0.0f}, 1e-4f));
    EXPECT_TRUE(near3(hit.normal, {-1.0f, 0.0f, 0.0f}, 1e-4f));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    // A collider without a body still makes a valid hit; its rigidbody is null. Below, c shows the
    // other case.
    EXPECT_EQ(hit.rigidbody, nullptr);
    auto all = Physics::raycastAll({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}); // any length of direction
    EXPECT_EQ(names(all), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(all[2].rigidbody.get(), c->getComponent<RigidBody>());
}

TEST_F(PhysicsTest, CastsReachExactlyToTheirEnd)
{
    RaycastHit hit;
    // The face at 1.5 is 0.01 beyond the first ray's end and 0.01 within the second's.
    EXPECT_FALSE(Physics::raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 1.49f));
    EXPECT_TRUE(Physics::raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 1.51f));
    // The distance is how far the sphere's centre travels: with radius 0.5 it touches the face at
    // 1.5 after 1.0, not 1.5.
    EXPECT_FALSE(Physics::sphereCast({0.0f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, hit, 0.99f));
    EXPECT_TRUE(Physics::sphereCast({0.0f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, hit, 1.01f));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, RayIgnoresTheColliderItStartsIn)
{
    RaycastHit hit;
    // Starts at the centre of a, so the first thing met is b.
    ASSERT_TRUE(Physics::raycast({2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit));
    EXPECT_EQ(hit.object(), b);
    // The start need not be the centre: (2.1, 0.2, 0) is still inside a, which spans 1.5 to 2.5 in
    // x and -0.5 to 0.5 in y.
    EXPECT_EQ(names(Physics::raycastAll({2.1f, 0.2f, 0.0f}, {1.0f, 0.0f, 0.0f})),
              (std::vector<std::string>{"b", "c"}));
}

TEST_F(PhysicsTest, CastStartingOverlappingReportsDistanceZeroAtTheOrigin)
{
    RaycastHit hit;
    // The sphere already reaches 1.2 + 0.5 = 1.7, which is 0.2 past a's near face. Unlike a ray, a
    // swept shape reports the collider it starts in.
    ASSERT_TRUE(Physics::sphereCast({1.2f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, hit, 10.0f));
    EXPECT_EQ(hit.object(), a);
    EXPECT_EQ(hit.distance, 0.0f);
    // For an overlap at the start the point is a fixed zero, not a place on a, and the normal is
    // the reversed direction. Callers can tell the case by the distance of exactly 0.
    EXPECT_EQ(hit.point, Vector3(0.0f));
    EXPECT_EQ(hit.normal, Vector3(-1.0f, 0.0f, 0.0f));
    auto all = Physics::sphereCastAll({1.2f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, 10.0f);
    EXPECT_EQ(names(all), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(all[0].distance, 0.0f);
    // Colliders further on are still measured normally: b's face at 3.5, less the radius 0.5 and
    // the start 1.2, leaves 1.8.
    EXPECT_NEAR(all[1].distance, 4.0f - 0.5f - 0.5f - 1.2f, 1e-3f);
}

// One row of the table below. In each row either the direction or the maxDistance is zero, so the
// cast covers no ground.
struct ZeroCase {
    // Becomes the end of the test's name, so it must be unique and hold only characters that
    // GoogleTest allows in names.
    const char* name;
    int shape; ///< 0 ray, 1 sphere, 2 capsule
    Vector3 direction;
    float maxDistance;
};

// Joins the row of boxes to the parameter, so each case gets its own SetUp.
class ZeroLength : public PhysicsTest, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(ZeroLength, IsAnOverlapTestOfItsShape)
{
    const ZeroCase& z = GetParam();
    Vector3 at{1.3f, 0.0f, 0.0f}; // 0.2 m outside a
    std::vector<RaycastHit> hits;
    switch (z.shape) {
    case 0:
        // Starts at the centre of a instead of at `at`, because a ray has no width and could not
        // overlap a from outside.
        hits = Physics::raycastAll({2.0f, 0.0f, 0.0f}, z.direction, z.maxDistance);
        EXPECT_TRUE(hits.empty()); // a point inside a collider: a ray ignores it
        return;
    case 1:
        // Radius 0.3 at x = 1.3 reaches 1.6, so it overlaps a by 0.1.
        hits = Physics::sphereCastAll(at, 0.3f, z.direction, z.maxDistance);
        break;
    default:
        // The capsule stands upright with its ends 1 m above and below. It is its straight side
        // that overlaps a, by the same 0.1.
        hits = Physics::capsuleCastAll(at - Vector3(0.0f, 1.0f, 0.0f), at + Vector3(0.0f, 1.0f, 0.0f), 0.3f,
                                       z.direction, z.maxDistance);
        break;
    }
    // Only a may be listed. In the zero direction row maxDistance is 5, which would reach b if the
    // length counted.
    ASSERT_EQ(names(hits), std::vector<std::string>{"a"});
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vector3(0.0f));
    // For direction (0, 0, 1) this is (0, 0, -1). For a zero direction it is the negative of
    // whatever normalizeSafe gives, so the test follows that function's choice.
    EXPECT_EQ(hits[0].normal, -math::normalizeSafe(z.direction));
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroLength,
                         ::testing::Values(ZeroCase{"rayZeroDistance", 0, {1.0f, 0.0f, 0.0f}, 0.0f},
                                           ZeroCase{"rayZeroDirection", 0, {0.0f, 0.0f, 0.0f}, 5.0f},
                                           ZeroCase{"sphereZeroDistance", 1, {0.0f, 0.0f, 1.0f}, 0.0f},
                                           ZeroCase{"sphereZeroDirection", 1, {0.0f, 0.0f, 0.0f}, 5.0f},
                                           ZeroCase{"capsuleZeroDistance", 2, {0.0f, 1.0f, 0.0f}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, EqualDistancesKeepCreationOrder)
{
    // Two colliders in one place are met at one distance; the one made first comes first.
    Object* older = box("twin2", {0.0f, 0.0f, 5.0f}, Vector3(1.0f));
    // The names run against the order of creation, so a sort by name would put this one first and
    // fail.
    Object* newer = box("twin1", {0.0f, 0.0f, 5.0f}, Vector3(1.0f));
    for (int shape = 0; shape < 2; ++shape) {
        auto hits = shape == 0 ? Physics::raycastAll({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f})
                               : Physics::sphereCastAll({0.0f, 0.0f, 0.0f}, 0.3f, {0.0f, 0.0f, 1.0f});
        ASSERT_EQ(hits.size(), 2u);
        // Compared exactly: the order of creation decides only between distances that are truly
        // equal.
        EXPECT_EQ(hits[0].distance, hits[1].distance);
        EXPECT_EQ(hits[0].object(), older);
        EXPECT_EQ(hits[1].object(), newer);
    }
    // The single cast must choose the same winner as the head of the full list.
    RaycastHit first;
    ASSERT_TRUE(Physics::raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, first));
    EXPECT_EQ(first.object(), older);
}

TEST_F(PhysicsTest, TriggersAreHitOnlyWhenAsked)
{
    auto ignore = Physics::raycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(names(ignore), (std::vector<std::string>{"a", "b", "c"}));
    auto collide = Physics::raycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, math::kInfinity, Layers::kAll,
                                       QueryTriggers::Collide);
    // The zone comes second because its face at 2.75 lies between those of a at 1.5 and b at 3.5.
    EXPECT_EQ(names(collide), (std::vector<std::string>{"a", "zone", "b", "c"}));
    // The sphere lies wholly inside the zone and clear of a and b, so only the trigger setting
    // changes the answer.
    EXPECT_FALSE(Physics::checkSphere({3.0f, 0.0f, 0.0f}, 0.1f));
    EXPECT_TRUE(Physics::checkSphere({3.0f, 0.0f, 0.0f}, 0.1f, Layers::kAll, QueryTriggers::Collide));
}

TEST_F(PhysicsTest, MasksPickLayersAndALayerChangeCountsAtOnce)
{
    int scene = Layers::nameToLayer("sceneObject");
    // No step follows the change: the very next query must already use the new layer.
    b->setLayer(scene);
    auto hits =
        Physics::raycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, math::kInfinity, Layers::bit(scene));
    EXPECT_EQ(names(hits), std::vector<std::string>{"b"});
    b->setLayer(Layers::kIgnoreRaycast);
    EXPECT_EQ(names(Physics::raycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})),
              (std::vector<std::string>{"a", "c"})); // the default mask leaves the ignore layer out
    EXPECT_EQ(
        names(Physics::raycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, math::kInfinity, Layers::kAll)),
        (std::vector<std::string>{"a", "b", "c"}));
    // A mask of 0 selects no layer, and does not mean "no filter".
    EXPECT_TRUE(Physics::raycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, math::kInfinity, 0).empty());
}

TEST_F(PhysicsTest, MovedCollidersAreFoundWhereTheyAreNow)
{
    a->transform().setPosition({2.0f, 5.0f, 0.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({2.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.object(), a);
    // From y = 10 down to the box's top at 5 + 0.5 = 5.5 is 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    a->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(Physics::raycast({2.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    // The hit still held a from the cast before, so a miss has to clear it.
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, OverlapsListTouchingCollidersInCreationOrder)
{
    // The sphere spans x = 2 to 4 and reaches into a (up to 2.5) and b (from 3.5). The zone at its
    // centre is a trigger and is left out.
    EXPECT_EQ(names(Physics::overlapSphere({3.0f, 0.0f, 0.0f}, 1.0f)), (std::vector<std::string>{"a", "b"}));
    // Spans 2.55 to 3.45 and stops 0.05 short of both boxes.
    EXPECT_EQ(names(Physics::overlapSphere({3.0f, 0.0f, 0.0f}, 0.45f)), std::vector<std::string>{});
    // The second argument is half extents: 1.6 reaches from 2.4 to 5.6 and so touches a and c.
    // Read as a full size it would meet b alone.
    EXPECT_EQ(names(Physics::overlapBox({4.0f, 0.0f, 0.0f}, {1.6f, 0.1f, 0.1f})),
              (std::vector<std::string>{"a", "b", "c"}));
    // Turned 90 degrees about y, the long box lies across the row and meets b only.
    EXPECT_EQ(
        names(Physics::overlapBox({4.0f, 0.0f, 0.0f}, {1.6f, 0.1f, 0.1f}, math::euler(0.0f, 90.0f, 0.0f))),
        std::vector<std::string>{"b"});
    // The capsule lies along x at y = 3 and reaches down to 0.4, below the tops at 0.5. The
    // nearest edge of c is about 2.9 from its end at x = 4, more than 2.6.
    EXPECT_EQ(names(Physics::overlapCapsule({2.0f, 3.0f, 0.0f}, {4.0f, 3.0f, 0.0f}, 2.6f)),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names(Physics::overlapSphere({3.0f, 0.0f, 0.0f}, 1.0f, Layers::bit(5))),
              std::vector<std::string>{});
}

TEST_F(PhysicsTest, ColliderBoundsClosestPointAndAttachedBody)
{
    Bounds box = b->getComponent<BoxCollider>()->bounds();
    EXPECT_TRUE(near3(box.center, {4.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(near3(box.size(), Vector3(1.0f), 1e-5f));
    // The bounds are read straight after the scaling, with no step between.
    b->transform().setLocalScale({2.0f, 1.0f, 1.0f});
    EXPECT_TRUE(near3(b->getComponent<BoxCollider>()->bounds().size(), {2.0f, 1.0f, 1.0f}, 1e-5f));
    EXPECT_TRUE(
        near3(a->getComponent<BoxCollider>()->closestPoint({0.0f, 0.0f, 0.0f}), {1.5f, 0.0f, 0.0f}, 1e-3f));
    // A point inside the collider comes back unchanged, hence the exact comparison.
    EXPECT_EQ(a->getComponent<BoxCollider>()->closestPoint({2.1f, 0.1f, 0.0f}), Vector3(2.1f, 0.1f, 0.0f));
    EXPECT_EQ(c->getComponent<BoxCollider>()->attachedRigidbody(), c->getComponent<RigidBody>());
    c->getComponent<BoxCollider>()->setEnabled(false);
    // A disabled collider has empty bounds, so its size cannot be relied on while it is off.
    EXPECT_EQ(c->getComponent<BoxCollider>()->bounds().size(), Vector3(0.0f));
}

TEST_F(PhysicsTest, GravityIsTheWorlds)
{
    EXPECT_EQ(Physics::gravity(), Vector3(0.0f, -9.81f, 0.0f));
    Physics::setGravity({0.0f, 0.0f, 2.0f});
    c->getComponent<RigidBody>()->setUseGravity(true);
    step(10);
    // Ten steps of 0.02 s at 2 m/s² give 0.4 m/s.
    EXPECT_NEAR(c->getComponent<RigidBody>()->velocity().z, 0.4f, 1e-4f);
}

// A closed cube of triangles whose fronts face out.
MeshCollider* cubeMesh(Object* o, bool convex)
{
    std::vector<Vector3> v = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                              {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Two triangles a face, wound so that the cross product of the first two edges points outward.
    // For 0, 2, 1 the edges are (2, 2, 0) and (2, 0, 0), and their cross product is (0, 0, -4),
    // away from the cube. Swapping two indices would turn that triangle's back to the outside.
    std::vector<int> t = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                          3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    auto* m = o->addComponent<MeshCollider>();
    m->convex = convex;
    m->setMesh(std::move(v), std::move(t));
    return m;
}

TEST_F(PhysicsTest, MeshCollidersAreHitFromOutsideOnly)
{
    Object* solid = Object::create("solid");
    solid->transform().setPosition({0.0f, 0.0f, 10.0f});
    cubeMesh(solid, false);
    Object* hull = Object::create("hull");
    hull->transform().setPosition({0.0f, 0.0f, 20.0f});
    cubeMesh(hull, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.object(), solid);
    // The cube's corners are at ±1, so its near face is at 10 - 1 = 9.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_TRUE(near3(hit.normal, {0.0f, 0.0f, -1.0f}, 1e-3f));
    // From inside each: the triangle mesh shows only backs, the hull contains the origin.
    ASSERT_TRUE(Physics::raycast({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_EQ(hit.object(), hull);
    // The ray leaves the solid through a back face at z = 11 and meets the hull at 19, which is 9
    // from its start. The hull is allowed a wider tolerance than the triangles.
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    EXPECT_FALSE(Physics::raycast({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f}, hit));
}

TEST_F(PhysicsTest, BrokenMeshIsLoggedAndCollidesAsNothing)
{
    Object* o = Object::create("broken");
    o->transform().setPosition({0.0f, 0.0f, 10.0f});
    // Index 2 has no vertex, as there are only two.
    o->addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
    // Exactly one entry: neither the setting nor the later query may log it again.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("outside its vertices"), std::string::npos);
}

} // namespace
