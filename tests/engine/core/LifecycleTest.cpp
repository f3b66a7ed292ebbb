/*
 * Drives a small test world frame by frame and checks when script steps run, in what order, and
 * what survives destruction. Spies write lines such as "a.update@2" (label, step, frame number)
 * into a shared journal, which take() reads and empties. Calls made between steps carry the number
 * of the last finished frame, so the stamps show whether something ran at once or waited for the
 * next step. Further tests cover logged exceptions, reparenting, lookups and frame hooks.
 */
#include "Spy.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Type.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Empties the journal as it reads it, so a comparison sees just the lines written since the
// previous take().
std::vector<std::string> take()
{
    auto lines = journal().lines;
    journal().clear();
    return lines;
}

// A spy whose class runs its creation step before everything else in a batch.
class EarlySpy : public Spy {
public:
    // Lower numbers go first: -10 puts this class ahead of plain spies even when its object sits
    // deeper in the tree.
    static void reflect(Type<EarlySpy>& type) { type.base<Spy>().creationOrder(-10); }
};

// This class is not registered, and the log names it by its base: the contexts below read "bad
// (engine.Script)".
class Thrower : public Script {
protected:
    void awake() override { throw std::runtime_error("awake failed"); }
    void update() override { throw std::runtime_error("update failed"); }
};

} // namespace

REGISTER_TYPE(Spy);
REGISTER_TYPE(EarlySpy);

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::setEcho(false);
        journal().clear();
    }
    TestWorld t;
};

TEST_F(Lifecycle, StepsOfOneScriptInFrameOrder)
{
    Object* o = Object::create("a");
    addSpy(o, "a");
    t.step(2);
    o->setActive(false);
    // Switching off and on again runs disable and enable at once, both stamped @2, and repeats
    // neither awake nor start.
    o->setActive(true);
    t.step();
    Ref<Object> ref(o);
    // The destruction is just queued here: the take() below still shows no disable or destroy
    // line.
    destroy(o);
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "a.awake@0", "a.enable@0", "a.start@1", "a.update@1", "a.late@1", "a.update@2",
                          "a.late@2", "a.disable@2", "a.enable@2", "a.update@3", "a.late@3"}));
    // Frame 4 runs in full for the doomed object; its disable and destroy lines come after late.
    t.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update@4", "a.late@4", "a.disable@4", "a.destroy@4"}));
    EXPECT_EQ(ref, nullptr);
}

TEST_F(Lifecycle, InactiveObjectsRunNoCreationStepUntilActivated)
{
    Object* parent = Object::create("p");
    parent->setActive(false);
    Object* child = Object::create("c", parent);
    addSpy(child, "c");
    t.step();
    EXPECT_TRUE(take().empty());
    // Activating the parent runs the child's awake and enable inside this call: they are stamped
    // @1 although no further step follows.
    parent->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.awake@1", "c.enable@1"}));
}

TEST_F(Lifecycle, BatchOrderIsCreationOrderThenParentsFirstThenComponentOrder)
{
    Object* root = Object::create("root");
    // Keeping the root inactive holds back the creation steps of all four spies, so that one
    // setActive(true) runs them as a single batch. Otherwise they would run one by one as they are
    // added, and no sorting would show.
    root->setActive(false);
    addSpy(root, "r1");
    addSpy(root, "r2");
    Object* child = Object::create("child", root);
    addSpy(child, "c");
    addSpy<EarlySpy>(child, "early");
    root->setActive(true);
    auto lines = take();
    std::vector<std::string> awakes;
    for (auto& l : lines) {
        if (l.find(".awake") != std::string::npos) {
            awakes.push_back(l.substr(0, l.find('.')));
        }
    }
    EXPECT_EQ(awakes, (std::vector<std::string>{"early", "r1", "r2", "c"}));
}

TEST_F(Lifecycle, DisablingAScriptStopsUpdatesButNotItsCreation)
{
    Object* o = Object::create("a");
    Spy* s = addSpy(o, "a");
    take();
    // Disabled before its first frame, the script has had awake but not start. Frame 1 therefore
    // leaves no line, and start comes in frame 2, just before the first update.
    s->setEnabled(false);
    t.step();
    s->setEnabled(true);
    t.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"a.disable@0", "a.enable@1", "a.start@2", "a.update@2", "a.late@2"}));
}

