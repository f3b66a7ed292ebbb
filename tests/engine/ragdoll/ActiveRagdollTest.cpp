// The climber's rig with real physics, measured rather than looked at.

#include "RigFixture.h"

#include "engine/core/Type.h"

#include <gtest/gtest.h>

#include <random>

using namespace engine;
using rig_test::RigWorld;

namespace {

// Positions in the rig's muscle list, passed to body() and target(). They hold only while the
// climber asset keeps its muscles in this order, as do the bare 1 (spine) and 2 (chest) used
// further down.
constexpr int kHead = 3;
constexpr int kHips = 0;
constexpr int kRightForearm = 7;

TEST(ActiveRagdoll, StandsAMinuteWithTheHeadAtItsAnimatedHeight)
{
    RigWorld w;
    float worst = 0.0f;
    // Settling time, 25 steps, that stays out of the measurement.
    w.seconds(0.5);
    for (int i = 0; i < 50 * 60; ++i) {
        w.step();
        // Only the height is compared, so swaying sideways counts just as far as it lowers the
        // head.
        worst =
            std::max(worst, std::fabs(w.body(kHead).transform().position().y - w.target(kHead).position().y));
    }
    EXPECT_LT(worst, 0.05f);
    // A head held at its height with the help of clamping would still fail here.
    EXPECT_EQ(w.rig->clampCount(), 0);
    RecordProperty("headDeviationCm", std::to_string(worst * 100.0f));
}

TEST(ActiveRagdoll, FallsLimpComesToRestAndStandsUpAgain)
{
    RigWorld w;
    w.seconds(1.0);
    // With both weights at zero neither pins nor muscles hold the pose, and the body drops under
    // gravity.
    w.setWeights(0.0f, 0.0f);
    w.seconds(6.0);
    EXPECT_LT(w.body(kHead).transform().position().y, 0.6f) << "fell";
    EXPECT_LT(w.fastest(), 0.1f) << "at rest";
    w.setWeights(1.0f, 1.0f);
    w.seconds(5.0);
    // Full distances rather than heights: the body has to get back to where its targets are, not
    // merely upright somewhere else on the floor.
    EXPECT_LT(math::distance(w.body(kHead).transform().position(), w.target(kHead).position()), 0.1f);
    EXPECT_LT(math::distance(w.body(kHips).transform().position(), w.target(kHips).position()), 0.1f);
}

TEST(ActiveRagdoll, HangsAMinuteByOneHandWithoutComingApart)
{
    // One pass fully limp and one with the muscles driving. Each builds its own world, so the
    // second does not inherit the swing of the first.
    for (float muscle : {0.0f, 1.0f}) {
        SCOPED_TRACE(muscle);
        // Without a floor the grip is the one thing that can stop the fall.
        RigWorld w(false);
        w.rig->teleport(Vector3(0.0f, 4.0f, 0.0f), Quaternion{});
        // A bar held by the right hand's grip point, as a grab holds it.
        RigidBody& hand = w.body(kRightForearm);
        Object* bar = Object::create("bar");
        // The bar sits exactly on the point used as the joint's anchor below, so the grip starts
        // with no gap to close and no jolt.
        bar->transform().setPosition(hand.transform().transformPoint(Vector3(-0.35f, 0.0f, 0.0f)));
        auto* barBody = bar->addComponent<RigidBody>();
        // Kinematic, so the weight hanging from it cannot drag the bar down.
        barBody->setKinematic(true);
        auto* grip = hand.object().addComponent<Joint>();
        grip->connectedBody = barBody;
        grip->anchor = Vector3(-0.35f, 0.0f, 0.0f);
        grip->xMotion = grip->yMotion = grip->zMotion = JointMotion::Locked;
        // A grab carries the whole body: it needs the iterations the rig's own joints have.
        grip->solverIterations = 20;
        // Puts the grip among the joints that separation() measures. It has to happen before the
        // first step, while hand and bar still coincide, because the present positions are what
        // gets recorded.
        w.addAnchor(hand, barBody, grip->anchor);
        // The pin weight is zero in both passes: pins would carry part of the load and hide a
        // stretching joint.
        w.setWeights(0.0f, muscle);

        float worst = 0.0f;
        float fastest = 0.0f;
        for (int i = 0; i < 50 * 60; ++i) {
            // After one second of hanging (step 50 at 50 a second) every body gets the same 1.5
            // m/s along z. A velocity change ignores mass, so the body starts to swing as a whole
            // instead of being pulled apart by the push itself.
            if (i == 50) {
                for (const Muscle& m : w.rig->muscles) {
                    m.body->addForce(Vector3(0.0f, 0.0f, 1.5f), ForceMode::VelocityChange);
                }
            }
            w.step();
            worst = std::max(worst, w.separation());
            fastest = std::max(fastest, w.fastest());
        }
        EXPECT_LT(worst, 0.015f);
        EXPECT_LT(fastest, w.rig->maxSpeed);
        EXPECT_EQ(w.rig->clampCount(), 0);
        // A name for each pass, so the second result does not overwrite the first.
        RecordProperty(muscle > 0.0f ? "hangDrivenSeparationCm" : "hangLimpSeparationCm",
                       std::to_string(worst * 100.0f));
    }
}

TEST(ActiveRagdoll, FollowsItsTargetWalkingForward)
{
    RigWorld w;
    w.seconds(1.0);
    w.animator->setFloat("move", 1.0f);
    constexpr float kSpeed = 1.5f; // metres per second
    float worst = 0.0f;
    for (int i = 0; i < 50 * 6; ++i) {
        // 1.5 / 50 = 0.03 m a step, applied before the step so that the physics chases the
        // target's new place.
        w.actor->transform().translate(Vector3(0.0f, 0.0f, kSpeed / 50.0f), true);
        w.step();
        // The first second is left out: the body starts from rest and needs time to reach walking
        // speed.
        if (i >= 50) {
            Vector3 off = w.target(kHips).position() - w.body(kHips).transform().position();
            worst = std::max(worst, math::length(off));
        }
    }
    EXPECT_LT(worst, 0.1f);
    // 300 steps of 0.03 m carry the actor 9 m, so a body within 0.1 m of it is well past 8.
    // Without this check a walk in which nothing moved would pass, since the offset would stay
    // small.
    EXPECT_GT(w.body(kHips).transform().position().z, 8.0f);
}

TEST(ActiveRagdoll, TenMinutesOfRandomWeightsAndPushesStayFinite)
{
    RigWorld w;
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    bool finite = true;
    // Stops at the first second that ends with a value that is not finite, since nothing after it
    // would tell more.
    for (int second = 0; second < 600 && finite; ++second) {
        // Every other second the rig's overall weights and those of each muscle are drawn anew,
        // which gives uneven mixes such as a firm arm on a limp chest.
        if (second % 2 == 0) {
            w.setWeights(unit(random), unit(random));
            for (Muscle& m : w.rig->muscles) {
                m.pinWeight = unit(random);
                m.muscleWeight = unit(random);
            }
        }
        RigidBody& pushed = w.body(static_cast<int>(random() % w.rig->muscles.size()));
        Vector3 push(unit(random) - 0.5f, unit(random) * 0.5f, unit(random) - 0.5f);
        // Up to 100 either way along x and z, and from 0 to 100 upwards, as one impulse on one
        // body.
        pushed.addForce(push * 200.0f, ForceMode::Impulse);
        w.seconds(1.0);
        finite = w.finite();
    }
    EXPECT_TRUE(finite);
}

TEST(ActiveRagdoll, TwoRunsEndInTheSamePose)
{
    // Each call builds and tears down a whole world, so anything left behind by the first run
    // would show up as a different hash in the second.
    auto run = [] {
        RigWorld w;
        w.seconds(1.0);
        w.body(kHead).addForce(Vector3(40.0f, 0.0f, 25.0f), ForceMode::Impulse);
        w.seconds(1.0);
        w.setWeights(0.0f, 0.3f);
        w.seconds(2.0);
        return w.poseHash();
    };
    // The hash covers raw bytes: the poses must match to the last bit, not within a tolerance.
    EXPECT_EQ(run(), run());
}

TEST(ActiveRagdoll, TeleportMovesEverythingByOneRigidMove)
{
    RigWorld w;
    w.seconds(1.0);
    std::vector<Vector3> before;
    // Offsets from the actor along the world's axes. After the teleport each must be the same
    // offset, turned.
    for (const Muscle& m : w.rig->muscles) {
        before.push_back(m.body->transform().position() - w.actor->transform().position());
    }
    const Quaternion turn = math::euler(0.0f, 90.0f, 0.0f);
    w.rig->teleport(Vector3(5.0f, 2.0f, 3.0f), turn);
    EXPECT_LT(math::distance(w.actor->transform().position(), Vector3(5.0f, 2.0f, 3.0f)), 1e-5f);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const RigidBody& b = *w.rig->muscles[i].body;
        // A body 1 m along z from the actor, for example, is expected 1 m along x after the
        // quarter turn about y, at (6, 2, 3).
        EXPECT_LT(math::distance(b.transform().position(), Vector3(5.0f, 2.0f, 3.0f) + turn * before[i]),
                  1e-4f)
            << i;
        EXPECT_EQ(b.velocity(), Vector3(0.0f));
    }
    // No snap: the bodies fall as one from the teleported pose rather than being thrown at targets.
    w.step();
    EXPECT_LT(w.fastest(), 1.0f);
}

