// The level gears: hubs, inputs, outputs and the mover.
#include "ClimberFixture.h"

#include "engine/core/Type.h"
#include "game/level/gear/Gear.h"

using namespace climber_test;
using namespace Quel::Gear;

namespace {

/// Keeps every "on_toggle" its object hears.
class ToggleLog : public engine::Script {
public:
    // Values in the order they arrived, repeats included, so a test can check the number of
    // messages as well as their content.
    std::vector<int> got;
    void on_toggle(int v) { got.push_back(v); }
    static void reflect(engine::Type<ToggleLog>& type) { type.method("on_toggle", &ToggleLog::on_toggle); }
};

} // namespace

REGISTER_TYPE(ToggleLog);

class Gears : public PhysicsFixture {
protected:
    /// A hub with `inputs` children (each a hand trigger unless given) and an output child.
    GearTrigger* hub(bool toggle, int inputs, engine::Object** out = nullptr)
    {
        engine::Object* h = engine::Object::create("hub");
        // Inactive until the inputs and the output are in place, so the hub and its children start
        // together with toggle already set.
        h->setActive(false);
        auto* g = h->addComponent<GearTrigger>();
        g->toggle = toggle;
        // Inputs are created before the output, so child i is input i; input() depends on this
        // order.
        for (int i = 0; i < inputs; ++i) {
            engine::Object::create("input" + std::to_string(i), h)->addComponent<HandTrigger>();
        }
        engine::Object* o = engine::Object::create("output", h);
        o->addComponent<IntReceiver>();
        // Points at the output of the latest hub; a second call to hub() in the same test replaces
        // it.
        log = o->addComponent<ToggleLog>();
        if (out) {
            *out = o;
        }
        h->setActive(true);
        return g;
    }
    TriggerBase* input(GearTrigger* g, int i) const
    {
        // Valid for i below the number of inputs given to hub(): the child right after them is the
        // output. Asking for the base type finds whichever kind of trigger sits there.
        return g->object().child(static_cast<std::size_t>(i))->getComponent<TriggerBase>();
    }
    ToggleLog* log = nullptr;
};

