/*
 * Places boxes and balls along simple axes and checks the physics query helpers against distances
 * that can be worked out by hand. The box helper makes colliders with or without a body, which is
 * what the queries that exclude rigid bodies tell apart. Queries that also draw are checked
 * through the engine's shared list of debug lines, read back by lineColors in drawing order. That
 * list outlives a test, so the fixture empties it before and after, and a test that compares
 * colours empties it again before each measured query.
 */
#include "QuelFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugDraw.h"
#include "foundation/helpers/PhysicsEx.h"

using namespace engine;
using Quel::PhysicsEx;

class PhysicsExTest : public QuelFixture {
protected:
    // Lines drawn by an earlier test would otherwise show up in this test's colour lists.
    PhysicsExTest() { DebugDraw::lines().clear(); }
    ~PhysicsExTest() override { DebugDraw::lines().clear(); }

    // A unit box at `x` on the z = 0 line, with a body or static.
    Collider* box(const char* name, float x, bool body = false)
    {
        Object* o = Object::create(name);
        o->transform().setPosition(Vector3(x, 0.0f, 0.0f));
        auto* c = o->addComponent<BoxCollider>();
        if (body) {
            // Without gravity the body stays where the test placed it, so the hand-worked
            // distances hold.
            o->addComponent<RigidBody>()->setUseGravity(false);
        }
        return c;
    }
    std::vector<Color> lineColors() const
    {
        std::vector<Color> out;
        for (const auto& l : DebugDraw::lines()) {
            out.push_back(l.color);
        }
        return out;
    }
    static constexpr int kAll = Layers::kAll;
};

TEST_F(PhysicsExTest, SegmentQueriesReachExactlyToTheirEnd)
{
    // Unit boxes reach half a metre to each side: near covers x from 2.5 to 3.5 and far from 5.5
    // to 6.5. The end points below lie just before or beyond these faces, such as 2.4 against 2.5
    // and 5.4 against 5.5.
    Collider* near = box("near", 3.0f);
    box("far", 6.0f);
    RaycastHit hit;
    EXPECT_TRUE(PhysicsEx::raycast(Vector3(0.0f), Vector3(4.0f, 0, 0), hit, kAll));
    EXPECT_EQ(hit.collider.get(), near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_FALSE(PhysicsEx::raycast(Vector3(0.0f), Vector3(2.4f, 0, 0), hit, kAll)) << "short of the box";
    EXPECT_EQ(PhysicsEx::raycastAll(Vector3(0.0f), Vector3(5.4f, 0, 0), kAll).size(), 1u);
    EXPECT_EQ(PhysicsEx::raycastAll(Vector3(0.0f), Vector3(6.0f, 0, 0), kAll).size(), 2u);
    // The centre stops at 2.3, but the radius carries the ball's front to 2.55, past the face at
    // 2.5.
    EXPECT_TRUE(PhysicsEx::sphereCast(Vector3(0.0f), Vector3(2.3f, 0, 0), 0.25f, hit, kAll))
        << "the ball reaches it";
    EXPECT_EQ(PhysicsEx::sphereCastAll(Vector3(0.0f), Vector3(8.0f, 0, 0), 0.25f, kAll).size(), 2u);
    EXPECT_FALSE(PhysicsEx::raycast(Vector3(0.0f), Vector3(8.0f, 0, 0), hit, 1 << 7)) << "other layers only";
}

TEST_F(PhysicsExTest, NearestHitWithoutABodySkipsMovingBodies)
{
    // The crate stands in front of the wall, so a plain nearest hit would return the crate. The
    // query has to pass over it and go on to the wall.
    box("crate", 2.0f, true);
    Collider* wall = box("wall", 5.0f);
    RaycastHit hit;
    for (bool sphere : {false, true}) {
        const bool found =
            sphere ? PhysicsEx::sphereCastExcludeRigidbody(Vector3(0.0f), Vector3(9, 0, 0), 0.2f, hit, kAll)
                   : PhysicsEx::raycastExcludeRigidbody(Vector3(0.0f), Vector3(9, 0, 0), hit, kAll);
        EXPECT_TRUE(found) << sphere;
        EXPECT_EQ(hit.collider.get(), wall) << sphere;
    }
    // This segment ends at 3 and meets just the crate. `hit` still holds the wall from the loop,
    // so the checks show that a miss wipes the old result.
    EXPECT_FALSE(PhysicsEx::raycastExcludeRigidbody(Vector3(0.0f), Vector3(3, 0, 0), hit, kAll));
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.distance, 0.0f) << "cleared";
}