TEST(ActiveRagdoll, SteadiesMassesInertiaContactsAndSleep)
{
    RigWorld w;
    float total = 0.0f;
    for (std::size_t i = 0; i < w.rig->muscles.size(); ++i) {
        const Muscle& m = w.rig->muscles[i];
        total += m.body->mass();
        EXPECT_EQ(m.body->sleepThreshold(), 0.0f);
        // The root muscle has no joint and so no parent to compare its mass with.
        if (m.joint) {
            EXPECT_FALSE(m.joint->enableCollision);
            float ratio = m.body->mass() / m.joint->connectedBody->mass();
            // Neighbours may differ by a fifth at most; the 1e-4 only absorbs rounding.
            EXPECT_GE(ratio, 0.8f - 1e-4f) << i;
            EXPECT_LE(ratio, 1.2f + 1e-4f) << i;
        }
    }
    EXPECT_NEAR(total, 60.0f, 0.2f);
    // The chest holds the head and both arms: it turns harder than its own shape alone would.
    Vector3 chest = w.body(2).inertiaTensor();
    Vector3 head = w.body(kHead).inertiaTensor();
    // The sum of the three moments does not depend on how each body's axes are turned, so the two
    // can be compared directly.
    EXPECT_GE(chest.x + chest.y + chest.z, head.x + head.y + head.z);
}

