/*
 * Poses a two-bone arm and a head through the animator's IK pass and checks where the bones end
 * up. ArmWorld builds the skeleton and a controller with two layers. During a step the animator
 * calls Reacher for each layer with an IK pass, and Reacher hands over the goals held in its
 * fields. A test therefore sets those fields first, then steps the world, then reads the bones'
 * world transforms.
 */
#include "AnimFixture.h"

#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Type.h"

#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace {

// Sets the goals it is given in every pass, and notes the layers it is called for.
class Reacher : public Script, public IAnimatorIK {
public:
    Vector3 target{0.0f};
    float weight = 1.0f;
    bool rotate = false;
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool look = false;
    Vector3 lookAt{0.0f};
    std::vector<int> calls;

    void onAnimatorIK(int layerIndex) override
    {
        calls.push_back(layerIndex);
        auto* a = getComponent<Animator>();
        // Goals last one pass, so target and weight are set again on every call; a changed field
        // takes effect at the next step.
        a->setIKPosition(AvatarIKGoal::LeftHand, target);
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, weight);
        if (rotate) {
            a->setIKRotation(AvatarIKGoal::LeftHand, rotation);
            a->setIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
        }
        if (look) {
            a->setLookAtPosition(lookAt);
            a->setLookAtWeight(1.0f);
        }
    }
};

} // namespace

REGISTER_TYPE(Reacher);

namespace {

// An arm hanging from a shoulder at (0.2, 1.5, 0): upper arm and forearm 0.3 m each, a little bent.
struct ArmWorld {
    anim_test::AnimWorld w;
    Object* upper = nullptr;
    Object* fore = nullptr;
    Object* hand = nullptr;
    Object* head = nullptr;
    Reacher* reacher = nullptr;
    const Vector3 shoulder{0.2f, 1.5f, 0.0f};

