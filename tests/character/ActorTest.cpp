// The actor base and the framework's movement states, on a plain box-shaped actor (no rig).
#include "ClimberFixture.h"

#include "engine/physics/CapsuleCollider.h"

using namespace climber_test;

namespace {

/// An actor whose ground tests are recorded (and always fail), for the landing routine.
class RecordingActor : public Quel::Actor::Actor {
public:
    // Distances in call order, so index i is the i-th ground test.
    std::vector<float> tested;
    bool groundTest(float d) override
    {
        tested.push_back(d);
        return false;
    }
};

} // namespace

class ActorBase : public PhysicsFixture {
protected:
    /// A capsule actor standing on its origin, kinematic, on layer `layer` (0: the default).
    template <class A = Quel::Actor::Actor>
    A* makeActor(Vector3 at = Vector3(0.0f), int layer = 0)
    {
        engine::Object* o = engine::Object::create("actor");
        // Kept inactive until the collider, body and team are in place: an actor added to an
        // active object without a team logs "teamId == 0" at once, as the last test of this
        // fixture shows.
        o->setActive(false);
        o->setLayer(layer);
        o->transform().setPosition(at);
        auto* c = o->addComponent<engine::CapsuleCollider>();
        c->center = Vector3(0.0f, 0.9f, 0.0f);
        c->radius = 0.25f;
        c->height = 1.1f;
        auto* b = o->addComponent<engine::RigidBody>();
        b->setKinematic(true);
        auto* a = o->addComponent<A>();
        a->teamId = Quel::TeamInfo::TeamA;
        o->setActive(true);
        return a;
    }
    /// A wall whose -x face, 10 m across, has the outward normal `n` and passes through `point`.
    engine::Object* wallFacing(Vector3 n, Vector3 point)
    {
        engine::Object* w = box("wall", Vector3(0.0f), Vector3(10.0f));
        const engine::Quaternion q = engine::math::fromToRotation(Vector3(-1.0f, 0.0f, 0.0f), n);
        w->transform().setRotation(q);
        // The centre lies half the box's depth behind the face. For normal (-1, 0, 0) and point
        // (0.5, 1.4, 0) it is at (5.5, 1.4, 0).
        w->transform().setPosition(point - n * 5.0f);
        return w;
    }
};

// The limit lies between the first two cases: a dot of 0.69 is a slope of about 46.4 degrees and
// is refused, 0.705 is about 45.2 degrees and still counts. The hit normal is recorded for a
// refused slope too, while groundCollider() stays null.
TEST_F(ActorBase, GroundSteeperThanTheSlopeLimitIsNoGround)
{
    struct Case {
        float dot;
        bool ground;
    };
    for (Case c : {Case{0.69f, false}, Case{0.705f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.dot);
        engine::Object* slope = box("slope", Vector3(0.0f, -0.5f, 0.0f), Vector3(4.0f, 1.0f, 4.0f));
        // The factor turns radians into degrees. Tilting about z by acos(dot) gives the top face a
        // normal whose y part is dot.
        slope->transform().setRotation(engine::math::angleAxis(std::acos(c.dot) * 57.29577951308232f, Vector3(0, 0, 1)));
        auto* a = makeActor();
        step();
        EXPECT_EQ(a->groundTest(2.0f), c.ground);
        EXPECT_NEAR(engine::math::dot(a->groundHitInfo().normal, Vector3(0, 1, 0)), c.dot, 1e-4f);
        EXPECT_EQ(a->groundCollider() != nullptr, c.ground);
        // Each case builds its actor and slope in the same place, so the old pair must be gone
        // before the next one is made.
        engine::destroyImmediate(&a->object());
        engine::destroyImmediate(slope);
    }
}

TEST_F(ActorBase, MoveTestSlidesAlongTheWallsHorizontalNormal)
{
    struct Case {
        Vector3 normal;
        Vector3 distance;
        bool hits;
        Vector3 after;
    };
    // In the first case the normal's horizontal part points straight back along -x, so nothing of
    // the move is left, and the upward part of the normal does not lift the actor. In the second,
    // the move's part along the normal is -0.6; taking it out gives (1 - 0.36, 0, 0.48). The last
    // two, a move along the wall and no move, come back unchanged.
    const Case cases[] = {
        {Vector3(-0.6f, 0.8f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), true, Vector3(0.0f)},
        {Vector3(-0.6f, 0.0f, 0.8f), Vector3(1.0f, 0.0f, 0.0f), true, Vector3(0.64f, 0.0f, 0.48f)},
        {Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), false, Vector3(0.0f, 0.0f, 1.0f)},
        {Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f), false, Vector3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.x << " " << c.normal.y << " " << c.normal.z);
        auto* a = makeActor(Vector3(0.0f, 0.5f, 0.0f));
        // The wall passes through a point level with the capsule's centre: 0.5 for the actor plus
        // 0.9 for the collider.
        engine::Object* wall = wallFacing(c.normal, Vector3(0.5f, 1.4f, 0.0f));
        step();
        // moveTest rewrites its argument to the distance still allowed, so it gets a copy.
        Vector3 d = c.distance;
        EXPECT_EQ(a->moveTest(d), c.hits);
        EXPECT_NEAR(d.x, c.after.x, 1e-4f);
        EXPECT_NEAR(d.y, c.after.y, 1e-4f);
        EXPECT_NEAR(d.z, c.after.z, 1e-4f);
        engine::destroyImmediate(&a->object());
        engine::destroyImmediate(wall);
    }
}