TEST(ActiveRagdoll, UnevenMassesAreBroughtWithinRangeKeepingTheTotal)
{
    Layers::resetToDefaults();
    World world;
    Object* rigObject = Object::create("rig");
    // Kept inactive until the muscle list is complete. The masses are checked straight after
    // activation, with no step between, so the rig has to even them out while it is being
    // activated.
    rigObject->setActive(false);
    std::vector<RigidBody*> bodies;
    // Child to parent these are 0.2 and 0.25, both far below the permitted 0.8.
    const float masses[] = {10.0f, 2.0f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        Object* o = Object::create("b" + std::to_string(i), rigObject);
        o->transform().setPosition(Vector3(0.0f, 1.0f + 0.3f * static_cast<float>(i), 0.0f));
        auto* b = o->addComponent<RigidBody>();
        b->setMass(masses[i]);
        o->addComponent<BoxCollider>()->size = Vector3(0.2f);
        bodies.push_back(b);
    }
    auto* rig = rigObject->addComponent<ActiveRagdoll>();
    for (int i = 0; i < 3; ++i) {
        Muscle m;
        m.body = bodies[static_cast<std::size_t>(i)];
        m.target = &bodies[static_cast<std::size_t>(i)]->object();
        if (i > 0) {
            auto* j = bodies[static_cast<std::size_t>(i)]->object().addComponent<Joint>();
            j->connectedBody = bodies[static_cast<std::size_t>(i - 1)];
            // Switched on by hand, so that finding it off at the end shows the rig did it.
            j->enableCollision = true;
            m.joint = j;
        }
        rig->muscles.push_back(m);
    }
    rigObject->setActive(true);
    float total = 0.0f;
    for (int i = 0; i < 3; ++i) {
        total += bodies[static_cast<std::size_t>(i)]->mass();
        if (i > 0) {
            float ratio =
                bodies[static_cast<std::size_t>(i)]->mass() / bodies[static_cast<std::size_t>(i - 1)]->mass();
            // Both links end at the lower limit. With the total kept, the root is 12.5 / (1 + 0.8
            // + 0.64) = 5.12, followed by 4.10 and 3.28.
            EXPECT_NEAR(ratio, 0.8f, 1e-4f) << i;
        }
    }
    EXPECT_NEAR(total, 12.5f, 1e-3f);
    EXPECT_FALSE(rig->muscles[1].joint->enableCollision);
}