TEST_F(Lifecycle, ExceptionsAreLoggedWithTheComponentAndTheFrameGoesOn)
{
    std::vector<LogEntry> logs;
    auto id = Log::subscribe([&](const LogEntry& e) { logs.push_back(e); });
    Object* o = Object::create("bad");
    o->addComponent<Thrower>();
    addSpy(o, "after");
    t.step();
    // Unsubscribes before the first ASSERT: a failing ASSERT returns from the test, and the
    // subscriber would then keep a reference to the dead local vector.
    Log::unsubscribe(id);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].level, LogLevel::Exception);
    EXPECT_EQ(logs[0].text, "awake failed");
    EXPECT_EQ(logs[0].context, "bad (engine.Script)");
    EXPECT_EQ(logs[1].text, "update failed");
    // The trace says where, then the catching thread's frames: a name where the library exports one,
    // always the offset in its library (for addr2line).
    EXPECT_EQ(logs[0].stackTrace.rfind("in awake of bad (engine.Script)\n#0 ", 0), 0u) << logs[0].stackTrace;
    // rfind with position 0 matches only at the very beginning, which makes this a "starts with"
    // test.
    EXPECT_EQ(logs[1].stackTrace.rfind("in update of bad (engine.Script)\n#0 ", 0), 0u) << logs[1].stackTrace;
    EXPECT_NE(logs[1].stackTrace.find(" in libengine_core.so\n"), std::string::npos) << logs[1].stackTrace;
    // The spy shares its object with the thrower and still gets its update in the same frame.
    auto lines = take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "after.update@1"), lines.end());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoNone)
{
    Object* o = Object::create("a");
    Spy* s = addSpy(o, "a");
    Ref<Spy> ref(s);
    // Destroys the component alone. Its handle stays valid until the step ends, and the object
    // lives on with no components.
    destroy(s);
    EXPECT_TRUE(ref);
    t.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->componentCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime)
{
    Object* o = Object::create("a");
    Ref<Object> ref(o);
    destroy(o, 0.5);
    // The delay of 0.5 runs out on the 30th step, so after 29 the handle must still hold.
    t.step(29);
    EXPECT_TRUE(ref);
    t.step(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, TextFormIsNameAndDottedClass)
{
    Object* o = Object::create("Settings");
    // The label "s" belongs to the journal and does not show up; the name comes from the object.
    EXPECT_EQ(addSpy(o, "s")->textForm(), "Settings (Spy)");
}

TEST_F(Lifecycle, ReparentingKeepsWorldOrLocalPose)
{
    Object* a = Object::create("a");
    a->transform().setPosition({10, 0, 0});
    Object* b = Object::create("b");
    b->transform().setPosition({1, 2, 3});
    // true keeps the world position, so local x becomes 1 - 10 = -9. With false, below, the local
    // position stays and world x becomes 1 + 10 = 11.
    b->setParent(a, true);
    EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->transform().localPosition().x, -9.0f, 1e-5f);
    Object* c = Object::create("c");
    c->transform().setPosition({1, 2, 3});
    c->setParent(a, false);
    EXPECT_NEAR(c->transform().position().x, 11.0f, 1e-5f);
    // A null parent turns the object into a root again, placed last among the scene's roots.
    c->setParent(nullptr);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(c->scene()->rootObjects().back(), c);
}

TEST_F(Lifecycle, PathLookupFindsInactiveChildren)
{
    Object* root = Object::create("view_input");
    Object* move = Object::create("move", root);
    Object* bg = Object::create("bg", move);
    Object* jump = Object::create("jumpB", bg);
    move->setActive(false);
    // The path starts below the object that is asked, whereas path() also includes the root's own
    // name.
    EXPECT_EQ(root->find("move/bg/jumpB"), jump);
    EXPECT_EQ(root->find("move/missing"), nullptr);
    EXPECT_EQ(jump->path(), "view_input/move/bg/jumpB");
    // jumpB itself was never switched off; its inactive ancestor "move" is enough to hide it from
    // findActive.
    EXPECT_EQ(Object::findActive("jumpB"), nullptr);
    move->setActive(true);
    EXPECT_EQ(Object::findActive("jumpB"), jump);
}

TEST_F(Lifecycle, ComponentLookupRespectsActivity)
{
    Object* root = Object::create("root");
    Object* off = Object::create("off", root);
    Spy* hidden = addSpy(off, "hidden");
    off->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Spy>(), nullptr);
    // The true argument lets the search accept components on inactive objects.
    EXPECT_EQ(root->getComponentInChildren<Spy>(true), hidden);
    EXPECT_EQ(off->getComponentInParent<Spy>(true), hidden);
    EXPECT_EQ(Object::findObjectOfType<Spy>(), nullptr);
}

TEST_F(Lifecycle, HooksAddedWhileAPhaseRunsStartWithTheirPhasesNextRun)
{
    // A module made on first use adds its hooks from inside another module's hook (a scene that an
    // Update hook finishes loading enables a component whose service is new).
    std::vector<std::string> calls;
    bool added = false;
    t.world.addHook(FramePhase::Update, [&] {
        calls.push_back("update");
        // Without this flag the hook would add another 17 hooks on every frame.
        if (!added) {
            added = true;
            for (int i = 0; i < 16; ++i) {
                t.world.addHook(FramePhase::Update, [&] { calls.push_back("late update"); }, 10);
            }
            // Animation comes later in the same frame, so this hook already runs in the first
            // step, while the 16 new Update hooks wait for the second.
            t.world.addHook(FramePhase::Animation, [&] { calls.push_back("animation"); });
        }
    });
    t.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "animation"}));
    calls.clear();
    t.step();
    // One first hook, 16 added Update hooks and one animation hook make 18 calls.
    EXPECT_EQ(calls.size(), 18u);
    EXPECT_EQ(calls.front(), "update");
    EXPECT_EQ(calls.back(), "animation");
}
