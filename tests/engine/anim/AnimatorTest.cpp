/*
 * Drives an Animator frame by frame and checks its states, fades, callbacks and parameters.
 * Controllers come from JSON, mostly through the shared two-state document. Registered behaviours
 * write each state entry to a shared list, while clips that hold a constant yaw make the bone's
 * angle a direct reading of the fade. A frame is 1/60 s, so a fade of 0.25 s takes 15 frames and
 * turns the bone 6 of 90 degrees in each. The last tests cover blending, layers, faulty documents
 * and loading from files.
 */
#include "AnimFixture.h"

#include "engine/anim/StableHash.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using anim_test::AnimWorld;
using anim_test::yawOf;
using nlohmann::json;

namespace {

// One entry callback, with the frame it came in and the state's time at that moment, so tests can
// check when a state was entered as well as which.
struct Entry {
    int64_t frame;
    std::string state;
    int fullPathHash;
    float normalizedTime;
    int layer;
};

// Shared by the recorders the animator creates, which a test has no pointer to. It outlives a
// test, so each test that reads it clears it first.
std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

// Notes every state entry it hears of.
class EntryRecorder : public StateMachineBehaviour {
public:
    void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) override
    {
        // Matches by short name, so it works in whatever layer the state is; an unknown state is
        // noted as "?".
        std::string name = state.isName("a") ? "a" : state.isName("b") ? "b" : state.isName("c") ? "c" : "?";
        entries().push_back(
            Entry{Time::frameCount(), name, state.fullPathHash, state.normalizedTime, layerIndex});
    }
};

// Fades into "b" from its entry callback, which counts for the next update.
class FadeOnEnter : public StateMachineBehaviour {
public:
    void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int) override
    {
        if (state.isName("c")) {
            // A fade of 0 s is an instant change. Only "c" asks for it, so entering "b" does not
            // ask again.
            animator.crossFadeInFixedTime("b", 0.0f, 0);
        }
    }
};

} // namespace

// The controllers name these classes as strings in their "behaviours" lists, and registration is
// what lets those names be found.
REGISTER_STATE_MACHINE_BEHAVIOUR(EntryRecorder);
REGISTER_STATE_MACHINE_BEHAVIOUR(FadeOnEnter);

namespace {

// Two states that hold "Bone" at yaw 0 and 90 (clips of 1 s), "c" at 45 with 2 s, triggers between
// them, fades of a quarter second (15 frames at 60 per second).
json twoStateController()
{
    // The recorder sits on the layer, so it hears of every state in it. The exit from b to c needs
    // both its time and "hold"; the others need only their trigger. State c has no way out, so a
    // test that reaches it stays there unless it asks for another state.
    return json::parse(R"({
      "parameters": [
        {"name": "go", "type": "trigger"},
        {"name": "back", "type": "trigger"},
        {"name": "hold", "type": "bool"},
        {"name": "count", "type": "int", "default": 2},
        {"name": "move", "type": "float", "default": 0.25}
      ],
      "layers": [{
        "name": "Base Layer",
        "behaviours": ["EntryRecorder"],
        "defaultState": "a",
        "states": [
          {"name": "a", "clip": "test/a",
           "transitions": [{"to": "b", "duration": 0.25, "conditions": [{"parameter": "go"}]}]},
          {"name": "b", "clip": "test/b",
           "transitions": [{"to": "a", "duration": 0.25, "conditions": [{"parameter": "back"}]},
                           {"to": "c", "exitTime": 0.51, "duration": 0, "conditions": [{"parameter": "hold"}]}]},
          {"name": "c", "clip": "test/c", "speed": 2}
        ]
      }]
    })");
}

class AnimatorMachine : public ::testing::Test {
protected:
    AnimWorld w;
    Object* bone = nullptr;

