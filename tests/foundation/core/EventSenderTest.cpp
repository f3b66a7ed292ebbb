/*
 * Checks how scripts' enum events reach receivers through an EventSender. When its object wakes,
 * the sender gathers the event names of the scripts beside it, sorts them, and collects the
 * receivers below it. An event's place in the sorted list is its bit in a receiver's _events mask,
 * so adding or renaming an event can shift the meaning of existing masks. Playing an event calls
 * rece on each matching receiver and keeps the routine it returns, which stop and stopAll can end
 * later. Scripts and masks must therefore be in place before the object is activated.
 */
#include "foundation/core/EventAttribute.h"
#include "foundation/core/EventSender.h"

#include "../Support.h"

#include <gtest/gtest.h>

using namespace quel_test;
using engine::LogLevel;
using engine::Object;
using Quel::EventReceiver;
using Quel::EventSender;

namespace eventtest {

class Door : public engine::Script {
public:
    enum class Sound { open = 0, close = 1 };
    // On and on differ only in case, which makes the sort order and the name lookup prove that
    // they keep the two apart.
    enum class Light { On = 0, on = 1, off = 2 };
};

class SlidingDoor : public Door {
public:
    // Naming Door as the base is what lets Door's events be found again through this type.
    static void reflect(engine::Type<SlidingDoor>& type) { type.base<Door>(); }
};

class Panel : public engine::Script {
public:
    enum class Many { e00, e01, e02, e03, e04, e05, e06, e07, e08, e09, e10, e11, e12, e13, e14, e15, e16, e17, e18, e19, e20, e21, e22, e23, e24, e25, e26, e27, e28, e29, e30, e31 };
};

class Extra : public engine::Script {
public:
    enum class More { x = 0 };
};

// Records what it hears; its routine waits until stopped.
class Listener : public EventReceiver {
public:
    std::vector<std::string> heard;
    bool startNone = false;

    // This is a plain function, not a coroutine, so the event is recorded during the call itself.
    // The result is either an empty Routine, which starts nothing, or the waiting one from
    // forever().
    engine::Routine rece(std::string _event, engine::Ref<engine::Script> sender,
                         std::vector<engine::Value> values) override
    {
        heard.push_back(_event + (values.empty() ? "" : "(" + values[0].describe() + ")"));
        if (startNone) {
            return {};
        }
        return forever();
    }

private:
    engine::Routine forever()
    {
        // The wait is far longer than any test steps, so the routine ends only by being stopped.
        co_await engine::seconds(1e9);
    }
};

} // namespace eventtest

REGISTER_TYPE(eventtest::Door);
REGISTER_TYPE(eventtest::SlidingDoor);
REGISTER_TYPE(eventtest::Panel);
REGISTER_TYPE(eventtest::Extra);
REGISTER_TYPE(eventtest::Listener);
// C++ cannot list an enum's names at run time, so each list repeats its enum by hand and has to
// change along with it.
QUEL_EVENTS(eventtest::Door::Sound, {"open", 0}, {"close", 1});
QUEL_EVENTS(eventtest::Door::Light, {"On", 0}, {"on", 1}, {"off", 2});
QUEL_EVENTS(eventtest::Panel::Many,
            {"e00", 0},
            {"e01", 1},
            {"e02", 2},
            {"e03", 3},
            {"e04", 4},
            {"e05", 5},
            {"e06", 6},
            {"e07", 7},
            {"e08", 8},
            {"e09", 9},
            {"e10", 10},
            {"e11", 11},
            {"e12", 12},
            {"e13", 13},
            {"e14", 14},
            {"e15", 15},
            {"e16", 16},
            {"e17", 17},
            {"e18", 18},
            {"e19", 19},
            {"e20", 20},
            {"e21", 21},
            {"e22", 22},
            {"e23", 23},
            {"e24", 24},
            {"e25", 25},
            {"e26", 26},
            {"e27", 27},
            {"e28", 28},
            {"e29", 29},
            {"e30", 30},
            {"e31", 31});
QUEL_EVENTS(eventtest::Extra::More, {"x", 0});

using namespace eventtest;

