/*
 * Runs joints in a real stepped world and checks where the bodies end up, what force the joint
 * reports and when it breaks. Most tests place boxes, add a joint, set its fields and only then
 * step, because the joint is built from the values in force at the next step. Expected positions
 * come from plain mechanics: a step is 0.02 s, gravity 9.81, and a 2 kg box weighs 19.62 N. Where
 * a joint may vanish during a step, a Ref is taken beforehand and compared with null afterwards.
 */
#include "PhysicsFixture.h"

#include "engine/core/MathQuaternion.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/core/Type.h"

using namespace engine;

namespace {

// Writes down the break notices its object gets.
class BreakListener : public Script {
public:
    // One entry for each notice, so the size shows how often the object was told and the value how
    // hard the joint was pulled.
    std::vector<float> forces;
    void onJointBreak(float force) { forces.push_back(force); }
    static void reflect(Type<BreakListener>& type) { type.method("onJointBreak", &BreakListener::onJointBreak); }
};

} // namespace

REGISTER_TYPE(BreakListener);

namespace {

using JointTest = PhysicsFixture;

// A 2 kg box hanging from the world by the middle of its top face.
Joint* hang(Object* o)
{
    // Boxes are 1 m high in these tests, so the anchor at local y 0.5 is the top face: for a box
    // at y = 5 the held point is at y = 5.5. Only the linear motions are locked here. Callers may
    // still change the returned joint before the first step.
    auto* j = o->addComponent<Joint>();
    j->anchor = {0.0f, 0.5f, 0.0f};
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    return j;
}

TEST_F(JointTest, LockedJointHoldsAHangingMassWithItsWeight)
{
    Object* o = box("weight", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 2.0f);
    Joint* j = hang(o);
    // 100 steps are 2 s, in which a loose box would drop almost 20 m.
    step(100);
    EXPECT_TRUE(near3(o->transform().position(), {0.0f, 5.0f, 0.0f}, 0.01f));
    Vector3 f = j->currentForce();
    // The force at rest equals the weight, 19.62 N, and the check allows 5 percent of that, about
    // 0.98 N.
    EXPECT_NEAR(math::length(f), 2.0f * 9.81f, 0.05f * 2.0f * 9.81f);
    EXPECT_GT(f.y, 0.0f); // the joint holds the weight up
}

TEST_F(JointTest, BreakForceBreaksTheJointAndRemovesIt)
{
    Object* o = box("weight", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 2.0f);
    Joint* j = hang(o);
    j->breakForce = 10.0f; // less than the weight
    // The joint is gone after the step, so the raw pointer must not be used from there on; the Ref
    // compares equal to null instead.
    Ref<Joint> joint(j);
    step();
    EXPECT_EQ(joint, nullptr);
    step(10);
    // Ten more steps of free fall, 0.2 s, drop the box by about 0.2 m, to near y = 4.8.
    EXPECT_LT(o->transform().position().y, 4.9f);
}

TEST_F(JointTest, BreakIsToldToTheJointsObjectWithTheForce)
{
    Object* o = box("weight", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 2.0f);
    auto* listener = o->addComponent<BreakListener>();
    hang(o)->breakForce = 10.0f;
    // The joint breaks in the first step; the two extra steps would show a notice that was sent
    // twice.
    step(3);
    ASSERT_EQ(listener->forces.size(), 1u);
    EXPECT_GT(listener->forces[0], 10.0f);
}

// A weight hanging under a held holder; the holder then goes, one way or another.
TEST_F(JointTest, JointWhoseConnectedBodyGoesBreaksAndIsNeverRebuilt)
{
    enum class Gone { Destroyed, Deactivated, BodyDisabled };
    for (Gone gone : {Gone::Destroyed, Gone::Deactivated, Gone::BodyDisabled}) {
        SCOPED_TRACE(static_cast<int>(gone));
        Object* holder = box("holder", {0.0f, 6.0f, 0.0f}, Vector3(1.0f), 1.0f);
        // Kinematic, so the holder stays at y = 6 without support and the weight hangs from
        // something fixed.
        holder->getComponent<RigidBody>()->setKinematic(true);
        Object* weight = box("weight", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 2.0f);
        auto* listener = weight->addComponent<BreakListener>();
        Joint* j = hang(weight);
        j->connectedBody = holder->getComponent<RigidBody>();
        Ref<Joint> joint(j);
        // The joint has to be built and holding before the holder goes, or the loop would test a
        // joint that never existed.
        step(10);
        ASSERT_NE(joint, nullptr);
        EXPECT_NEAR(weight->transform().position().y, 5.0f, 0.01f);
        switch (gone) {
        case Gone::Destroyed:
            destroyImmediate(holder);
            break;
        case Gone::Deactivated:
            holder->setActive(false);
            break;
        case Gone::BodyDisabled:
            holder->getComponent<RigidBody>()->setEnabled(false);
            break;
        }
        step();
        EXPECT_EQ(joint, nullptr);
        // Losing the connected body counts as a break: the weight's object is told exactly once,
        // in all three cases.
        EXPECT_EQ(listener->forces.size(), 1u);
        // It falls freely: no joint to the world at what was the holder's local anchor.
        step(20);
        // 21 steps have passed since the holder went, the single one and then the 20, so t is 0.42
        // s and the expected drop about 0.87 m.
        float t = 21.0f * 0.02f;
        EXPECT_NEAR(weight->transform().position().y, 5.0f - 0.5f * 9.81f * t * t, 0.1f);
        EXPECT_NEAR(weight->transform().position().x, 0.0f, 1e-3f);
        destroyImmediate(weight);
        // All three rounds share one world, so each must remove its own boxes. In the first round
        // the holder is already destroyed and its pointer is dead.
        if (gone != Gone::Destroyed) {
            destroyImmediate(holder);
        }
    }
}

TEST_F(JointTest, ClearingTheConnectedBodyJoinsToTheWorldInstead)
{
    Object* holder = box("holder", {0.0f, 6.0f, 0.0f}, Vector3(1.0f), 1.0f);
    holder->getComponent<RigidBody>()->setKinematic(true);
    Object* weight = box("weight", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 2.0f);
    Joint* j = hang(weight);
    j->connectedBody = holder->getComponent<RigidBody>();
    step(10);
    // Setting the field to null is not the same as losing the body: the joint survives and holds
    // the weight where it is. Without it, the 50 steps would be 1 s of fall, about 4.9 m.
    j->connectedBody = nullptr;
    step(50);
    EXPECT_NE(Ref<Joint>(j), nullptr);
    EXPECT_NEAR(weight->transform().position().y, 5.0f, 0.01f);
}

TEST_F(JointTest, StrongEnoughJointDoesNotBreak)
{
    Object* o = box("weight", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 2.0f);
    Joint* j = hang(o);
    // Above the 19.62 N the weight pulls with, so the joint must last.
    j->breakForce = 30.0f;
    step(50);
    EXPECT_NE(Ref<Joint>(j), nullptr);
    EXPECT_NEAR(o->transform().position().y, 5.0f, 0.01f);
}

TEST_F(JointTest, DestroyingTheJointReleasesTheBodyAtOnce)
{
    Object* o = box("weight", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 2.0f);
    Joint* j = hang(o);
    step(10);
    destroyImmediate(j);
    step();
    // The bound is half the ideal drop of one step: 0.5 * 9.81 * 0.02 * 0.02 is about 0.002 m, so
    // the box must be at least 0.001 m lower. A release delayed by one step would fail.
    EXPECT_LT(o->transform().position().y, 5.0f - 0.5f * 9.81f * 0.02f * 0.02f * 0.5f);
}

struct LimitCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    JointMotion motion;
    float minDegrees; ///< the bar's droop from level once at rest, at least and at most
    float maxDegrees;
};

