#include "PhysicsFixture.h"

#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

using SleepTest = PhysicsFixture;

// A 1 m pendulum let go 10 degrees off the vertical keeps swinging: at the top of each swing it is
// slow, but gravity is still moving it.
TEST_F(SleepTest, SlowPendulumSwingsOnForAMinute)
{
    const Vector3 pivot{0.0f, 5.0f, 0.0f};
    float start = std::sin(10.0f * math::kDegToRad);
    Object* bob = sphere("bob", pivot + Vector3(start, -std::cos(10.0f * math::kDegToRad), 0.0f), 0.1f, 1.0f);
    auto* joint = bob->addComponent<Joint>();
    joint->anchor = pivot - bob->transform().position();
    joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
    auto* body = bob->getComponent<RigidBody>();
    float reach = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        step();
        ASSERT_FALSE(body->isSleeping()) << "asleep after " << seconds() << " s";
        if (i >= 2900) {
            reach = std::max(reach, std::fabs(bob->transform().position().x));
        }
    }
    EXPECT_GT(reach, 0.25f * start); // swinging still, if damped by the default angular drag
}

// A box sliding on ice at 0.3 m/s goes on sliding; with friction it stops and then sleeps.
TEST_F(SleepTest, SlowSlideGoesOnUntilFrictionEndsIt)
{
    for (float friction : {0.0f, 0.6f}) {
        SCOPED_TRACE(friction);
        Object* floor = ground();
        floor->getComponent<BoxCollider>()->material.friction = friction;
        Object* crate = box("crate", {0.0f, 0.25f, 0.0f}, Vector3(0.5f), 1.0f);
        crate->getComponent<BoxCollider>()->material.friction = friction;
        auto* body = crate->getComponent<RigidBody>();
        step(5);
        body->setVelocity({0.3f, 0.0f, 0.0f});
        step(500);
        if (friction == 0.0f) {
            EXPECT_FALSE(body->isSleeping());
            EXPECT_NEAR(crate->transform().position().x, 3.0f, 0.05f);
        } else {
            EXPECT_TRUE(body->isSleeping());
            EXPECT_LT(crate->transform().position().x, 0.1f);
        }
        destroyImmediate(crate);
        destroyImmediate(floor);
    }
}

TEST_F(SleepTest, RestingPileSleepsWithinTwoSeconds)
{
    ground();
    std::vector<RigidBody*> pile;
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < 3 - layer; ++i) {
            float x = static_cast<float>(i) * 1.0f + 0.5f * static_cast<float>(layer);
            pile.push_back(box("crate", {x, 0.5f + static_cast<float>(layer), 0.0f}, Vector3(1.0f), 2.0f)
                               ->getComponent<RigidBody>());
        }
    }
    step(110); // 2.2 s: the rule is 2 s below the threshold
    for (RigidBody* b : pile) {
        EXPECT_TRUE(b->isSleeping()) << b->object().transform().position().y;
    }
}

using StackTest = PhysicsFixture;

struct Stack {
    const char* name;
    int count;
    float size;    ///< metres, cubes
    float massA;   ///< kilograms of the even boxes from the bottom ...
    float massB;   ///< ... and of the odd ones
    int steps;
};

class Stacks : public StackTest, public ::testing::WithParamInterface<Stack> {};

// Crates stacked in a level stand still: the top one stays within 1 cm of where it was put.
TEST_P(Stacks, StandStill)
{
    const Stack& s = GetParam();
    ground();
    std::vector<Object*> boxes;
    for (int i = 0; i < s.count; ++i) {
        float y = s.size * (0.5f + static_cast<float>(i));
        boxes.push_back(box("box" + std::to_string(i), {0.0f, y, 0.0f}, Vector3(s.size), i % 2 ? s.massB : s.massA));
    }
    float moved = 0.0f;
    for (int i = 0; i < s.steps; ++i) {
        step();
        for (int k = 0; k < s.count; ++k) {
            float y = s.size * (0.5f + static_cast<float>(k));
            moved = std::max(moved, math::distance(boxes[k]->transform().position(), Vector3(0.0f, y, 0.0f)));
        }
    }
    EXPECT_LT(moved, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Stacks,
                         ::testing::Values(Stack{"ten", 10, 1.0f, 2.0f, 2.0f, 1500},
                                           Stack{"eightSmall", 8, 0.5f, 1.0f, 1.0f, 500},
                                           Stack{"alternatingMasses", 5, 1.0f, 1.0f, 4.0f, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
