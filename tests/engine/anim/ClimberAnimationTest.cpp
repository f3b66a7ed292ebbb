// The climber's skeleton, clips and controller as shipped in assets/resources/climber.

#include "AnimFixture.h"

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace Quel {

// Stands in for the framework's behaviour of this name, which the controller names: it hears every
// state entry with the entered state's full-path hash.
class StateMachine : public StateMachineBehaviour {
public:
    static std::vector<int>& heard()
    {
        static std::vector<int> hashes;
        return hashes;
    }
    void onStateEnter(Animator&, const AnimatorStateInfo& state, int) override
    {
        heard().push_back(state.fullPathHash);
    }
};

} // namespace Quel

REGISTER_STATE_MACHINE_BEHAVIOUR(Quel::StateMachine);

namespace {

struct Climber : ::testing::Test {
    test::LogCapture logs;
    TestWorld tw;
    Object* model = nullptr;
    Animator* animator = nullptr;

    void SetUp() override
    {
        Quel::StateMachine::heard().clear();
        Object* skeleton = Resources::loadTemplate("climber/skeleton");
        ASSERT_NE(skeleton, nullptr);
        Object* actor = Object::create("actor");
        model = instantiate(*skeleton, actor);
        model->setName("model");
        animator = model->getComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller.get(), nullptr);
    }

    Transform& bone(const char* name)
    {
        Object* found = nullptr;
        model->visit([&](Object& o) {
            if (!found && o.name() == name) {
                found = &o;
            }
        });
        EXPECT_NE(found, nullptr) << name;
        return found ? found->transform() : model->transform();
    }
    AnimatorStateInfo state() const { return animator->getCurrentAnimatorStateInfo(0); }
    float lowestBone()
    {
        float lowest = 10.0f;
        model->visit([&](Object& o) {
            if (&o != model) {
                lowest = std::min(lowest, o.transform().position().y);
            }
        });
        return lowest;
    }
};

TEST_F(Climber, ControllerHasWhatTheCharacterNeeds)
{
    const AnimatorController& c = *animator->controller;
    ASSERT_EQ(c.layers().size(), 1u);
    EXPECT_EQ(c.layers()[0].name, "Base Layer");
    EXPECT_TRUE(c.layers()[0].ikPass);
    for (const char* s : {"idle", "move", "jump", "fall"}) {
        EXPECT_TRUE(animator->hasState(0, stableHash(std::string("Base Layer.") + s))) << s;
    }
    struct Param {
        const char* name;
        AnimatorParameterType type;
    };
    for (Param p : {Param{"move", AnimatorParameterType::Float}, Param{"jump", AnimatorParameterType::Bool},
                    Param{"jumpEnd", AnimatorParameterType::Trigger}}) {
        int i = c.parameterIndex(p.name);
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(c.parameters()[static_cast<std::size_t>(i)].type, p.type) << p.name;
    }
    // Every bone a clip keys is in the skeleton, and the behaviour class exists.
    tw.step(2);
    animator->setFloat("move", 1.0f);
    animator->play("jump");
    tw.step();
    animator->play("fall");
    tw.step();
    EXPECT_EQ(logs.count(LogLevel::Warning), 0);
    EXPECT_EQ(logs.count(LogLevel::Error), 0);
}

TEST_F(Climber, IdleBreathesAndMoveWalksByTheFloat)
{
    const Vector3 hips = Vector3(0.0f, 0.62f, 0.0f);
    tw.step();
    EXPECT_EQ(state().fullPathHash, stableHash("Base Layer.idle"));
    EXPECT_EQ(Quel::StateMachine::heard(), (std::vector<int>{stableHash("Base Layer.idle")}));
    // Breathing: the chest turns a little over the 3 s breath.
    Quaternion chestStart = bone("Chest").localRotation();
    tw.step(90);
    float breath = math::angle(chestStart, bone("Chest").localRotation());
    EXPECT_GT(breath, 2.0f);
    EXPECT_LT(breath, 8.0f);

    animator->setFloat("move", 1.0f);
    tw.step();
    EXPECT_EQ(animator->getNextAnimatorStateInfo(0).fullPathHash, stableHash("Base Layer.move"));
    tw.step(20);
    EXPECT_EQ(state().fullPathHash, stableHash("Base Layer.move"));
    // Over one stride each thigh swings through more than 45 degrees, the two in opposite phase.
    float lowest = 10.0f;
    float leftMin = 1e9f, leftMax = -1e9f;
    for (int i = 0; i < 30; ++i) {
        tw.step();
        float pitch = math::signedAngle(math::kUp * -1.0f,
                                        bone("LThigh").localRotation() * (math::kUp * -1.0f), math::kRight);
        leftMin = std::min(leftMin, pitch);
        leftMax = std::max(leftMax, pitch);
        lowest = std::min(lowest, lowestBone());
        EXPECT_LT(math::distance(bone("Hips").position(), hips), 1e-5f) << "no root motion";
    }
    EXPECT_GT(leftMax - leftMin, 45.0f);
    EXPECT_GT(lowest, 0.0f) << "no bone dips below the ground";

    animator->setFloat("move", 0.0f);
    tw.step(15);
    EXPECT_EQ(state().fullPathHash, stableHash("Base Layer.idle"));
}

TEST_F(Climber, JumpTucksAndLandsOnJumpEndAfterItsExitTime)
{
    tw.step();
    animator->crossFadeInFixedTime(stableHash("Base Layer.jump"), 0.1f, 0);
    tw.step();
    // Set at once, as a jump that starts on the ground sets it: the jump still plays out.
    animator->setTrigger("jumpEnd");
    tw.step(20);
    EXPECT_EQ(state().fullPathHash, stableHash("Base Layer.jump"));
    // Tucked: the knees are high and the feet well off the ground.
    EXPECT_GT(bone("LFoot").position().y, 0.3f);
    EXPECT_GT(bone("LShin").position().z, 0.15f);
    tw.step(20);
    EXPECT_EQ(animator->getNextAnimatorStateInfo(0).fullPathHash, stableHash("Base Layer.idle"));
    EXPECT_FALSE(animator->getBool("jumpEnd"));
    tw.step(10);
    EXPECT_EQ(state().fullPathHash, stableHash("Base Layer.idle"));
}

TEST_F(Climber, FallSpreadsTheArms)
{
    tw.step();
    animator->crossFadeInFixedTime("fall", 0.1f, 0);
    tw.step(30);
    EXPECT_EQ(state().fullPathHash, stableHash("Base Layer.fall"));
    EXPECT_TRUE(state().loop);
    // Both hands are out to the sides and above the shoulders.
    EXPECT_LT(bone("LHand").position().x, -0.5f);
    EXPECT_GT(bone("RHand").position().x, 0.5f);
    EXPECT_GT(bone("LHand").position().y, bone("LUpperArm").position().y);
}

} // namespace
