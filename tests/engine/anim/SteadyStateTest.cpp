// An animator in steady state allocates nothing a frame: the climber walking by a blend, fading
// between states and reaching with a hand. This binary counts every heap allocation.

#include "../../support/AllocationCounter.h"
#include "../core/Spy.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Sets a hand goal and a look-at target in every IK pass, so that the counted frames include the
// IK work and not just the blending.
class Reach : public Script, public IAnimatorIK {
public:
    void onAnimatorIK(int) override
    {
        auto* a = getComponent<Animator>();
        a->setIKPosition(AvatarIKGoal::RightHand, Vector3(0.4f, 1.2f, 0.4f));
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->setLookAtPosition(Vector3(0.0f, 1.5f, 2.0f));
        a->setLookAtWeight(0.5f);
    }
};

} // namespace

REGISTER_TYPE(Reach);

TEST(AnimatorSteadyState, WalkingFadingAndReachingAllocateNothingAFrame)
{
    Log::setEcho(false);
    TestWorld tw;
    Object* actor = Object::create("actor");
    Object* model = instantiate(*Resources::loadTemplate("climber/skeleton"), actor);
    auto* animator = model->getComponent<Animator>();
    model->addComponent<Reach>();
    animator->setFloat("move", 0.6f);
    // The walk and both fades run once before the count starts, so that whatever is allocated on
    // first use is not charged to the steady state.
    tw.step(30);
    animator->crossFadeInFixedTime("jump", 0.1f, 0);
    tw.step(10);
    animator->crossFadeInFixedTime("move", 0.1f, 0);
    tw.step(10);

    uint64_t before = testing_support::allocationCount();
    for (int i = 0; i < 60; ++i) {
        // Alternates between 0.5 and 1.0, so the blend weights change on every frame.
        animator->setFloat("move", 0.5f + 0.5f * static_cast<float>(i % 2));
        // Starts a fade inside the counted frames, so that its start is measured too.
        if (i == 20) {
            animator->crossFadeInFixedTime("idle", 0.2f, 0);
        }
        tw.step();
    }
    // Checked once after the loop, because an assertion that allocates inside it would be counted
    // as well.
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
}
