// The stiffness tables on the climber's states, against the shipped rig.
#include "ClimberFixture.h"

#include "character/ragdoll/RagState.h"

using namespace climber_test;

// Each test fills a table with one pin and one muscle weight, starts it through
// startRoutine(onBeginState()) and reads the result back from the rig's muscles. Table entries and
// rig muscles pair up by index.
class RagTables : public ClimberFixture {
protected:
    // The states' own tables stay out of it: no state is entered.
    RagTables() { actor->animator()->setEnabled(false); }

    /// A table on a child of the idle state object (out of the state machine's way), filled from the rig.
    template <class T = RagState>
    T* table(float time, float pin, float muscle)
    {
        engine::Object* o = engine::Object::create("table", root->find("actor/twoHand"));
        auto* t = o->addComponent<T>();
        t->initMuscies();
        for (RagState::Muscie& m : t->muscies) {
            m.pinWeight = pin;
            m.muscleWeight = muscle;
        }
        // Set after addComponent, so creation code has already run and cannot change this value;
        // the fall test depends on that.
        t->time = time;
        return t;
    }
    engine::Muscle& muscle(int i) { return rig->muscles[static_cast<std::size_t>(i)]; }
};

TEST_F(RagTables, AppliesAtOnceBlendsOrDoesNothing)
{
    RagState* now = table(0.0f, 0.25f, 0.5f);
    now->muscies[3].name.clear();
    muscle(3).pinWeight = 0.75f;
    EXPECT_FALSE(now->startRoutine(now->onBeginState()) != engine::RoutineHandle{}) << "no routine for time 0";
    EXPECT_EQ(muscle(0).pinWeight, 0.25f);
    EXPECT_EQ(muscle(11).muscleWeight, 0.5f);
    EXPECT_EQ(muscle(3).pinWeight, 0.75f) << "an unnamed entry leaves its muscle";

    // Weights of 1 would show if a negative time applied anything. After 40 steps muscle 0 still
    // has the 0.25 of the table before.
    RagState* never = table(-1.0f, 1.0f, 1.0f);
    never->startRoutine(never->onBeginState());
    step(40);
    EXPECT_EQ(muscle(0).pinWeight, 0.25f);
}

TEST_F(RagTables, BlendStartsFromTheRigAndEndsExactlyOnTheTable)
{
    actor->animator()->setEnabled(false);
    for (engine::Muscle& m : rig->muscles) {
        m.pinWeight = 1.0f;
    }
    RagState* t = table(0.5f, 0.2f, 1.0f);
    t->startRoutine(t->onBeginState());
    EXPECT_EQ(muscle(0).pinWeight, 1.0f) << "the first value is the start";
    std::vector<float> seen;
    for (int i = 0; i < 40; ++i) {
        step();
        seen.push_back(muscle(0).pinWeight);
    }
    // A step is 1/64 s and seen[15] is the value after 16 steps, so 0.25 s of the 0.5 s have
    // passed: 1.0 - 0.8 * 0.5 = 0.6. The blend is over after 32 steps; the 8 left show that it
    // stays on 0.2.
    EXPECT_NEAR(seen[15], 1.0f - 0.8f * 0.5f, 1e-5f) << "half way at 0.25 s";
    EXPECT_EQ(seen.back(), 0.2f);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(seen[i], seen[i - 1]);
    }
}

TEST_F(RagTables, LongerTableThanTheRigIsReportedAndCut)
{
    RagState* t = table(0.0f, 0.5f, 0.5f);
    // The added entries carry 0.1, so muscle 0 at 0.5 shows that the fitting part is still
    // applied.
    t->muscies.resize(rig->muscles.size() + 3, RagState::Muscie{"extra", 0.1f, 0.1f});
    t->startRoutine(t->onBeginState());
    EXPECT_EQ(muscle(0).pinWeight, 0.5f);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(RagTables, FallTableAppliesAtOnceWhateverItsTime)
{
    RagFall* f = table<RagFall>(0.5f, 0.0f, 0.3f);
    EXPECT_EQ(f->time, 0.5f) << "the test set it after creation";
    engine::Object* o = engine::Object::create("fallTable", root->find("actor/twoHand"));
    // Inactive while the component is added, so its time can be set before activation, and
    // activation is what turns it to 0.
    o->setActive(false);
    auto* authored = o->addComponent<RagFall>();
    authored->time = 0.5f;
    o->setActive(true);
    EXPECT_EQ(authored->time, 0.0f);
}

TEST_F(RagTables, FreeFallDragRisesFromASecondUntilABodyReachesItsCap)
{
    ground->setActive(false);
    actor->animator()->setEnabled(false);
    RagFall* f = table<RagFall>(0.0f, 0.0f, 0.3f);
    f->time = 0.0f;
    f->startRoutine(f->onBeginState());
    step(63);
    EXPECT_EQ(body(0).drag(), 0.0f);
    // 96 steps make 1.5 s. The drag grows by 0.5 a second once the first second is over, so it is
    // 0.25 here and 0.75 at 2.5 s.
    step(33);
    EXPECT_NEAR(body(0).drag(), 0.25f, 1.0f / 64.0f);
    step(64);
    EXPECT_NEAR(body(0).drag(), 0.75f, 1.0f / 64.0f);
    const float capped = body(11).drag();
    step(32);
    EXPECT_EQ(body(11).drag(), capped) << "the first body at the cap stops the ramp for all";
    f->onEndState();
    for (int i = 0; i < static_cast<int>(rig->muscles.size()); ++i) {
        EXPECT_EQ(body(i).drag(), 0.0f);
    }
}