TEST_F(ActorBase, SweepLeavesTheBodyExactlyWhereAndOnTheLayerItWas)
{
    // These coordinates are exact in binary, and the actor's layer differs from the one given to
    // the sweep, so a position or layer left changed would fail the exact comparisons below.
    auto* a = makeActor(Vector3(0.25f, 0.125f, -0.5f), engine::Layers::nameToLayer("actorIAC"));
    box("wall", Vector3(1.0f, 1.0f, -0.5f), Vector3(0.2f, 2.0f, 2.0f));
    step();
    const Vector3 before = a->rigidbody()->position();
    engine::RaycastHit hit;
    // The capsule's front is at x 0.25 + 0.25 = 0.5 and the wall's face at 0.9, so a sweep of 0.5
    // covers the gap of 0.4.
    EXPECT_TRUE(Quel::Actor::Actor::sweepTest(a->rigidbody(), Vector3(0.5f, 0.0f, 0.0f),
                                              engine::Layers::nameToLayer("actor"), hit));
    EXPECT_EQ(hit.object()->name(), "wall");
    EXPECT_EQ(a->rigidbody()->position(), before);
    EXPECT_EQ(a->transform().position(), before);
    EXPECT_EQ(a->object().layer(), engine::Layers::nameToLayer("actorIAC"));
    EXPECT_FALSE(Quel::Actor::Actor::sweepTest(a->rigidbody(), Vector3(0.0f), 0, hit)) << "no sweep for no move";
}

TEST_F(ActorBase, RidesAMovingGroundWithoutAJumpWhenItBecomesGround)
{
    engine::Object* platform = box("platform", Vector3(0.0f, -0.5f, 0.0f), Vector3(4.0f, 1.0f, 4.0f));
    auto* a = makeActor();
    // The platform moves before it becomes ground: nothing is carried at once.
    platform->transform().setPosition(Vector3(0.5f, -0.5f, 0.0f));
    step();
    ASSERT_TRUE(a->groundTest(1.0f));
    // Taken after the platform's first shift and the ground test, so only later movement counts:
    // five steps of 0.125 make the 0.625 checked at the end.
    const Vector3 start = a->transform().position();
    for (int i = 1; i <= 5; ++i) {
        platform->transform().setPosition(platform->transform().position() + Vector3(0.125f, 0.0f, 0.0f));
        step();
        EXPECT_NEAR(a->transform().position().x, start.x + 0.125f * static_cast<float>(i), 1e-5f);
    }
    step(3);
    EXPECT_NEAR(a->transform().position().x, start.x + 0.625f, 1e-5f) << "a resting ground carries nothing";
}

TEST_F(ActorBase, LandingTestDistanceGrowsAMetreASecond)
{
    auto* a = makeActor<RecordingActor>();
    a->startRoutine(a->falling(0.5f));
    step(40);
    // Entries 0 to 32 cover the growth from 0 to 32/64 = 0.5, the distance given to falling.
    // Multiples of 1/64 are exact in binary, so the values are compared for equality.
    ASSERT_GE(a->tested.size(), 33u);
    for (std::size_t i = 0; i < 33; ++i) {
        EXPECT_EQ(a->tested[i], std::min(0.5f, static_cast<float>(i) / 64.0f)) << i;
    }
}