    void SetUp() override
    {
        // The list is static and still holds the entries of the test before.
        entries().clear();
        anim_test::addYawClip("test/a", "Bone", 0.0f);
        anim_test::addYawClip("test/b", "Bone", 90.0f);
        anim_test::addYawClip("test/c", "Bone", 45.0f, 2.0f);
        w.makeAnimator(anim_test::addController("test/two", twoStateController()));
        // Created after makeAnimator, because the bone hangs under the model made there.
        bone = w.bone("Bone", nullptr, Vector3(0.0f, 1.0f, 0.0f));
    }

    float boneYaw() const { return yawOf(bone->transform().localRotation()); }
    AnimatorStateInfo current() const { return w.animator->getCurrentAnimatorStateInfo(0); }
    AnimatorStateInfo next() const { return w.animator->getNextAnimatorStateInfo(0); }
};

TEST_F(AnimatorMachine, DefaultStateIsEnteredOnTheFirstUpdate)
{
    // Before the first update there is no current state, and its hash reads 0.
    EXPECT_EQ(current().fullPathHash, 0);
    w.step();
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].state, "a");
    EXPECT_EQ(entries()[0].frame, 1);
    EXPECT_EQ(entries()[0].normalizedTime, 0.0f);
    EXPECT_EQ(current().fullPathHash, stableHash("Base Layer.a"));
    EXPECT_EQ(current().shortNameHash, stableHash("a"));
    // The state is entered at time 0 and then advanced in the same update, so after one frame it
    // stands at 1/60 although the callback saw 0.
    EXPECT_NEAR(current().normalizedTime, 1.0f / 60.0f, 1e-6f);
    EXPECT_FLOAT_EQ(current().length, 1.0f);
    EXPECT_TRUE(current().loop);
    EXPECT_FALSE(w.animator->isInTransition(0));
    EXPECT_EQ(next().fullPathHash, 0);
}

