/*
 * Checks how messages sent by name reach the methods that scripts register in their `reflect`
 * functions. `Receiver` and `Derived` write each call into `got`, while `Destroyer` removes an
 * object in the middle of a broadcast. The `Messages` fixture keeps a world alive around each test
 * and gathers log entries, so a test can check both who was called and what was logged.
 */
#include "Spy.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Receiver : public Script {
public:
    std::vector<std::string> got;
    void onPlayFx() { got.push_back("onPlayFx"); }
    void on_toggle(int isOn) { got.push_back("on_toggle " + std::to_string(isOn)); }
    void onPanelVisible(bool visible) { got.push_back(visible ? "visible" : "hidden"); }
    // Virtual and registered in both classes: a call through the base entry would still land in
    // the override, so a double delivery shows up as two "derived begin" lines.
    virtual void onBeginState() { got.push_back("base begin"); }
    Routine counting()
    {
        got.push_back("counting 0");
        co_await nextFrame();
        got.push_back("counting 1");
    }
    static void reflect(Type<Receiver>& type)
    {
        type.method("onPlayFx", &Receiver::onPlayFx)
            .method("on_toggle", &Receiver::on_toggle)
            .method("onPanelVisible", &Receiver::onPanelVisible)
            .method("onBeginState", &Receiver::onBeginState)
            .method("counting", &Receiver::counting);
    }
};

class Derived : public Receiver {
public:
    void onBeginState() override { got.push_back("derived begin"); }
    static void reflect(Type<Derived>& type)
    {
        type.base<Receiver>().method("onBeginState", &Derived::onBeginState);
    }
};

// Destroys the object of its sibling receiver when it is told.
class Destroyer : public Script {
public:
    Object* victim = nullptr;
    void onPlayFx() { destroyImmediate(victim); }
    static void reflect(Type<Destroyer>& type) { type.method("onPlayFx", &Destroyer::onPlayFx); }
};

} // namespace

REGISTER_TYPE(Receiver);
REGISTER_TYPE(Derived);
REGISTER_TYPE(Destroyer);

class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::setEcho(false);
        // The callback captures the fixture, so it must be unsubscribed in `TearDown`, before
        // `logs` is destroyed.
        logId = Log::subscribe([this](const LogEntry& e) { logs.push_back(e); });
    }
    void TearDown() override { Log::unsubscribe(logId); }
    TestWorld t;
    std::vector<LogEntry> logs;
    Log::SubscriberId logId = 0;
};

TEST_F(Messages, ReachActiveObjectsAndDisabledScripts)
{
    struct Case {
        bool objectActive;
        bool scriptEnabled;
        std::size_t calls;
    };
    // Disabling the script does not stop a message, but deactivating its object does: the second
    // case expects one call and the third none.
    for (Case c : {Case{true, true, 1}, Case{true, false, 1}, Case{false, true, 0}}) {
        Object* o = Object::create("o");
        auto* r = o->addComponent<Receiver>();
        r->setEnabled(c.scriptEnabled);
        o->setActive(c.objectActive);
        o->sendMessage("onPlayFx");
        EXPECT_EQ(r->got.size(), c.calls) << c.objectActive << c.scriptEnabled;
    }
}

TEST_F(Messages, ArgumentIsPassedConvertedOrLeftOut)
{
    Object* o = Object::create("o");
    auto* r = o->addComponent<Receiver>();
    o->sendMessage("on_toggle", 1);
    // The float 2.0 is converted to the method's int parameter, which is why the journal reads
    // "on_toggle 2".
    o->sendMessage("on_toggle", 2.0f);
    o->sendMessage("onPanelVisible", true);
    o->sendMessage("onPlayFx", 5); // the receiver leaves the argument out
    o->sendMessage("on_toggle");   // a missing argument is the parameter's default
    EXPECT_EQ(r->got, (std::vector<std::string>{"on_toggle 1", "on_toggle 2", "visible", "onPlayFx", "on_toggle 0"}));
}

TEST_F(Messages, RequiredReceiverMissingLogsAnError)
{
    Object* o = Object::create("Main Camera");
    o->sendMessage("onToSmoothTime", 0.001f, SendOptions::RequireReceiver);
    // Without `RequireReceiver` a message nobody takes is silent, so the two sends leave a single
    // log entry.
    o->sendMessage("onToSmoothTime", 0.001f);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, LogLevel::Error);
    EXPECT_EQ(logs[0].text, "receiver == null  message=onToSmoothTime  object=Main Camera");
}

TEST_F(Messages, MostDerivedReceiverWinsOncePerScript)
{
    Object* o = Object::create("o");
    auto* d = o->addComponent<Derived>();
    o->sendMessage("onBeginState");
    EXPECT_EQ(d->got, (std::vector<std::string>{"derived begin"}));
}

TEST_F(Messages, BroadcastReachesActiveDescendantsOnly)
{
    Object* root = Object::create("root");
    auto* a = root->addComponent<Receiver>();
    Object* on = Object::create("on", root);
    auto* b = on->addComponent<Receiver>();
    Object* off = Object::create("off", root);
    auto* c = off->addComponent<Receiver>();
    // The component is added while the object is still active; deactivating it afterwards is what
    // keeps `c` out of the broadcast.
    off->setActive(false);
    root->broadcastMessage("onPlayFx");
    EXPECT_EQ(a->got.size() + b->got.size() + c->got.size(), 2u);
    EXPECT_TRUE(c->got.empty());
}

TEST_F(Messages, ReceiverThatReturnsARoutineStartsItOnItsScript)
{
    Object* o = Object::create("o");
    auto* r = o->addComponent<Receiver>();
    o->sendMessage("counting");
    // The routine's first part runs inside `sendMessage`, before any frame; the rest waits for the
    // next step.
    EXPECT_EQ(r->got, (std::vector<std::string>{"counting 0"}));
    t.step();
    EXPECT_EQ(r->got.back(), "counting 1");
}

TEST_F(Messages, AReceiverMayDestroyTheNextOneDuringABroadcast)
{
    Object* root = Object::create("root");
    auto* destroyer = root->addComponent<Destroyer>();
    Object* victim = Object::create("victim", root);
    victim->addComponent<Receiver>();
    destroyer->victim = victim;
    // The root's own script is told first and destroys the child before its turn, so the broadcast
    // must cope with its list of targets shrinking while it runs.
    root->broadcastMessage("onPlayFx");
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_TRUE(logs.empty());
}

TEST_F(Messages, DelayedCallByNameRunsAfterGameTime)
{
    Object* o = Object::create("o");
    auto* r = o->addComponent<Receiver>();
    r->invoke("onPlayFx", 0.5);
    // Frames are 1/60 s apart: 29 of them reach about 0.483 s, short of the delay, and the 30th
    // reaches 30/60 = 0.5 s.
    t.step(29);
    EXPECT_TRUE(r->got.empty());
    t.step();
    EXPECT_EQ(r->got, (std::vector<std::string>{"onPlayFx"}));
}