TEST_F(PhysicsExTest, LazyOverlapsFilterAsTheyGoAndQueryAgainEachTime)
{
    Collider* fixed = box("fixed", 1.0f);
    box("moving", -1.0f, true);
    // The call hands back a range without running the query. The box added on the next line is
    // still found, because the overlap is taken when the loop starts.
    auto staticOnes = PhysicsEx::overlapSphereExcludeRigidbody(Vector3(0.0f), 2.0f, kAll);
    Collider* later = box("later", 0.0f);
    std::vector<Collider*> seen;
    for (Collider* c : staticOnes) {
        seen.push_back(c);
    }
    EXPECT_EQ(seen, (std::vector<Collider*>{fixed, later})) << "queried when first asked";

    // A cone of 90 degrees along +x: within 45 degrees of it.
    Object* ahead = Object::create("ahead");
    // The angle to this centre is atan(2 / 3), about 34 degrees, which is inside the 45 degree
    // half angle. The one at (1, 2, 0) is at atan(2 / 1), about 63 degrees, and falls outside.
    ahead->transform().setPosition(Vector3(3.0f, 2.0f, 0.0f));
    Collider* inCone = ahead->addComponent<SphereCollider>();
    Object* wide = Object::create("wide");
    wide->transform().setPosition(Vector3(1.0f, 2.0f, 0.0f));
    wide->addComponent<SphereCollider>();
    // Behind the apex, but big enough to reach in front of it.
    Object* behind = Object::create("behind");
    behind->transform().setPosition(Vector3(-1.0f, 0.0f, 5.0f));
    // The box covers x from -4 to 2, but its centre at x = -1 lies behind the apex, which works
    // out to the origin.
    behind->addComponent<BoxCollider>()->size = Vector3(6.0f, 1.0f, 1.0f);
    std::vector<Collider*> cone;
    for (Collider* c : PhysicsEx::overlapCone(Vector3(0.0f, 0.0f, 5.0f) + Vector3(0, 0, -5), Vector3(1, 0, 0),
                                              90.0f, 10.0f, kAll)) {
        cone.push_back(c);
    }
    // Boxes from the first half of the test are still in the scene and may lie in the cone too, so
    // named colliders are looked up instead of comparing the whole list.
    EXPECT_NE(std::find(cone.begin(), cone.end(), inCone), cone.end());
    EXPECT_EQ(std::find(cone.begin(), cone.end(), wide->getComponent<Collider>()), cone.end())
        << "63 degrees off";
    EXPECT_EQ(std::find(cone.begin(), cone.end(), behind->getComponent<Collider>()), cone.end());

    logs.clear();
    auto drawn = PhysicsEx::overlapConeAndDraw(Vector3(0.0f), Vector3(1, 0, 0), 90.0f, 10.0f, kAll);
    EXPECT_EQ(errors(), std::vector<std::string>{"todo... draw debugger line!"});
    EXPECT_NE(drawn.begin(), drawn.end());
}