TEST_F(AnimatorMachine, CrossFadeTimelineAndEnterAtItsStart)
{
    w.step(10);
    w.animator->setTrigger("go");
    w.step();
    // The transition begins in this frame's update, and b hears of it now, not when it ends.
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[1].state, "b");
    EXPECT_EQ(entries()[1].frame, 11);
    EXPECT_EQ(entries()[1].fullPathHash, stableHash("Base Layer.b"));
    EXPECT_TRUE(w.animator->isInTransition(0));
    EXPECT_EQ(current().shortNameHash, stableHash("a"));
    EXPECT_EQ(next().shortNameHash, stableHash("b"));
    EXPECT_FALSE(w.animator->getBool("go")) << "the transition consumed its trigger";

    // One frame of fifteen: the bone has turned 6 of the 90 degrees.
    EXPECT_NEAR(boneYaw(), 6.0f, 0.01f);
    // Eight frames of the fade are done, the one above and these seven: 8 * 6 = 48 degrees.
    w.step(7);
    EXPECT_NEAR(boneYaw(), 48.0f, 0.01f);
    w.step(6);
    EXPECT_TRUE(w.animator->isInTransition(0)) << "14 of 15 frames";
    EXPECT_NEAR(boneYaw(), 84.0f, 0.01f);
    w.step();
    EXPECT_FALSE(w.animator->isInTransition(0));
    EXPECT_EQ(current().shortNameHash, stableHash("b"));
    // b has been playing since the fade began, so when it becomes current it has already run all
    // 15 frames.
    EXPECT_NEAR(current().normalizedTime, 15.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(boneYaw(), 90.0f, 0.01f);
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(AnimatorMachine, TriggerWaitsUntilATransitionTakesIt)
{
    w.step();
    // Nothing in a uses "back": it stays set, frame after frame.
    w.animator->setTrigger("back");
    w.step(30);
    EXPECT_TRUE(w.animator->getBool("back"));
    w.animator->setTrigger("go");
    w.step();
    // b's way out on "back" is not looked at while b is being faded into.
    w.step(10);
    EXPECT_TRUE(w.animator->isInTransition(0));
    EXPECT_TRUE(w.animator->getBool("back"));
    w.step(4);
    EXPECT_FALSE(w.animator->isInTransition(0));
    // The fade into b has ended; the next update takes b -> a and the trigger with it.
    w.step();
    EXPECT_FALSE(w.animator->getBool("back"));
    EXPECT_EQ(next().shortNameHash, stableHash("a"));
    EXPECT_EQ(entries().back().state, "a");
}

TEST_F(AnimatorMachine, CrossFadeTwiceInOneFrameIsOneCrossFade)
{
    w.step();
    w.animator->crossFadeInFixedTime(stableHash("Base Layer.b"), 0.25f, 0);
    w.animator->crossFadeInFixedTime(stableHash("Base Layer.b"), 0.25f, 0);
    w.step();
    // The entries are a and b. A second entry of b would make three.
    EXPECT_EQ(entries().size(), 2u);
    w.step(4);
    // Asking again while b is being faded into does not start over.
    w.animator->crossFadeInFixedTime("b", 0.25f, 0);
    w.step();
    EXPECT_EQ(entries().size(), 2u);
    // Six frames since the first request make 6 * 6 = 36 degrees. Had the third request restarted
    // the fade, the angle would have dropped.
    EXPECT_NEAR(boneYaw(), 36.0f, 0.01f);
    w.step(9);
    EXPECT_FALSE(w.animator->isInTransition(0));
}

TEST_F(AnimatorMachine, NormalisedCrossFadeIsAShareOfTheDestinationsLength)
{
    w.step();
    // c lasts 2 s: a tenth of it is 0.2 s, 12 frames; c starts a quarter in.
    w.animator->crossFade("c", 0.1f, 0, 0.25f);
    w.step();
    EXPECT_EQ(entries().back().state, "c");
    EXPECT_FLOAT_EQ(entries().back().normalizedTime, 0.25f);
    w.step(10);
    EXPECT_TRUE(w.animator->isInTransition(0));
    // The twelfth frame ends the fade. Its length is a share of the clip's 2 s; the state's speed
    // of 2 does not shorten it.
    w.step();
    EXPECT_FALSE(w.animator->isInTransition(0));
    // c plays at speed 2 over 2 s: 12 frames are 0.2 of it.
    EXPECT_NEAR(current().normalizedTime, 0.25f + 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(current().speed, 2.0f);
}

TEST_F(AnimatorMachine, CrossFadeCutShortFadesOnFromThePoseReached)
{
    w.step();
    w.animator->crossFadeInFixedTime("b", 0.25f, 0);
    w.step(5); // 30 degrees
    w.animator->crossFadeInFixedTime("a", 0.25f, 0);
    w.step();
    // The state that was being faded into is now the one being left, although its fade never
    // finished.
    EXPECT_EQ(current().shortNameHash, stableHash("b"));
    EXPECT_EQ(next().shortNameHash, stableHash("a"));
    // The new fade starts at the 30 degrees reached, not at b's full 90: one frame of fifteen
    // takes off 2 degrees. After the other 14 the bone is at 0.
    EXPECT_NEAR(boneYaw(), 28.0f, 0.01f);
    w.step(14);
    EXPECT_NEAR(boneYaw(), 0.0f, 0.01f);
    EXPECT_EQ(current().shortNameHash, stableHash("a"));
}

TEST_F(AnimatorMachine, ExitTimeWithConditionsAndEnterFromACallback)
{
    w.step();
    w.animator->play("b", 0);
    w.animator->setBool("hold", true);
    w.step();
    // b's exit to c waits until the update that carries b past 0.51 (32 frames in), then is instant.
    w.step(29);
    EXPECT_EQ(current().shortNameHash, stableHash("b"));
    w.step();
    EXPECT_EQ(current().shortNameHash, stableHash("c"));
    // With a duration of 0 the pose is c's in the same frame, with nothing of b's 90 degrees left
    // in it.
    EXPECT_NEAR(boneYaw(), 45.0f, 0.01f);
    EXPECT_EQ(entries().back().state, "c");
    EXPECT_EQ(entries().back().frame, 32);
}

TEST_F(AnimatorMachine, TimeScaleZeroFreezesTimeAndFades)
{
    w.step();
    w.animator->setTrigger("go");
    w.step(3);
    const float yaw = boneYaw();
    const float t = next().normalizedTime;
    Time::setTimeScale(0.0f);
    w.step(20);
    EXPECT_TRUE(w.animator->isInTransition(0));
    // Compared exactly: with no time passing, neither the state nor the fade may move at all.
    EXPECT_EQ(next().normalizedTime, t);
    EXPECT_EQ(boneYaw(), yaw);
    Time::setTimeScale(1.0f);
    // Three frames of the fade ran before the freeze, so 12 more complete its 15. The 20 frozen
    // frames counted for nothing.
    w.step(12);
    EXPECT_FALSE(w.animator->isInTransition(0));
}

TEST_F(AnimatorMachine, EveryUpdateRewritesTheWholePose)
{
    Object* loose = w.bone("Loose", bone);
    // No clip has a curve for this bone. The rotation it has before the first update is the one
    // later updates put back.
    loose->transform().setLocalRotation(math::euler(0.0f, 10.0f, 0.0f));
    w.step();
    // Bent after the update, as the ragdoll's read callbacks bend targets: undone by the next one.
    loose->transform().setLocalRotation(math::euler(0.0f, 40.0f, 0.0f));
    bone->transform().setLocalRotation(math::euler(0.0f, 70.0f, 0.0f));
    w.step();
    // The bone without a curve returns to its 10 degrees and the one with a curve to the clip's 0,
    // so neither change made from outside lasts.
    EXPECT_NEAR(yawOf(loose->transform().localRotation()), 10.0f, 1e-3f);
    EXPECT_NEAR(boneYaw(), 0.0f, 1e-3f);
}

TEST_F(AnimatorMachine, ParametersByNameWithTheirTypes)
{
    EXPECT_EQ(w.animator->getInteger("count"), 2);
    EXPECT_FLOAT_EQ(w.animator->getFloat("move"), 0.25f);
    w.animator->setFloat("move", 0.75f);
    w.animator->setInteger("count", 5);
    w.animator->setBool("hold", true);
    EXPECT_FLOAT_EQ(w.animator->getFloat("move"), 0.75f);
    EXPECT_EQ(w.animator->getInteger("count"), 5);
    EXPECT_TRUE(w.animator->getBool("hold"));

    // A missing parameter or a wrong type: a warning each, and nothing else.
    w.animator->setFloat("nothing", 1.0f);
    w.animator->setBool("move", true);
    EXPECT_FALSE(w.animator->getBool("nothing"));
    EXPECT_FLOAT_EQ(w.animator->getFloat("move"), 0.75f);
    // The two come from setFloat and getBool on "nothing". The wrong type is logged with its own
    // text, and "move" keeps its 0.75.
    EXPECT_EQ(w.logs.count(LogLevel::Warning, "parameter does not exist"), 2);
    EXPECT_EQ(w.logs.count(LogLevel::Warning, "is a float, not a bool"), 1);
}

TEST_F(AnimatorMachine, MissingStateIsAWarningAndNothingElse)
{
    w.step();
    w.animator->crossFade("nowhere", 0.1f, 0);
    w.animator->play(12345, 0);
    // State a exists, but there is no layer 7. This counts as a missing state like the unknown
    // name and the unknown hash before it, which makes three warnings.
    w.animator->play("a", 7);
    w.step();
    EXPECT_EQ(w.logs.count(LogLevel::Warning, "Animator state not found"), 3);
    EXPECT_EQ(current().shortNameHash, stableHash("a"));
    // The rejected requests did not enter a again either.
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_TRUE(w.animator->hasState(0, stableHash("Base Layer.c")));
    EXPECT_FALSE(w.animator->hasState(0, stableHash("nowhere")));
    EXPECT_EQ(w.animator->getLayerIndex("Base Layer"), 0);
    EXPECT_EQ(w.animator->getLayerName(0), "Base Layer");
    // A layer index out of range gives an empty name.
    EXPECT_EQ(w.animator->getLayerName(1), "");
}

TEST(AnimatorBehaviours, ACallbackRequestCountsForTheNextUpdate)
{
    AnimWorld w;
    entries().clear();
    anim_test::addYawClip("t/a", "Bone", 0.0f);
    anim_test::addYawClip("t/b", "Bone", 90.0f);
    // No default state is named, so the first in the list, c, is entered. It has no clip and
    // exists for its behaviour, which asks for b.
    json doc = json::parse(R"({"layers": [{"name": "L", "behaviours": ["EntryRecorder"], "states": [
        {"name": "c", "behaviours": ["FadeOnEnter"]}, {"name": "a", "clip": "t/a"}, {"name": "b", "clip": "t/b"}]}]})");
    w.makeAnimator(anim_test::addController("t/ctl", doc));
    w.bone("Bone");
    w.step();
    // The request was made inside this update, yet c is still current when the update ends. The
    // change to b comes with the next one, in frame 2.
    EXPECT_EQ(w.animator->getCurrentAnimatorStateInfo(0).shortNameHash, stableHash("c"));
    EXPECT_EQ(w.animator->getCurrentAnimatorStateInfo(0).length, 1.0f) << "a state without motion lasts 1 s";
    w.step();
    EXPECT_EQ(w.animator->getCurrentAnimatorStateInfo(0).fullPathHash, stableHash("L.b"));
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[1].frame, 2);
}