// Bends the spine's target by 20 degrees about x each time the rig reads its pose, and notes what
// it saw before bending.
class Bender : public Script {
public:
    ActiveRagdoll* rig = nullptr;
    int calls = 0;
    float seenPitch = 0.0f;
    // Needs rig to be set first. The listener is registered with this script as its owner, which
    // ties its life to the script's.
    void listen()
    {
        rig->addReadListener(*this, [this] {
            ++calls;
            Transform& t = rig->muscles[1].target->transform();
            // Read before bending: if an earlier bend were still in the pose, it would show here
            // as 20, 40, 60 degrees and so on.
            seenPitch = math::eulerAngles(t.localRotation()).x;
            t.setLocalRotation(t.localRotation() * math::euler(20.0f, 0.0f, 0.0f));
        });
    }
};

TEST(ActiveRagdoll, ReadListenersRunAfterTheAnimatorAndBeforeTheDrives)
{
    RigWorld w;
    // The animator is off while the listener registers and comes back on afterwards. The listener
    // must still see the animator's pose, whichever of the two was enabled last.
    w.animator->setEnabled(false);
    auto* bender = w.climber->addComponent<Bender>();
    bender->rig = w.rig;
    bender->listen();
    w.animator->setEnabled(true);
    w.seconds(2.0);
    // Two seconds at 50 steps a second: one read for each step.
    EXPECT_EQ(bender->calls, 100);
    // Each read starts from the animator's pose, so the bends do not add up frame after frame.
    EXPECT_LT(std::min(bender->seenPitch, 360.0f - bender->seenPitch), 5.0f);
    // And the drives follow the bent target: the spine leans about 20 degrees more than the hips.
    float lean = math::angle(w.body(kHips).transform().rotation(), w.body(1).transform().rotation());
    // Well short of 20, which leaves room for the bend of the animated pose itself and for the
    // drives' lag.
    EXPECT_GT(lean, 12.0f);
    // A listener whose owner is gone is not called again.
    destroyImmediate(bender);
    // Ten more steps with the script destroyed. Getting through them is the whole check, as a call
    // into it would use freed memory.
    w.seconds(0.2);
    SUCCEED();
}

} // namespace

REGISTER_TYPE(Bender);