    // Of the two layers the first ikLayers have an IK pass. The count is part of the asset name,
    // so that one test can build both variants without a name clash.
    explicit ArmWorld(int ikLayers = 1)
    {
        json layers = json::array();
        for (int i = 0; i < 2; ++i) {
            layers.push_back(
                {{"name", "L" + std::to_string(i)}, {"ikPass", i < ikLayers}, {"states", {{{"name", "s"}}}}});
        }
        w.makeAnimator(anim_test::addController("ik/ctl" + std::to_string(ikLayers), {{"layers", layers}}));
        Object* chest = w.bone("Chest", nullptr, Vector3(0.0f, 1.5f, 0.0f));
        upper = w.bone("LUpperArm", chest, Vector3(0.2f, 0.0f, 0.0f));
        fore = w.bone("LForearm", upper, Vector3(0.0f, -0.3f, 0.0f));
        // With this bend the animated hand is at about (0.2, 0.905, 0.052), not straight below the
        // shoulder.
        fore->transform().setLocalRotation(math::euler(-10.0f, 0.0f, 0.0f));
        hand = w.bone("LHand", fore, Vector3(0.0f, -0.3f, 0.0f));
        head = w.bone("Head", chest, Vector3(0.0f, 0.4f, 0.0f));
        // Sits on the same object as the Animator, which the callback looks up with getComponent.
        reacher = w.model->addComponent<Reacher>();
    }
    Vector3 handAt() const { return hand->transform().position(); }
};

TEST(AnimatorIK, HandReachesAGoalItCanReach)
{
    ArmWorld a;
    // The goals are about 0.42, 0.46 and 0.33 m from the shoulder, all within the arm's 0.6 m.
    for (Vector3 goal :
         {Vector3(0.45f, 1.35f, 0.3f), Vector3(0.2f, 1.6f, 0.45f), Vector3(0.1f, 1.2f, 0.1f)}) {
        a.reacher->target = goal;
        a.w.step();
        EXPECT_LT(math::distance(a.handAt(), goal), 0.01f) << goal.x << " " << goal.y << " " << goal.z;
        // The bones keep their lengths.
        EXPECT_NEAR(math::distance(a.fore->transform().position(), a.shoulder), 0.3f, 1e-4f);
        EXPECT_NEAR(math::distance(a.handAt(), a.fore->transform().position()), 0.3f, 1e-4f);
    }
}

TEST(AnimatorIK, HandGoesStraightTowardAGoalOutOfReach)
{
    ArmWorld a;
    const Vector3 goal(1.5f, 1.8f, 0.9f);
    a.reacher->target = goal;
    a.w.step();
    Vector3 along = math::normalizeSafe(goal - a.shoulder);
    // The goal is 1.61 m away, so the arm is stretched to its full 0.3 + 0.3 m along the line to
    // it.
    EXPECT_LT(math::distance(a.handAt(), a.shoulder + along * 0.6f), 0.01f);
    // Half the weight: half way from the animated hand to the goal, so still out of reach.
    a.reacher->weight = 0.5f;
    a.w.step();
    // Worked out from the bone offsets, since handAt() gives the pose after IK.
    Vector3 animated =
        a.shoulder + Vector3(0.0f, -0.3f, 0.0f) + math::euler(-10.0f, 0.0f, 0.0f) * Vector3(0, -0.3f, 0);
    // This point is about 0.82 m from the shoulder, still more than 0.6, so the arm stays
    // stretched and only its direction changes.
    Vector3 halfway = math::lerp(animated, goal, 0.5f);
    EXPECT_LT(math::distance(a.handAt(), a.shoulder + math::normalizeSafe(halfway - a.shoulder) * 0.6f),
              0.01f);
}

TEST(AnimatorIK, StraightArmBendsAndGoalsLastOnePass)
{
    ArmWorld a;
    // With no bend the three joints lie on one line, so the pose itself gives no plane for the
    // elbow to bend in.
    a.fore->transform().setLocalRotation(Quaternion{});
    const Vector3 goal(0.2f, 1.25f, 0.25f);
    a.reacher->target = goal;
    a.w.step();
    EXPECT_LT(math::distance(a.handAt(), goal), 0.01f);
    // Without a goal in the pass the arm is back in its animated pose.
    a.w.model->getComponent<Reacher>()->setEnabled(false);
    a.w.step();
    EXPECT_LT(math::distance(a.handAt(), a.shoulder + Vector3(0.0f, -0.6f, 0.0f)), 1e-4f);
    // Nothing set this to zero explicitly: the weight of 1 from the step before has not carried
    // over.
    EXPECT_EQ(a.w.animator->getIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
}

TEST(AnimatorIK, RotationGoalAndLookAt)
{
    ArmWorld a;
    a.reacher->target = Vector3(0.45f, 1.35f, 0.3f);
    a.reacher->rotate = true;
    a.reacher->rotation = math::euler(20.0f, 30.0f, 40.0f);
    a.reacher->look = true;
    a.reacher->lookAt = Vector3(3.0f, 1.9f, 3.0f);
    a.w.step();
    // The goal is a world rotation, so it is compared with the hand's world rotation, whatever the
    // arm above it does.
    EXPECT_LT(math::angle(a.hand->transform().rotation(), a.reacher->rotation), 0.01f);
    // The head is at (0, 1.9, 0), level with the target, so it has to turn 45 degrees sideways.
    Vector3 toTarget = a.reacher->lookAt - a.head->transform().position();
    EXPECT_LT(math::angle(a.head->transform().forward(), toTarget), 0.01f);
}

TEST(AnimatorIK, CalledOncePerIKLayer)
{
    ArmWorld one(1);
    one.w.step(3);
    EXPECT_EQ(one.reacher->calls, (std::vector<int>{0, 0, 0}));
    ArmWorld two(2);
    two.w.step(2);
    // Within a step the layers are called in order, and the list keeps growing over the steps.
    EXPECT_EQ(two.reacher->calls, (std::vector<int>{0, 1, 0, 1}));
}

} // namespace