TEST(AnimatorBlend, FloatBlendsTwoMotionsAndLayersOverride)
{
    AnimWorld w;
    anim_test::addYawClip("t/still", "Bone", 0.0f, 1.0f);
    anim_test::addYawClip("t/walk", "Bone", 60.0f, 2.0f);
    anim_test::addYawClip("t/wave", "Arm", 80.0f);
    // The motions are listed with the higher threshold first, so the result must not depend on
    // their order in the file.
    json doc = json::parse(R"({
      "parameters": [{"name": "move", "type": "float"}],
      "layers": [
        {"name": "Base", "states": [{"name": "go", "blend": {"parameter": "move", "motions": [
            {"clip": "t/walk", "threshold": 1}, {"clip": "t/still", "threshold": 0}]}}]},
        {"name": "Upper", "weight": 0.5, "states": [{"name": "wave", "clip": "t/wave"}]}
      ]})");
    w.makeAnimator(anim_test::addController("t/blend", doc));
    Object* bone = w.bone("Bone");
    Object* arm = w.bone("Arm");

    struct Case {
        float move;
        float yaw;
        float length;
    };
    // The parameter weighs both angle and length: at 0.25 the yaw is 0.25 * 60 = 15 and the length
    // 1 + 0.25 * (2 - 1) = 1.25. At 3 it lies beyond the last threshold and gives the same as 1.
    for (Case c : {Case{0.0f, 0.0f, 1.0f}, Case{0.25f, 15.0f, 1.25f}, Case{1.0f, 60.0f, 2.0f},
                   Case{3.0f, 60.0f, 2.0f}}) {
        w.animator->setFloat("move", c.move);
        w.step();
        EXPECT_NEAR(yawOf(bone->transform().localRotation()), c.yaw, 0.01f) << "move " << c.move;
        EXPECT_FLOAT_EQ(w.animator->getCurrentAnimatorStateInfo(0).length, c.length) << "move " << c.move;
    }
    // The upper layer keys only the arm, over the base pose, at half weight.
    EXPECT_NEAR(yawOf(arm->transform().localRotation()), 40.0f, 0.01f);
    // At full weight the upper layer replaces the arm's pose, 80 degrees in place of 40. The other
    // bone has no curve in that layer and keeps the base layer's 60.
    w.animator->setLayerWeight(1, 1.0f);
    w.step();
    EXPECT_NEAR(yawOf(arm->transform().localRotation()), 80.0f, 0.01f);
    EXPECT_NEAR(yawOf(bone->transform().localRotation()), 60.0f, 0.01f);
}