TEST_F(ActorBase, ActorOnTheDefaultLayerMovesToTheActorLayerOthersStay)
{
    // The team is set by makeActor, which is why neither of these actors may log the missing team.
    EXPECT_EQ(makeActor(Vector3(0.0f), 0)->object().layer(), engine::Layers::nameToLayer("actor"));
    EXPECT_EQ(makeActor(Vector3(0.0f), 5)->object().layer(), 5);
    EXPECT_FALSE(logged("teamId == 0"));
    engine::Object* o = engine::Object::create("nameless");
    // This object is already active, so the actor starts with no chance to get a team first.
    o->addComponent<Quel::Actor::Actor>();
    EXPECT_TRUE(logged("teamId == 0"));
}

class MoveState : public ClimberFixture {
protected:
    // The state's own arithmetic, with no state changes (which halve the velocity on entry).
    MoveState() { actor->animator()->setEnabled(false); }
};

TEST_F(MoveState, GainsSpeedInATenthOfASecondAndCapsItAtTheStickLength)
{
    Quel::Actor::Move& m = *actor->move;
    struct Case {
        Vector3 stick;
        float cap;
    };
    // Both cases reach their cap after 6.4 frames, so the seventh is the first to be limited: 7 x
    // 0.78125 is about 5.47 against 5, and half the stick gains half as much towards 2.5.
    for (Case c : {Case{Vector3(1, 0, 0), 5.0f}, Case{Vector3(0, 0, 0.5f), 2.5f}}) {
        // A zero stick stops the actor at once rather than slowing it, so each case starts from
        // rest.
        m.setMoveDirection(Vector3(0.0f));
        EXPECT_EQ(m.curVelocity(), Vector3(0.0f));
        for (int f = 1; f <= 8; ++f) {
            step();
            m.setMoveDirection(c.stick);
            // 5 x 10 per second: 0.78125 a frame of 1/64 s at full stick.
            const float want = std::min(c.cap, 0.78125f * engine::math::length(c.stick) * static_cast<float>(f));
            EXPECT_FLOAT_EQ(engine::math::length(m.curVelocity()), want) << f;
        }
    }
    // Reversing a full stick passes through zero without the cap shortening it on the way.
    m.setMoveDirection(Vector3(0.0f));
    for (int f = 0; f < 8; ++f) {
        step();
        m.setMoveDirection(Vector3(1, 0, 0));
    }
    ASSERT_FLOAT_EQ(m.curVelocity().x, 5.0f);
    // From 5 to -5 takes 10 / 0.78125 = 12.8 frames; the thirteenth would reach about -5.16 and is
    // held at -5.
    for (int k = 0; k < 13; ++k) {
        step();
        m.setMoveDirection(Vector3(-1, 0, 0));
        EXPECT_FLOAT_EQ(m.curVelocity().x, std::max(-5.0f, 5.0f - 0.78125f * static_cast<float>(k + 1))) << k;
    }
    // No step lies between this call and the next, so the vertical speed must vanish through the
    // second call alone, not through passing time.
    m.setMoveDirection(Vector3(0, 3, 0));
    EXPECT_NEAR(m.curVelocity().y, 0.78125f * 3.0f, 1e-5f);
    m.setMoveDirection(Vector3(-1, 0, 0));
    EXPECT_EQ(m.curVelocity().y, 0.0f) << "the vertical part lasts one call";
}

TEST_F(MoveState, FacesTheStickAndKeepsItsFacingForNoDirection)
{
    Quel::Actor::Move& m = *actor->move;
    m.setFaceDirection(Vector3(1, 0, 0));
    const engine::Quaternion right = m.faceDirection;
    EXPECT_NEAR(engine::math::dot(engine::math::forward(right), Vector3(1, 0, 0)), 1.0f, 1e-6f);
    // None of these has a horizontal part, so there is no heading to take and the last one must
    // stay.
    for (Vector3 none : {Vector3(0.0f), Vector3(0, 1, 0), Vector3(0, -2, 0)}) {
        m.setFaceDirection(none);
        EXPECT_EQ(m.faceDirection, right);
    }
    // 15 turns a second: at most 84.375 degrees a frame of 1/64 s.
    step();
    // The quarter turn needs two frames: 84.375 degrees now and the remaining 5.625 in the next.
    EXPECT_NEAR(engine::math::angle(actor->transform().localRotation(), engine::Quaternion(1, 0, 0, 0)), 84.375f, 0.01f);
    step();
    EXPECT_NEAR(engine::math::angle(actor->transform().localRotation(), right), 0.0f, 0.01f);
}