TEST_F(PhysicsExTest, SweepsOfABody)
{
    box("wall", 4.0f);
    Object* o = Object::create("mover");
    o->addComponent<SphereCollider>()->radius = 0.5f;
    auto* body = o->addComponent<RigidBody>();
    body->setUseGravity(false);
    RaycastHit hit;
    // The ball's front starts at 0.5. Moving the centre to 3.25 brings the front to 3.75, past the
    // wall's face at 3.5; moving it to 2.75 brings it to 3.25, which is short.
    EXPECT_TRUE(PhysicsEx::sweepTest(body, Vector3(3.25f, 0, 0), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 0.05f) << "the ball's front meets the wall's face at 3.5";
    EXPECT_FALSE(PhysicsEx::sweepTest(body, Vector3(2.75f, 0, 0), hit));

    // Ending where the body is: the sweep from 2 m back sees the wall only once it has got there.
    body->setPosition(Vector3(3.25f, 0, 0));
    // The sweep runs from x = 1.25 to the body's place at 3.25, so the front goes from 1.75 to
    // 3.75 and crosses the face. With the body at 1 the front ends at 1.5 and finds nothing.
    EXPECT_EQ(PhysicsEx::sweepTestAll(body, Vector3(1, 0, 0), 2.0f).size(), 1u);
    EXPECT_EQ(body->position(), Vector3(3.25f, 0, 0)) << "put back";
    body->setPosition(Vector3(1.0f, 0, 0));
    EXPECT_TRUE(PhysicsEx::sweepTestAll(body, Vector3(1, 0, 0), 2.0f).empty());
}

TEST_F(PhysicsExTest, PlaneCrossings)
{
    const Plane ground(Vector3(0, 1, 0), 0.0f);
    // A start value that no case expects makes it visible that both a hit and a miss write the
    // point.
    Vector3 point(9.0f);
    EXPECT_TRUE(PhysicsEx::raycast(ground, engine::Ray(Vector3(1, 2, 0), Vector3(0, -1, 0)), point));
    EXPECT_EQ(point, Vector3(1, 0, 0));
    EXPECT_FALSE(PhysicsEx::raycast(ground, Vector3(1, 2, 0), Vector3(1, 3, 0), point)) << "pointing away";
    EXPECT_EQ(point, Vector3(0.0f));
    // The two points give a direction and not a limit. The line drops 1 for each 1 along x, so
    // from height 4 it meets the ground at x = 4, beyond the given end at (2, 2, 0).
    EXPECT_TRUE(PhysicsEx::raycast(ground, Vector3(0, 4, 0), Vector3(2, 2, 0), point))
        << "beyond the end too";
    EXPECT_NEAR(point.x, 4.0f, 1e-5f);
    EXPECT_NEAR(point.y, 0.0f, 1e-5f);
}

TEST_F(PhysicsExTest, DrawingQueriesColourTheirSegmentByWhatTheyHit)
{
    struct Case {
        int boxes;
        std::vector<Color> colours;
    };
    // The boxes stand at x = 2, 4, 6 and 8, all within the 20 m segment. One line is drawn for
    // zero, one or two hits, and three lines for four hits.
    for (const Case& c : {Case{0, {Color::white}}, Case{1, {Color::yellow}}, Case{2, {Color::red}},
                          Case{4, {Color::black, Color::blue, Color::red}}}) {
        std::vector<Object*> made;
        for (int i = 0; i < c.boxes; ++i) {
            made.push_back(&box("b", 2.0f + 2.0f * static_cast<float>(i))->object());
        }
        DebugDraw::lines().clear();
        const auto hits = PhysicsEx::raycastAllAndDraw(Vector3(0.0f), Vector3(20, 0, 0), kAll);
        EXPECT_EQ(hits.size(), static_cast<std::size_t>(c.boxes));
        EXPECT_EQ(lineColors(), c.colours) << c.boxes << " hits";
        DebugDraw::lines().clear();
        PhysicsEx::sphereCastAllAndDraw(Vector3(0.0f), Vector3(20, 0, 0), 0.1f, kAll);
        EXPECT_EQ(lineColors(), c.colours) << c.boxes << " hits, sphere";
        for (Object* o : made) {
            // Destroyed at once because no frame is stepped here. Boxes left over from one case
            // would be counted in the next.
            destroyImmediate(o);
        }
    }
    DebugDraw::lines().clear();
    RaycastHit hit;
    box("target", 3.0f);
    // The target's face is at 2.5. The two rays of length 1 miss it and draw white, and the sphere
    // sent to x = 9 hits it and draws yellow.
    PhysicsEx::raycastAndDraw(Vector3(0.0f), Vector3(1, 0, 0), hit, kAll);
    PhysicsEx::sphereCastAndDraw(Vector3(0.0f), Vector3(9, 0, 0), 0.2f, hit, kAll);
    PhysicsEx::raycastAndDraw(engine::Ray(Vector3(0.0f), Vector3(1, 0, 0)), hit, 1.0f, kAll);
    PhysicsEx::debugDraw(engine::Ray(Vector3(0.0f), Vector3(0, 0, 5)), Color::green, 1.0f);
    EXPECT_EQ(lineColors(), (std::vector<Color>{Color::white, Color::yellow, Color::white, Color::green}));
    // The ray was built with a vector of length 5, but its direction is normalised, so a distance
    // of 1 ends at z = 1.
    EXPECT_EQ(DebugDraw::lines().back().to, Vector3(0, 0, 1)) << "one metre along the ray";
    EXPECT_NEAR(DebugDraw::lines().front().until - Time::time(), PhysicsEx::duration, 1e-9);
}