TEST(AnimatorController, BrokenPartsAreLoggedAndLeftOut)
{
    AnimWorld w;
    struct Case {
        const char* doc;
        bool made;
        const char* logged;
    };
    // Only a document that is no object or has no layers is refused. In the other cases the faulty
    // part is logged and dropped, and a controller is still made.
    const Case cases[] = {
        {R"([1, 2])", false, "no JSON object"},
        {R"({"layers": []})", false, "layers is no list of at least one layer"},
        {R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "zz", "exitTime": 1}]}]}]})", true,
         "transition to a missing state"},
        {R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "p"}]}]}]}]})",
         true, "condition on a missing parameter"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "a",
            "transitions": [{"to": "a", "conditions": [{"parameter": "f", "mode": "if"}]}]}]}]})",
         true, "condition mode does not fit"},
        {R"({"layers": [{"states": [{"name": "a", "transitions": [{"to": "a"}]}]}]})", true,
         "neither conditions nor an exit time"},
        {R"({"layers": [{"states": [{"name": "a", "behaviours": ["NoSuchBehaviour"]}]}]})", true,
         "no such state behaviour"},
        {R"({"parameters": [{"name": "x", "type": "vector"}], "layers": [{"states": []}]})", true,
         "parameter skipped"},
        {R"({"layers": [{"defaultState": "b", "states": [{"name": "a"}]}]})", true,
         "default state is missing"},
    };
    for (const Case& c : cases) {
        auto made = AnimatorController::fromJson(json::parse(c.doc), "case.controller.json");
        EXPECT_EQ(made != nullptr, c.made) << c.doc;
        // One log capture serves the whole loop, so the counts add up over the cases. A new case
        // must expect a text that no earlier case logs.
        EXPECT_EQ(w.logs.count(LogLevel::Error, c.logged), 1) << c.doc;
    }
}