namespace {

// The mask is a raw bit set: 1 << 3 hears the event at sorted index 3, and -1 has every bit set.
Listener* listener(Object* o, int32_t mask)
{
    auto* l = o->addComponent<Listener>();
    l->_events = mask;
    return l;
}

// An inactive object gets its scripts first, then wakes with all of them in place.
template <class... Scripts>
Object* objectWith(const char* name)
{
    Object* o = Object::create(name);
    o->setActive(false);
    (o->addComponent<Scripts>(), ...);
    return o;
}

} // namespace

TEST(EventSender, NamesEveryDeclaredEventSortedAlphabetically)
{
    TestWorld world;
    Object* o = objectWith<Door, EventSender>("door");
    o->setActive(true);
    auto* sender = o->getComponent<EventSender>();
    // Letters are compared without case first, and lower case wins a tie: off, on, On. A plain
    // byte order would put On first and so move the mask bits.
    const std::vector<std::string> expected = {"Door.Light.off", "Door.Light.on", "Door.Light.On",
                                               "Door.Sound.close", "Door.Sound.open"};
    EXPECT_EQ(sender->eventNames, expected);
    EXPECT_EQ(Quel::_EventSender::getEventFullName(Door::Sound::close), "Door.Sound.close");
    EXPECT_EQ(sender->getEventIndex("Door.Sound.open"), 4);
    LogCapture log;
    EXPECT_EQ(sender->getEventIndex("Door.Sound.slam"), -1);
    EXPECT_EQ(countExact(log, LogLevel::Error, "can not find fullName=Door.Sound.slam  eventNames.Count=5"), 1);
}

// Door and SlidingDoor both bring in Door's five events under the name of the declaring class, so
// each name turns up twice. The duplicate is logged and dropped, which leaves five names. The
// capture starts before activation because the names are gathered there.
TEST(EventSender, AnInheritedEventListListedTwiceIsLoggedOnce)
{
    TestWorld world;
    LogCapture log;
    Object* o = Object::create("door");
    o->setActive(false);
    o->addComponent<Door>();
    o->addComponent<SlidingDoor>();
    o->addComponent<EventSender>();
    o->setActive(true);
    EXPECT_EQ(countExact(log, LogLevel::Error, "eventNames.Contains(fullName) == true  eventName=Door.Sound.open"), 1);
    EXPECT_EQ(o->getComponent<EventSender>()->eventNames.size(), 5u);
}

TEST(EventSender, AMaskPicksTheEventsByNumber)
{
    TestWorld world;
    Object* o = objectWith<Door, EventSender>("door");
    Listener* odd = listener(o, 5); // events 0 and 2: Light.off and Light.On
    Listener* last = listener(o, 1 << 4);
    o->setActive(true);
    // Door.Light.on has index 1, which neither mask contains (5 is bits 0 and 2, 1 << 4 is bit 4),
    // so nobody hears it.
    for (const char* e : {"Door.Light.off", "Door.Light.on", "Door.Light.On", "Door.Sound.open"}) {
        o->getComponent<EventSender>()->_play(e, *o->getComponent<Door>(), {engine::Value(1)});
    }
    EXPECT_EQ(odd->heard, (std::vector<std::string>{"Door.Light.off(int 1)", "Door.Light.On(int 1)"}));
    EXPECT_EQ(last->heard, (std::vector<std::string>{"Door.Sound.open(int 1)"}));
}

TEST(EventSender, PlayStartsOneRoutinePerReceiverOnTheSender)
{
    TestWorld world;
    Object* o = objectWith<Door, EventSender>("door");
    Listener* a = listener(o, 1 << 3);
    Object* child = Object::create("child", o);
    Listener* b = listener(child, 1 << 3);
    Listener* none = listener(child, 1 << 3);
    none->startNone = true;
    o->setActive(true);
    auto* door = o->getComponent<Door>();
    // Door.Sound.close is at sorted index 3, hence the 1 << 3 masks. With several receivers the
    // handle returned is that of the first one, the listener on the sender's own object.
    engine::RoutineHandle first = Quel::_EventSender::play(*door, Door::Sound::close);
    EXPECT_EQ(first, a->routine);
    EXPECT_TRUE(a->routine.isRunning());
    EXPECT_TRUE(b->routine.isRunning());
    EXPECT_FALSE(none->routine); // a receiver that returns none starts nothing
    EXPECT_EQ(none->heard.size(), 1u);
    world.step(2);
    EXPECT_TRUE(b->routine.isRunning());

    Quel::_EventSender::stop(*door, Door::Sound::close);
    EXPECT_FALSE(a->routine.isRunning());
    EXPECT_FALSE(b->routine.isRunning());

    Quel::_EventSender::play(*door, Door::Sound::close);
    EXPECT_TRUE(a->routine.isRunning());
    Quel::_EventSender::stopAll(*door);
    EXPECT_FALSE(a->routine.isRunning());
    EXPECT_FALSE(b->routine.isRunning());
}