class HingeLimits : public JointTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HingeLimits, HoldTheBarWhereTheyAllow)
{
    const LimitCase& c = GetParam();
    // A level bar along x, hinged about z at its left end; gravity swings its right end down.
    Object* bar = box("bar", {1.0f, 5.0f, 0.0f}, {2.0f, 0.1f, 0.1f}, 1.0f);
    auto* hinge = bar->addComponent<HingeJoint>();
    // The bar is 2 m long with its centre at x = 1, so local x = -1 is its left end, at world (0,
    // 5, 0).
    hinge->anchor = {-1.0f, 0.0f, 0.0f};
    hinge->axis = {0.0f, 0.0f, 1.0f};
    hinge->secondaryAxis = {0.0f, 1.0f, 0.0f};
    hinge->angularXMotion = c.motion;
    // The limits are set in every case but matter only when the motion is Limited; the free bar
    // must swing past 45 degrees and the locked one stay within 1.
    hinge->lowAngularXLimit.limit = -30.0f;
    hinge->highAngularXLimit.limit = 30.0f;
    // Drag makes the swing die out, so that after 6 s the angle read is the bar's rest and not a
    // point in its swing.
    bar->getComponent<RigidBody>()->setAngularDrag(2.0f);
    step(300);
    float droop = math::angle(bar->transform().right(), math::kRight);
    EXPECT_GE(droop, c.minDegrees);
    EXPECT_LE(droop, c.maxDegrees);
    // Whatever the angular motion, the hinged end must not drift from its place.
    EXPECT_TRUE(near3(bar->transform().transformPoint(hinge->anchor), {0.0f, 5.0f, 0.0f}, 0.01f));
}