TEST(AnimatorController, ReadFromAResourceFile)
{
    AnimWorld w;
    std::filesystem::create_directories(w.folder / "resources/c");
    files::writeTextAtomic(
        w.folder / "resources/c/spin.anim.json",
        R"({"length": 2, "loop": true, "curves": {"Bone": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}})");
    files::writeTextAtomic(
        w.folder / "resources/c/main.controller.json",
        R"({"layers": [{"name": "Base Layer", "states": [{"name": "spin", "clip": "c/spin"}]}]})");
    files::writeTextAtomic(w.folder / "resources/c/broken.controller.json", "{ not json");
    // Resource names are paths below the folder without the file ending: "c/main" finds
    // main.controller.json, and the clip "c/spin" named inside it finds spin.anim.json.
    w.makeAnimator(Resources::load<AnimatorController>("c/main"));
    ASSERT_NE(w.animator->controller.get(), nullptr);
    Object* bone = w.bone("Bone");
    // 60 frames are 1 s, where the clip has its key of 90 degrees. The clip lasts 2 s, so this is
    // half way through the loop.
    w.step(60);
    EXPECT_NEAR(yawOf(bone->transform().localRotation()), 90.0f, 0.01f);
    // Text that is not JSON gives null and one logged error.
    EXPECT_EQ(Resources::load<AnimatorController>("c/broken"), nullptr);
    EXPECT_EQ(w.logs.count(LogLevel::Error, "controller: no JSON"), 1);
}

} // namespace
