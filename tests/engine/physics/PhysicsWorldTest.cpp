/*
 * Steps whole scenes and checks what the simulation tells and where bodies end up. NoticeRecorder
 * components keep the collision and trigger notices, each with its kind and frame, and the tests
 * count them after a number of steps. Several tests run two or more variants in a loop and destroy
 * their objects at the end of a round, since leftovers would collide with the next one. The
 * determinism tests stand apart from the fixture: runScene makes its own World and boils the final
 * poses down to one number. The times worked out here assume a step of 0.02 s.
 */
#include "PhysicsFixture.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Type.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Joint.h"

#include <cmath>
#include <cstring>

REGISTER_TYPE(NoticeRecorder);

using namespace engine;

namespace {

using PhysicsWorldTest = PhysicsFixture;

// A 1 kg ball whose bottom is `drop` metres above the ground, both listening.
struct Drop {
    // Plain pointers that own nothing: they are no longer usable once a test has destroyed the
    // objects.
    Object* ground;
    Object* ball;
    NoticeRecorder* onGround;
    NoticeRecorder* onBall;
};

// Takes the fixture because box and sphere are its methods and this is a free function.
Drop dropBall(PhysicsFixture& f, float drop)
{
    Drop d;
    // One metre thick and centred at -0.5, so its top is at y = 0.
    d.ground = f.box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    // The centre is the drop plus the radius: a drop of 2 puts it at 2.5 and the bottom at 2.
    d.ball = f.sphere("ball", {0.0f, drop + 0.5f, 0.0f}, 0.5f, 1.0f);
    d.onGround = d.ground->addComponent<NoticeRecorder>();
    d.onBall = d.ball->addComponent<NoticeRecorder>();
    return d;
}

TEST_F(PhysicsWorldTest, DropFiresOneEnterWithTheImpactImpulse)
{
    Drop d = dropBall(*this, 2.0f);
    // Falling 2 m takes about 0.64 s of these 3 s. The rest is time for the stays counted below.
    step(150);
    // The speed after falling h metres is sqrt(2gh), here about 6.26 m/s. The ball weighs 1 kg, so
    // the impulse that stops it is the same number.
    float speed = std::sqrt(2.0f * 9.81f * 2.0f);
    ASSERT_EQ(d.onBall->count("enter"), 1);
    const auto* hit = d.onBall->first("enter");
    EXPECT_EQ(hit->other, "ground");
    EXPECT_NEAR(hit->impulse.y, speed, 0.1f * speed); // received by the ball: up
    // The velocity is the other way round from the impulse: the ball approaches downward and is
    // pushed up.
    EXPECT_NEAR(hit->relativeVelocity.y, -speed, 0.1f * speed);
    ASSERT_FALSE(hit->contacts.empty());
    EXPECT_TRUE(near3(hit->contacts[0].normal, {0.0f, 1.0f, 0.0f}, 1e-3f)); // away from the ground
    EXPECT_TRUE(near3(hit->contacts[0].point, {0.0f, 0.0f, 0.0f}, 0.02f));
    EXPECT_EQ(d.onBall->count("exit"), 0);
    EXPECT_GT(d.onBall->count("stay"), 50);

    // The ground sees the same contact from its side.
    ASSERT_EQ(d.onGround->count("enter"), 1);
    // Impulse and normal change sign between the two sides, while the size stays the same.
    EXPECT_TRUE(near3(d.onGround->first("enter")->impulse, -hit->impulse, 1e-4f));
    EXPECT_TRUE(near3(d.onGround->first("enter")->contacts[0].normal, {0.0f, -1.0f, 0.0f}, 1e-3f));
}

// However near the two are when the step begins, the enter reports how fast they came together
// before anything slowed them, and the impulses add up to the ball's momentum.
TEST_F(PhysicsWorldTest, EnterReportsTheApproachSpeedBeforeTheSolver)
{
    struct Case {
        float gap;   ///< metres between the ball and the ground at the start
        float speed; ///< metres per second, downward
    };
    // At 8 m/s a step covers 0.16 m, more than any gap here, so those contacts begin within the
    // first step. At 3 m/s it covers 0.06 m, and the 0.1 gap needs a second one.
    for (Case c : {Case{0.011f, 3.0f}, Case{0.015f, 8.0f}, Case{0.02f, 3.0f}, Case{0.05f, 8.0f}, Case{0.1f, 3.0f}}) {
        SCOPED_TRACE(c.gap);
        Drop d = dropBall(*this, c.gap);
        step(); // at rest, within Bullet's margin or near it
        // If the step at rest had already begun the contact, no new enter would follow and the
        // count below would be 0.
        d.onBall->notices.clear();
        d.onGround->notices.clear();
        d.ball->getComponent<RigidBody>()->setVelocity({0.0f, -c.speed, 0.0f});
        step(10);
        ASSERT_EQ(d.onBall->count("enter"), 1);
        const auto* hit = d.onBall->first("enter");
        // Gravity adds at most a step's worth on the way.
        EXPECT_LE(hit->relativeVelocity.y, -c.speed);
        // The allowance of 0.04 s is two steps of gravity, about 0.39 m/s.
        EXPECT_GE(hit->relativeVelocity.y, -c.speed - 9.81f * 0.04f);
        // A stop that begins in a step's last substep ends in the next: the first stay has the rest.
        const NoticeRecorder::Notice* after = nullptr;
        for (const auto& n : d.onBall->notices) {
            // Only the stay of the very next frame counts. Later ones carry the ball's resting
            // weight and would blur the sum.
            if (n.kind == "stay" && n.frame == hit->frame + 1) {
                after = &n;
            }
        }
        ASSERT_NE(after, nullptr);
        // At 1 kg the momentum to be stopped equals the speed. The lower bound gives 5 percent
        // away, and the upper one allows 0.08 s of gravity, about 0.78.
        EXPECT_GE(hit->impulse.y + after->impulse.y, c.speed * 0.95f);
        EXPECT_LE(hit->impulse.y + after->impulse.y, c.speed + 9.81f * 0.08f);
        EXPECT_NEAR(d.onGround->first("enter")->relativeVelocity.y, -hit->relativeVelocity.y, 1e-5f);
        // Both go before the next case, which builds a new pair in the same place.
        destroyImmediate(d.ball);
        destroyImmediate(d.ground);
    }
}

TEST_F(PhysicsWorldTest, RestingBodyFiresNoMoreEnters)
{
    Drop d = dropBall(*this, 0.0f);
    step(5);
    EXPECT_EQ(d.onBall->count("enter"), 1);
    d.onBall->notices.clear();
    step(200); // it falls asleep meanwhile
    EXPECT_EQ(d.onBall->count("enter"), 0);
    EXPECT_EQ(d.onBall->count("exit"), 0);
    // One stay for every step, so sleeping must not silence a contact that still exists.
    EXPECT_EQ(d.onBall->count("stay"), 200);
}

TEST_F(PhysicsWorldTest, DisablingAColliderExitsAtOnceAndReenablingEntersAgain)
{
    Drop d = dropBall(*this, 0.0f);
    step(5);
    d.ball->getComponent<SphereCollider>()->setEnabled(false);
    // No step lies between the disabling and these counts: the exit is told from within
    // setEnabled.
    EXPECT_EQ(d.onGround->count("exit"), 1);
    EXPECT_EQ(d.onBall->count("exit"), 1);
    // Puts the ball back to just touching and at rest, so the next step must find the contact
    // anew.
    d.ball->transform().setPosition({0.0f, 0.5f, 0.0f});
    d.ball->getComponent<RigidBody>()->setVelocity(Vector3(0.0f));
    d.ball->getComponent<SphereCollider>()->setEnabled(true);
    step();
    // Counted over the whole test: the first landing and the one after the collider came back.
    EXPECT_EQ(d.onGround->count("enter"), 2);
    EXPECT_EQ(d.onBall->count("enter"), 2);
}

TEST_F(PhysicsWorldTest, DeactivatingOrDestroyingExitsForTheOtherSide)
{
    for (int destroyIt = 0; destroyIt < 2; ++destroyIt) {
        Drop d = dropBall(*this, 0.0f);
        step(5);
        ASSERT_EQ(d.onGround->count("enter"), 1);
        if (destroyIt) {
            // destroy gets a step to take effect, while setActive(false) must tell the other side
            // at once.
            destroy(d.ball);
            step();
        } else {
            d.ball->setActive(false);
        }
        EXPECT_EQ(d.onGround->count("exit"), 1) << (destroyIt ? "destroy" : "deactivate");
        destroyImmediate(d.ground);
        // In the destroy round the ball is already gone and its pointer must not be used. In the
        // other it is only inactive and still has to be removed.
        if (!destroyIt) {
            destroyImmediate(d.ball);
        }
    }
}

TEST_F(PhysicsWorldTest, TriggerSeesABallPassThrough)
{
    Object* zone = box("zone", {0.0f, 5.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* onZone = zone->addComponent<NoticeRecorder>();
    // The ball's bottom starts at 6.75 and the zone spans 4.5 to 5.5, so it begins outside. In 2 s
    // it falls far past the lower edge.
    Object* ball = sphere("ball", {0.0f, 7.0f, 0.0f}, 0.25f, 1.0f);
    auto* onBall = ball->addComponent<NoticeRecorder>();
    step(100);
    EXPECT_EQ(onZone->count("triggerEnter"), 1);
    EXPECT_EQ(onZone->count("triggerExit"), 1);
    EXPECT_GT(onZone->count("triggerStay"), 0);
    EXPECT_EQ(onBall->count("triggerEnter"), 1);
    EXPECT_EQ(onBall->first("triggerEnter")->other, "zone");
    EXPECT_EQ(onBall->count("enter"), 0); // a trigger pushes nothing
    EXPECT_LT(ball->transform().position().y, 4.0f);
}

TEST_F(PhysicsWorldTest, ReenablingATriggerAroundABodyEntersAgain)
{
    ground();
    Object* plate = box("plate", {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    auto* trigger = plate->getComponent<BoxCollider>();
    trigger->isTrigger = true;
    auto* onPlate = plate->addComponent<NoticeRecorder>();
    // Stands at y = 0 to 0.5, wholly inside the plate, which spans 0 to 1.
    box("crate", {0.0f, 0.25f, 0.0f}, Vector3(0.5f), 2.0f);
    step(5);
    ASSERT_EQ(onPlate->count("triggerEnter"), 1);
    trigger->setEnabled(false);
    EXPECT_EQ(onPlate->count("triggerExit"), 1);
    trigger->setEnabled(true);
    step();
    // The crate has not crossed the edge again, so this enter must come from the overlap itself.
    EXPECT_EQ(onPlate->count("triggerEnter"), 2);
}

TEST_F(PhysicsWorldTest, TriggerOnAMovingBodyMeetsStaticGeometryButNotItsOwnBody)
{
    Object* shelf = box("shelf", {0.0f, 2.0f, 0.0f}, {2.0f, 0.2f, 2.0f});
    shelf->setLayer(Layers::nameToLayer("sceneObject"));
    // The ball passes over the shelf; its wider sensor brushes it.
    Object* probe = sphere("probe", {3.0f, 2.45f, 0.0f}, 0.2f, 1.0f);
    probe->getComponent<RigidBody>()->setUseGravity(false);
    // Mass 0 gives the sensor no body, and as a child of the probe it belongs to the probe's. It
    // reaches down to 1.95, below the shelf's top at 2.1, while the ball's bottom stays at 2.25.
    Object* sensor = box("sensor", {3.0f, 2.45f, 0.0f}, Vector3(1.0f), 0.0f, probe);
    sensor->getComponent<BoxCollider>()->isTrigger = true;
    auto* onProbe = probe->addComponent<NoticeRecorder>();
    step(5);
    EXPECT_TRUE(onProbe->notices.empty()); // the sensor around its own body says nothing
    probe->getComponent<RigidBody>()->setVelocity({-5.0f, 0.0f, 0.0f});
    // In 0.4 s the probe moves 2 m, from x = 3 to 1. The sensor's front edge goes from 2.5 to 0.5
    // and so passes the shelf's edge at 1.
    step(20);
    ASSERT_EQ(onProbe->count("triggerEnter"), 1);
    EXPECT_EQ(onProbe->first("triggerEnter")->other, "shelf");
    EXPECT_EQ(onProbe->count("enter"), 0);
}

TEST_F(PhysicsWorldTest, StaticTriggerIgnoresStaticColliders)
{
    ground();
    // The zone reaches down to y = -1 and so overlaps the ground, but neither of them has a body.
    Object* zone = box("zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* onZone = zone->addComponent<NoticeRecorder>();
    step(5);
    EXPECT_TRUE(onZone->notices.empty());
}

TEST_F(PhysicsWorldTest, NoticesReachTheBodysObjectOnceEach)
{
    ground();
    Object* root = Object::create("crate");
    root->transform().setPosition({0.0f, 0.25f, 0.0f});
    Object* part = box("part", {0.0f, 0.25f, 0.0f}, Vector3(0.5f), 0.0f, root);
    // Added after its child's collider, so the body has to take in a collider that already exists.
    auto* body = root->addComponent<RigidBody>();
    auto* onRoot = root->addComponent<NoticeRecorder>();
    auto* onPart = part->addComponent<NoticeRecorder>();
    auto* onSelf = box("solo", {3.0f, 0.25f, 0.0f}, Vector3(0.5f), 1.0f)->addComponent<NoticeRecorder>();
    step();
    EXPECT_EQ(part->getComponent<BoxCollider>()->attachedRigidbody(), body);
    // The root has no collider itself and hears of the contact through its body.
    EXPECT_EQ(onRoot->count("enter"), 1);
    EXPECT_EQ(onPart->count("enter"), 1);
    EXPECT_EQ(onSelf->count("enter"), 1); // its collider's object is its body's: told once
}

TEST_F(PhysicsWorldTest, LayersThatDoNotCollidePassThroughAndAChangeCountsAtOnce)
{
    Object* floor = ground();
    Object* crate = box("crate", {0.0f, 0.25f, 0.0f}, Vector3(0.5f), 1.0f);
    crate->setLayer(Layers::nameToLayer("sceneObject"));
    step(20);
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.01f);
    // The crate is at rest on the floor and nothing touches it: the layer change alone must set it
    // falling.
    floor->setLayer(Layers::nameToLayer("UI")); // collides with nothing
    step(20);
    // Free fall for 0.4 s is about 0.8 m, which takes it from 0.25 to below -0.5.
    EXPECT_LT(crate->transform().position().y, -0.5f);
}

TEST_F(PhysicsWorldTest, EachColliderOfACompoundCollidesAsItsOwnLayer)
{
    float heights[2];
    for (int ghost = 0; ghost < 2; ++ghost) {
        Object* floor = ground();
        Object* root = Object::create("body");
        root->transform().setPosition({0.0f, 2.0f, 0.0f});
        // Its underside is 0.25 above the root's origin, and that of the low box is 0.25 below it.
        // Which of them carries the body therefore shows in the root's final height.
        box("high", {-1.0f, 2.5f, 0.0f}, Vector3(0.5f), 0.0f, root);
        Object* low = box("low", {1.0f, 2.0f, 0.0f}, Vector3(0.5f), 0.0f, root);
        low->setLayer(ghost ? Layers::nameToLayer("UI") : Layers::kDefault);
        // Each box is off to one side, so without this the body would tip over on its single
        // support and the heights would mean nothing.
        root->addComponent<RigidBody>()->setConstraints(kFreezeRotation);
        step(100);
        heights[ghost] = root->transform().position().y;
        destroyImmediate(root);
        destroyImmediate(floor);
    }
    EXPECT_NEAR(heights[0], 0.25f, 0.01f);  // resting on the low box
    EXPECT_NEAR(heights[1], -0.25f, 0.01f); // the low box passes through: resting on the high one
}

TEST_F(PhysicsWorldTest, BouncinessCombinesAndBounces)
{
    float peaks[2];
    for (int bouncy = 0; bouncy < 2; ++bouncy) {
        Drop d = dropBall(*this, 1.0f);
        d.ball->getComponent<SphereCollider>()->material.bounciness = bouncy ? 1.0f : 0.0f;
        d.ground->getComponent<BoxCollider>()->material.bounciness = bouncy ? 1.0f : 0.0f;
        // The 1 m fall takes about 0.45 s, so after 0.6 s the ball has struck once and what
        // follows is the rebound.
        step(30);
        float peak = 0.0f;
        for (int i = 0; i < 60; ++i) {
            step();
            // Measured at the ball's bottom, so the peak compares directly with the drop of 1 m.
            peak = std::max(peak, d.ball->transform().position().y - 0.5f);
        }
        peaks[bouncy] = peak;
        destroyImmediate(d.ball);
        destroyImmediate(d.ground);
    }
    EXPECT_LT(peaks[0], 0.01f);
    EXPECT_GT(peaks[1], 0.8f);
}

// The scene of the determinism check: boxes tumbling onto a slope and a hanging chain.
uint64_t runScene()
{
    // Local to the call, so each run starts with a World of its own.
    World world;
    Object* slope = Object::create("slope");
    slope->transform().setRotation(math::euler(0.0f, 0.0f, 15.0f));
    slope->addComponent<BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
    std::vector<Object*> moving;
    for (int i = 0; i < 30; ++i) {
        Object* o = Object::create("box" + std::to_string(i));
        // Six layers of five: i % 5 picks the column and the whole-number division i / 5 the
        // layer. Box 7 stands at x = 0, y = 3.1, z = 0.3.
        o->transform().setPosition({static_cast<float>(i % 5) - 2.0f, 2.0f + 1.1f * static_cast<float>(i / 5),
                                    static_cast<float>(i % 3) * 0.3f});
        o->transform().setRotation(
            math::euler(static_cast<float>(i) * 7.0f, static_cast<float>(i) * 13.0f, 0.0f));
        o->addComponent<BoxCollider>()->size = Vector3(0.6f);
        o->addComponent<RigidBody>()->setMass(1.0f + static_cast<float>(i % 4));
        moving.push_back(o);
    }
    RigidBody* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
        Object* link = Object::create("link" + std::to_string(i));
        link->transform().setPosition({6.0f, 8.0f - static_cast<float>(i), 0.0f});
        link->addComponent<SphereCollider>()->radius = 0.3f;
        auto* body = link->addComponent<RigidBody>();
        auto* joint = link->addComponent<Joint>();
        // Half a metre above the link's centre, which is midway to the link above, as they are 1 m
        // apart.
        joint->anchor = {0.0f, 0.5f, 0.0f};
        joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
        // Null for the first link, which hangs from a fixed place. Each later one hangs from the
        // link before.
        joint->connectedBody = previous;
        // A push on the lowest link sets the chain swinging.
        if (i == 4) {
            body->addForce({40.0f, 0.0f, 10.0f}, ForceMode::Impulse);
        }
        previous = body;
        moving.push_back(link);
    }
    for (int f = 1; f <= 600; ++f) {
        // The time is multiplied out, not added up, so rounding errors do not pile up over the 600
        // frames.
        world.frame(static_cast<double>(f) * Time::fixedDeltaTime());
    }
    uint64_t hash = 1469598103934665603ull;
    for (Object* o : moving) {
        Vector3 p = o->transform().position();
        Quaternion q = o->transform().rotation();
        float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        unsigned char bytes[sizeof(values)];
        // Copies the raw bits, so a difference in the last bit of one float already changes the
        // hash.
        std::memcpy(bytes, values, sizeof(values));
        for (unsigned char b : bytes) {
            // Xor and then multiply makes the result depend on the order of the bytes, so the
            // objects must be visited in the same order each time.
            hash = (hash ^ b) * 1099511628211ull;
        }
    }
    return hash;
}

TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneEndBitForBitAlike)
{
    Log::setEcho(false);
    uint64_t first = runScene();
    uint64_t second = runScene();
    EXPECT_EQ(first, second);
}

// The same scene's end as this build gives it. A change of the simulation's behaviour changes it: when
// that is meant, put the new figure here and say so in the commit.
TEST(PhysicsDeterminism, TheKnownSceneEndsAsItDidBefore)
{
    Log::setEcho(false);
    constexpr uint64_t kKnownEnd = 0x16a08adad881f72dull;
    // The message is built only on failure, and then the scene runs once more to print the new
    // figure in hex.
    EXPECT_EQ(runScene(), kKnownEnd) << std::hex << "0x" << runScene();
}

TEST_F(PhysicsWorldTest, StatsAndDebugLinesForTheRunner)
{
    Drop d = dropBall(*this, 0.0f);
    Object* weight = box("weight", {5.0f, 5.0f, 0.0f}, Vector3(1.0f), 1.0f);
    weight->addComponent<FixedJoint>();
    step(3);
    // The ball and the weight. The ground has a collider but no body and is not counted.
    EXPECT_EQ(physics().bodyCount(), 2u);
    EXPECT_GE(physics().lastStepMilliseconds(), 0.0);
    std::vector<DebugLine> colliders, joints, contacts;
    physics().debugLines(colliders, kDrawColliders);
    physics().debugLines(joints, kDrawJoints);
    physics().debugLines(contacts, kDrawContacts);
    // The outline of a box takes 12 edges, so more than that means other shapes are drawn too.
    EXPECT_GT(colliders.size(), 12u);
    EXPECT_EQ(joints.size(), 1u);
    ASSERT_FALSE(contacts.empty());
    EXPECT_NEAR(std::fabs(contacts[0].end.y - contacts[0].begin.y), 0.2f, 0.01f); // along the normal
    (void)d;
}

TEST_F(PhysicsWorldTest, ProjectSettingsAreCheckedAndApplied)
{
    physics().setSubsteps(0);
    physics().setSolverIterations(300);
    physics().setJointErrorReduction(1.5f);
    // Each of the three values is out of range and leaves one entry.
    EXPECT_EQ(logged.size(), 3u);
    // The refused 0 leaves the earlier value in place.
    EXPECT_EQ(physics().substeps(), 2);
    physics().setSubsteps(4);
    EXPECT_EQ(physics().substeps(), 4);
    Object* ball = sphere("ball", {0.0f, 10.0f, 0.0f}, 0.5f, 1.0f);
    step(10);
    // Ten steps are 0.2 s whatever the number of substeps, which divide a step and do not lengthen
    // it.
    EXPECT_NEAR(ball->getComponent<RigidBody>()->velocity().y, -9.81f * 0.2f, 1e-4f);
}

} // namespace