TEST(EventSender, AnEventWithoutReceiversIsWarnedAndStartsNothing)
{
    TestWorld world;
    Object* o = objectWith<Door, EventSender>("door");
    o->setActive(true);
    auto* sender = o->getComponent<EventSender>();
    LogCapture log;
    EXPECT_FALSE(Quel::_EventSender::play(*o->getComponent<Door>(), Door::Sound::open));
    EXPECT_EQ(countExact(log, LogLevel::Warning, sender->textForm() + ".receCount <= 0  eventname=Door.Sound.open"), 1);
    log.entries.clear();
    // An unknown name is reported twice, as an error by the lookup and then as a warning because
    // no receiver was found.
    sender->_play("Nope.Nope.nope", *sender, {});
    EXPECT_EQ(log.count(LogLevel::Error, "can not find fullName=Nope.Nope.nope"), 1);
    EXPECT_EQ(log.count(LogLevel::Warning, ".receCount <= 0  eventname=Nope.Nope.nope"), 1);
}

TEST(EventSender, CollectsReceiversBelowItUpToTheNextSender)
{
    TestWorld world;
    Object* root = objectWith<Door, EventSender>("root");
    Listener* own = listener(root, 1);
    Object* hidden = Object::create("hidden", root);
    hidden->setActive(false);
    Listener* inactive = listener(hidden, 1);
    Object* inner = objectWith<Door, EventSender>("inner");
    inner->setParent(root);
    listener(inner, 1);
    // The root wakes while inner is still inactive, yet inner's sender already ends the search.
    // The listener below it belongs to inner alone, whereas the one under the inactive hidden
    // object is still collected.
    root->setActive(true);
    inner->setActive(true);
    auto* sender = root->getComponent<EventSender>();
    ASSERT_EQ(sender->receivers.size(), 2u);
    EXPECT_EQ(sender->receivers[0].get(), own);
    EXPECT_EQ(sender->receivers[1].get(), inactive);
    EXPECT_EQ(inner->getComponent<EventSender>()->receivers.size(), 1u);
}

TEST(EventSender, ThirtyTwoEventsFitAndMoreAreLoggedAndReachNobody)
{
    TestWorld world;
    Object* o = objectWith<Panel, EventSender>("panel");
    // The two-digit names make alphabetical order equal numeric order, so e31 is at index 31 and
    // uses the sign bit of the 32-bit mask.
    Listener* top = listener(o, static_cast<int32_t>(0x80000000u)); // bit 31 only
    o->setActive(true);
    auto* sender = o->getComponent<EventSender>();
    ASSERT_EQ(sender->eventNames.size(), 32u);
    sender->_play("Panel.Many.e31", *sender, {});
    sender->_play("Panel.Many.e30", *sender, {});
    EXPECT_EQ(top->heard, std::vector<std::string>{"Panel.Many.e31"});

    Listener* all = listener(o, -1);
    // This listener was added after the sender woke, so the test puts it in the receiver list
    // itself.
    sender->receivers.emplace_back(all);
    o->addComponent<Extra>();
    LogCapture log;
    sender->refresh();
    EXPECT_EQ(countExact(log, LogLevel::Error, "eventNames.Count > 32  eventNames.Count=33"), 1);
    EXPECT_EQ(sender->eventNames.front(), "Extra.More.x");
    // Extra.More.x sorts before every Panel name and pushes each one up by one, so e31 moves from
    // 31 to 32. A shift by 32 has no defined result in C++ and could land on bit 0, which a mask
    // of -1 would accept; the empty result shows that such an index is ruled out first.
    EXPECT_EQ(sender->getEventIndex("Panel.Many.e31"), 32);
    EXPECT_TRUE(sender->getReceivers("Panel.Many.e31").empty()); // the 33rd aliases no bit
    sender->_play("Panel.Many.e31", *sender, {});
    EXPECT_EQ(log.count(LogLevel::Warning, ".receCount <= 0  eventname=Panel.Many.e31"), 1);
    EXPECT_TRUE(all->heard.empty());
}