INSTANTIATE_TEST_SUITE_P(Cases, HingeLimits,
                         ::testing::Values(LimitCase{"limited", JointMotion::Limited, 28.0f, 31.0f},
                                           LimitCase{"free", JointMotion::Free, 45.0f, 180.0f},
                                           LimitCase{"locked", JointMotion::Locked, 0.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, FixedJointCarriesItsBodyWithTheConnectedOne)
{
    Object* base = box("base", {0.0f, 2.0f, 0.0f}, Vector3(1.0f), 5.0f);
    base->getComponent<RigidBody>()->setKinematic(true);
    // The load's top is at y = 1 and the base's bottom at 1.5, so they never touch and only the
    // joint can carry the load.
    Object* load = box("load", {0.0f, 0.5f, 0.0f}, Vector3(1.0f), 1.0f);
    auto* j = load->addComponent<FixedJoint>();
    j->connectedBody = base->getComponent<RigidBody>();
    // Builds the joint at the starting offset, 1.5 m below the base, before the base moves.
    step();
    for (int i = 1; i <= 50; ++i) {
        // 0.02 m a step is 1 m/s; after 50 steps the base is at x = 1 and the load must be right
        // under it.
        base->getComponent<RigidBody>()->movePosition({0.02f * static_cast<float>(i), 2.0f, 0.0f});
        step();
    }
    EXPECT_TRUE(near3(load->transform().position(), {1.0f, 0.5f, 0.0f}, 0.02f));
}

TEST_F(JointTest, ConnectedAnchorIsWorkedOutFromTheFinalAnchorWhenBuilt)
{
    Object* ledge = box("ledge", {0.0f, 2.0f, 0.0f}, Vector3(1.0f), 5.0f);
    ledge->getComponent<RigidBody>()->setKinematic(true);
    Object* hand = box("hand", {1.0f, 2.0f, 0.0f}, Vector3(0.3f), 1.0f);
    auto* j = hand->addComponent<Joint>();
    j->connectedBody = ledge->getComponent<RigidBody>();
    j->anchor = {-0.35f, 0.0f, 0.0f}; // set after adding: the anchor in force at the next step counts
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    step();
    // The anchor is at world x = 1 - 0.35 = 0.65, level with the ledge's centre, which is the
    // origin of the ledge's space. The joint writes the result back into its field.
    EXPECT_TRUE(near3(j->connectedAnchor, {0.65f, 0.0f, 0.0f}, 1e-5f));
    step(50);
    // It swings about the held point, which stays where the hand took hold.
    EXPECT_TRUE(near3(hand->transform().transformPoint(j->anchor), {0.65f, 2.0f, 0.0f}, 0.01f));
    // The hand's centre is 0.35 m from the held point, so hanging straight down it would be at y =
    // 1.65.
    EXPECT_LT(hand->transform().position().y, 1.9f);
}

TEST_F(JointTest, ChosenConnectedAnchorPullsTheAnchorsTogether)
{
    Object* ledge = box("ledge", {0.0f, 2.0f, 0.0f}, Vector3(1.0f), 5.0f);
    ledge->getComponent<RigidBody>()->setKinematic(true);
    Object* hand = box("hand", {1.2f, 2.3f, 0.0f}, Vector3(0.3f), 1.0f);
    auto* j = hand->addComponent<Joint>();
    j->connectedBody = ledge->getComponent<RigidBody>();
    // Must be off, or the connected anchor would be worked out from where the hand starts and
    // nothing would be pulled.
    j->autoConfigureConnectedAnchor = false;
    j->connectedAnchor = {0.5f, 0.2f, 0.0f}; // a point on the ledge's side
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    step(100);
    // The ledge's centre plus the chosen anchor is (0.5, 2.2, 0). The hand overlaps the ledge
    // there, so the joined pair must not push each other apart.
    EXPECT_TRUE(near3(hand->transform().position(), {0.5f, 2.2f, 0.0f}, 0.01f));
}

TEST_F(JointTest, AngularDriveTurnsTheBodyToItsTargetRotation)
{
    Object* o = box("wheel", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 1.0f);
    o->getComponent<RigidBody>()->setUseGravity(false);
    auto* j = o->addComponent<Joint>();
    j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
    j->angularXDrive.positionSpring = 50.0f;
    j->angularXDrive.positionDamper = 5.0f;
    // Copied after spring and damper are set, so both drives pull equally hard.
    j->angularYZDrive = j->angularXDrive;
    Quaternion target = math::euler(30.0f, 20.0f, 0.0f);
    j->targetRotation = target;
    step(300);
    EXPECT_LT(math::angle(o->transform().rotation(), target), 1.0f);
    // The second half starts from the first target, so the slerp drive has a real turn to make.
    j->rotationDriveMode = RotationDriveMode::Slerp;
    j->slerpDrive = j->angularXDrive;
    j->targetRotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    step(300);
    EXPECT_LT(math::angle(o->transform().rotation(), Quaternion(1.0f, 0.0f, 0.0f, 0.0f)), 1.0f);
}

TEST_F(JointTest, MaximumForceLimitsTheDrive)
{
    // A drive too weak for the weight lets the body sag; a strong one holds it.
    for (float maximum : {5.0f, math::kInfinity}) {
        Object* o = box("slider", {0.0f, 5.0f, 0.0f}, Vector3(1.0f), 2.0f);
        auto* j = o->addComponent<Joint>();
        // The y motion is left out on purpose: along y only the drive acts against gravity.
        j->xMotion = j->zMotion = JointMotion::Locked;
        j->angularXMotion = j->angularYMotion = j->angularZMotion = JointMotion::Locked;
        j->yDrive.positionSpring = 2000.0f;
        j->yDrive.positionDamper = 100.0f;
        j->yDrive.maximumForce = maximum;
        step(100);
        if (std::isfinite(maximum)) {
            // With 5 N against 19.62 N, the 2 kg body still falls at about 7.3 m/s², far past y =
            // 4 in 2 s.
            EXPECT_LT(o->transform().position().y, 4.0f);
        } else {
            // At rest the spring balances the weight: 19.62 / 2000 is a sag of about 0.01 m.
            EXPECT_NEAR(o->transform().position().y, 5.0f - 2.0f * 9.81f / 2000.0f, 0.01f);
        }
        destroyImmediate(o);
    }
}

TEST_F(JointTest, JointWithoutABodyIsLoggedOnce)
{
    Object* o = Object::create("lonely");
    o->addComponent<Joint>();
    // Several steps, because the message must not be repeated each time the joint is tried.
    step(3);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("without a RigidBody"), std::string::npos);
}

} // namespace