TEST_F(Gears, ToggleHubFlipsOnEveryGrabAndIgnoresReleases)
{
    GearTrigger* g = hub(true, 1);
    TriggerBase* t = input(g, 0);
    std::vector<int> slots;
    // The slot is read while the trigger is still entered. It goes 0 to 1, then 0, then 1. If a
    // release cleared the slot, the second grab would give 1 again instead of 0, and if a release
    // dispatched, the log would hold more than three entries.
    for (int i = 0; i < 3; ++i) {
        t->doTriggerEnter();
        slots.push_back(g->values[0]);
        t->doTriggerExit();
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(log->got, (std::vector<int>{1, 0, 1})) << "releases dispatch nothing";
}

TEST_F(Gears, InputsWithoutAnIndexTakeTheirPlaceAmongTheirSiblings)
{
    engine::Object* h = engine::Object::create("hub");
    h->setActive(false);
    h->addComponent<GearTrigger>();
    engine::Object* group = engine::Object::create("group", h);
    for (int i = 0; i < 5; ++i) {
        engine::Object* c = engine::Object::create("c" + std::to_string(i), group);
        // Only the third and fifth children are inputs. Their indices must be 2 and 4, their
        // places among all siblings, not 0 and 1 as a count of triggers would give. The hub then
        // needs slots up to index 4, hence five values.
        if (i == 2 || i == 4) {
            c->addComponent<HandTrigger>();
        }
    }
    h->setActive(true);
    EXPECT_EQ(group->child(2)->getComponent<TriggerBase>()->index, 2);
    EXPECT_EQ(group->child(4)->getComponent<TriggerBase>()->index, 4);
    EXPECT_EQ(h->getComponent<GearTrigger>()->values.size(), 5u);
}

TEST_F(Gears, OutOfRangeSlotsAreReportedAtSetUpAndIgnored)
{
    engine::Object* h = engine::Object::create("hub");
    h->setActive(false);
    auto* g = h->addComponent<GearTrigger>();
    // One slot and an explicit index are set before activation. Unlike the hub with no preset
    // values, this one is not grown to fit: index 3 is reported, and the entry below leaves the
    // single 0 untouched.
    g->values = {0};
    auto* t = engine::Object::create("far", h)->addComponent<HandTrigger>();
    t->index = 3;
    h->setActive(true);
    EXPECT_TRUE(logged("index >= values.Length  index=3  far (Quel.Gear.HandTrigger)"));
    t->doTriggerEnter();
    EXPECT_EQ(g->values, std::vector<int>{0});
    // An input with no hub above it does nothing.
    engine::Object::create("alone")->addComponent<HandTrigger>()->doTriggerEnter();
}

TEST_F(Gears, BoolReceiverComparesThePattern)
{
    struct Case {
        BoolReceiver::Compare compare;
        std::vector<bool> pattern;
        std::vector<int> slots;
        int result;
    };
    // A slot counts as true when it is not zero, and is compared with the pattern entry at its
    // position. For {true, false}, slots {1, 2} fail AND because 2 is true where false is wanted.
    // For {false, true}, slots {5, 0} miss at both places, so OR gives 0. An empty pattern ignores
    // the slots: AND gives 1 and OR gives 0.
    const Case cases[] = {
        {BoolReceiver::Compare::AND, {true, false}, {1, 0}, 1},
        {BoolReceiver::Compare::AND, {true, false}, {1, 2}, 0},
        {BoolReceiver::Compare::AND, {}, {3, 0}, 1},
        {BoolReceiver::Compare::OR, {false, true}, {5, 0}, 0},
        {BoolReceiver::Compare::OR, {false, true}, {0, 1}, 1},
        {BoolReceiver::Compare::OR, {}, {1, 1}, 0},
    };
    for (const Case& c : cases) {
        BoolReceiver r;
        r.compare = c.compare;
        r.values = c.pattern;
        EXPECT_EQ(r.result(c.slots), c.result);
    }
}

TEST_F(Gears, PressurePlateCountsTheActorAndHeavyCratesOnly)
{
    engine::Object* h = engine::Object::create("plate");
    h->setActive(false);
    h->addComponent<GearTrigger>();
    engine::Object* pad = box("pad", Vector3(0.0f, 0.25f, 0.0f), Vector3(2.0f, 0.5f, 2.0f), "trigger");
    // The pad is moved under the inactive hub before it gets its trigger component, so that
    // component starts together with the hub and the output.
    pad->setParent(h);
    pad->getComponent<engine::BoxCollider>()->isTrigger = true;
    pad->addComponent<RigidbodyTrigger>();
    engine::Object* out = engine::Object::create("output", h);
    out->addComponent<IntReceiver>();
    log = out->addComponent<ToggleLog>();
    h->setActive(true);
    box("floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(10.0f, 1.0f, 10.0f));

    engine::RigidBody* ball = crate("ball", Vector3(0.0f, 0.2f, 0.0f), 0.2f, 0.3f);
    step(10);
    EXPECT_TRUE(log->got.empty()) << "0.3 kg is below the plate's 0.5";
    // The crate and the actor stand at opposite corners of the pad, which reaches 1 m each way
    // from its centre, so both overlap it without touching each other. Each adds one to the slot.
    engine::RigidBody* heavy = crate("heavy", Vector3(0.5f, 0.2f, 0.5f), 0.3f, 2.0f);
    engine::Object* a = engine::Object::create("actor");
    a->setActive(false);
    a->transform().setPosition(Vector3(-0.5f, 0.3f, -0.5f));
    // The collider, body and team are all set while the actor is inactive, so it meets the plate
    // complete. Being kinematic, it stays where it was put.
    a->addComponent<engine::BoxCollider>()->size = Vector3(0.3f);
    a->addComponent<engine::RigidBody>()->setKinematic(true);
    a->addComponent<Quel::Actor::Actor>()->teamId = Quel::TeamInfo::TeamA;
    a->setActive(true);
    step(10);
    EXPECT_EQ(h->getComponent<GearTrigger>()->values[0], 2);
    // The crate gets lighter while on the plate: its exit still takes back what its entry added.
    heavy->setMass(0.1f);
    // At x = 4 the crate is clear of the pad but still over the floor, which ends at x = 5.
    heavy->transform().setPosition(Vector3(4.0f, 0.2f, 0.0f));
    step(10);
    EXPECT_EQ(h->getComponent<GearTrigger>()->values[0], 1);
    // Deactivating an object on the plate must count as leaving it, or the slot would stay at 1
    // with nothing there.
    a->setActive(false);
    step(2);
    EXPECT_EQ(h->getComponent<GearTrigger>()->values[0], 0);
    // Each change of the count is dispatched once: two entries raise it to 1 and 2, the crate
    // leaving gives 1 and the actor leaving gives 0. The light ball adds no entry.
    EXPECT_EQ(log->got, (std::vector<int>{1, 2, 1, 0}));
    (void)ball;
}

TEST_F(Gears, LeverSwitchesInsideItsExclusiveRange)
{
    engine::Object* h = engine::Object::create("lever");
    h->setActive(false);
    h->addComponent<GearTrigger>();
    engine::Object* handle = engine::Object::create("handle", h);
    auto* axis = handle->addComponent<AxisTrigger>();
    axis->minAngleX = 20.0f;
    axis->maxAngleX = 60.0f;
    engine::Object* out = engine::Object::create("output", h);
    out->addComponent<IntReceiver>();
    log = out->addComponent<ToggleLog>();
    h->setActive(true);
    // The lever's angle is the negated local x, wrapped to a signed value, and is on strictly
    // between 20 and 60. -40 reads as 40 and switches on; -50 reads as 50 and stays on, so nothing
    // is sent. -20 reads as 20, the excluded bound, and switches off. 350 is the same as -10,
    // reads as 10 and stays off. -30 switches on again.
    for (float x : {-40.0f, -50.0f, -20.0f, 350.0f, -30.0f}) {
        handle->transform().setLocalEulerAngles(Vector3(x, 0.0f, 0.0f));
        // A step after each angle lets the trigger read it before the next one overwrites it.
        step();
    }
    EXPECT_EQ(log->got, (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(axis->isOn);
}

TEST_F(Gears, MoveToSlidesItsModelAndStopsOnOffWhenNotToggling)
{
    engine::Object* o = engine::Object::create("door");
    o->setActive(false);
    engine::Object* model = engine::Object::create("model", o);
    model->transform().setLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    engine::Object::create("to", o)->transform().setLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
    auto* m = o->addComponent<MoveTo>();
    m->time = 0.5f;
    o->setActive(true);
    o->sendMessage("on_toggle", engine::Value(1));
    // 40 steps at 64 a second are 0.625 s, longer than the 0.5 s move, so the model has arrived.
    step(40);
    EXPECT_EQ(model->transform().localPosition(), Vector3(0.0f, 2.0f, 0.0f)) << "ends exactly at the end";
    o->sendMessage("on_toggle", engine::Value(0));
    step(40);
    EXPECT_EQ(model->transform().localPosition(), Vector3(0.0f)) << "toggling moves back";
    m->toggle = false;
    o->sendMessage("on_toggle", engine::Value(1));
    // Eight steps are 0.125 s, a quarter of the move's time, so the off message arrives while the
    // model is still under way.
    step(8);
    const Vector3 midway = model->transform().localPosition();
    o->sendMessage("on_toggle", engine::Value(0));
    step(40);
    EXPECT_GT(midway.y, 0.0f);
    // The 40 steps since the off would have finished a move still running in either direction, so
    // an unchanged position proves that it stopped.
    EXPECT_EQ(model->transform().localPosition(), midway) << "an off only stops the move";
}