TEST_F(JointTest, AnUnevenXLimitStopsEachWayWhereItSays)
{
    // A block hung from a fixed one, turned hard each way about x: a knee that bends one way only.
    for (float spin : {3.0f, -3.0f}) {
        Object* base = box("base", {0.0f, 5.0f, 0.0f}, Vector3(0.2f), 1.0f);
        base->getComponent<RigidBody>()->setKinematic(true);
        Object* shin = box("shin", {0.0f, 4.5f, 0.0f}, Vector3(0.2f), 1.0f);
        auto* body = shin->getComponent<RigidBody>();
        body->setUseGravity(false);
        auto* j = shin->addComponent<Joint>();
        j->connectedBody = base->getComponent<RigidBody>();
        // Half a metre above the shin is the centre of the base, so the shin swings about that
        // point.
        j->anchor = {0.0f, 0.5f, 0.0f};
        j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
        j->angularXMotion = JointMotion::Limited;
        j->lowAngularXLimit.limit = -5.0f;
        j->highAngularXLimit.limit = 45.0f;
        j->angularYMotion = j->angularZMotion = JointMotion::Locked;
        for (int i = 0; i < 100; ++i) {
            // Set again before every step so the body keeps pushing against its stop. Unhindered,
            // 3 rad/s for 2 s would be about 344 degrees, well past either limit.
            body->setAngularVelocity({spin, 0.0f, 0.0f});
            step();
        }
        // The engine's turn about x: positive up to the high limit, negative down to the low one.
        float turned = math::signedAngle(math::kForward, shin->transform().forward(), math::kRight);
        EXPECT_NEAR(turned, spin > 0.0f ? 45.0f : -5.0f, 1.0f) << "spin " << spin;
        destroyImmediate(shin);
        destroyImmediate(base);
    }
}
