/*
 * Checks when routines run, wait, stop and fail. `Host` offers one coroutine per situation, each
 * writing lines stamped with the frame number into its `trace`. The tests start them through the
 * script, advance the world at 60 frames a second and compare the trace, so both the order of
 * steps and the frame in which they happen are checked.
 */
#include "Spy.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Trace {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(s + "@" + std::to_string(Time::frameCount())); }
};

// Notes when its routine's frame is destroyed.
struct Guard {
    // Points into the host's trace, so the host has to outlive the routine's frame.
    Trace* trace;
    ~Guard() { trace->add("cleanup"); }
};

class Host : public Script {
public:
    Trace trace;

    // The name is taken by value so that the coroutine's frame owns a copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine waitFrames(std::string name, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            trace.add(name + " " + std::to_string(i));
            co_await nextFrame();
        }
        trace.add(name + " end");
    }
    Routine waitSeconds(double s)
    {
        Guard g{&trace};
        trace.add("before");
        co_await seconds(s);
        trace.add("after");
    }
    Routine stopsItself()
    {
        trace.add("a");
        // Stops the routine that is running this very line. It still reaches the wait below, but
        // must not be resumed from it.
        stopAllRoutines();
        co_await nextFrame();
        trace.add("never");
    }
    Routine inner()
    {
        trace.add("inner 0");
        co_await nextFrame();
        trace.add("inner 1");
    }
    Routine outer()
    {
        trace.add("outer 0");
        co_await inner();
        trace.add("outer 1");
    }
    Routine atEndOfFrame()
    {
        co_await endOfFrame();
        trace.add("end of frame");
    }
    Routine throws()
    {
        // The wait moves the throw out of `startRoutine` and into a later frame.
        co_await nextFrame();
        throw std::runtime_error("routine failed");
    }
};

} // namespace

REGISTER_TYPE(Host);

class Routines : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false); }
    TestWorld t;
    // Members are initialised in order of declaration, so the world above exists before the object
    // is created, and the object before its component.
    Object* o = Object::create("host");
    Host* h = o->addComponent<Host>();
};

TEST_F(Routines, FirstStepRunsAtOnceThenOnePerFrameInStartOrder)
{
    h->startRoutine(h->waitFrames("a", 2));
    h->startRoutine(h->waitFrames("b", 1));
    // Both lines carry frame 0 because `startRoutine` runs each routine up to its first wait
    // before it returns.
    EXPECT_EQ(h->trace.lines, (std::vector<std::string>{"a 0@0", "b 0@0"}));
    t.step(2);
    EXPECT_EQ(h->trace.lines, (std::vector<std::string>{"a 0@0", "b 0@0", "a 1@1", "b end@1", "a end@2"}));
}

TEST_F(Routines, ScaledSecondsFreezeAtTimeScaleZero)
{
    h->startRoutine(h->waitSeconds(1.0));
    // 59 frames are 59/60 s, one short of the wait. The 100 frames at scale zero add nothing, so
    // the missing sixtieth arrives in frame 59 + 100 + 1 = 160.
    t.step(59);
    EXPECT_EQ(h->trace.lines.size(), 1u);
    Time::setTimeScale(0.0f);
    t.step(100);
    EXPECT_EQ(h->trace.lines.size(), 1u);
    Time::setTimeScale(1.0f);
    t.step(1);
    // The guard is a local of the routine, so its line follows "after" in the same frame.
    EXPECT_EQ(h->trace.lines.back(), "cleanup@160");
    EXPECT_EQ(h->trace.lines[1], "after@160");
}

TEST_F(Routines, StoppingRunsTheLocalsDestructors)
{
    RoutineHandle r = h->startRoutine(h->waitSeconds(5.0));
    EXPECT_TRUE(r.isRunning());
    h->stopRoutine(r);
    EXPECT_FALSE(r.isRunning());
    EXPECT_EQ(h->trace.lines, (std::vector<std::string>{"before@0", "cleanup@0"}));
}

TEST_F(Routines, StoppingFromInsideIsSafe)
{
    h->startRoutine(h->stopsItself());
    t.step(2);
    EXPECT_EQ(h->trace.lines, (std::vector<std::string>{"a@0"}));
}

TEST_F(Routines, NestedRoutineRunsToItsEndAndTheOuterGoesOnInTheSameStep)
{
    h->startRoutine(h->outer());
    t.step();
    // The inner routine starts without a delay in frame 0, and its end in frame 1 costs the outer
    // one no extra frame.
    EXPECT_EQ(h->trace.lines, (std::vector<std::string>{"outer 0@0", "inner 0@0", "inner 1@1", "outer 1@1"}));
}

TEST_F(Routines, HostDeactivationEndsRoutinesButDisablingDoesNot)
{
    h->startRoutine(h->waitFrames("a", 3));
    h->setEnabled(false);
    t.step();
    // The second line was written while the script was disabled. The count must then stay at two,
    // since activating the object again does not revive its routines.
    EXPECT_EQ(h->trace.lines.size(), 2u);
    h->setEnabled(true);
    o->setActive(false);
    o->setActive(true);
    t.step(3);
    EXPECT_EQ(h->trace.lines.size(), 2u);
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAndStartsNothing)
{
    std::vector<LogEntry> logs;
    auto id = Log::subscribe([&](const LogEntry& e) { logs.push_back(e); });
    o->setActive(false);
    RoutineHandle r = h->startRoutine(h->waitFrames("a", 1));
    Log::unsubscribe(id);
    EXPECT_FALSE(r);
    EXPECT_TRUE(h->trace.lines.empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, LogLevel::Error);
}

TEST_F(Routines, EndOfFrameWaitResumesInTheSameFrame)
{
    Spy* spy = addSpy(o, "s");
    (void)spy;
    h->startRoutine(h->atEndOfFrame());
    t.step();
    // Started in frame 0, before any frame has run, the routine is resumed by the end of frame 1.
    EXPECT_EQ(h->trace.lines, (std::vector<std::string>{"end of frame@1"}));
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged)
{
    std::vector<LogEntry> logs;
    auto id = Log::subscribe([&](const LogEntry& e) { logs.push_back(e); });
    RoutineHandle r = h->startRoutine(h->throws());
    t.step();
    Log::unsubscribe(id);
    EXPECT_FALSE(r.isRunning());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, LogLevel::Exception);
    EXPECT_EQ(logs[0].text, "routine failed");
    EXPECT_EQ(logs[0].context, "host (Host)");
    // `rfind` with position 0 tests for a prefix; the stack frames that follow are not compared.
    EXPECT_EQ(logs[0].stackTrace.rfind("in a routine of host (Host)\n#0 ", 0), 0u) << logs[0].stackTrace;
}

TEST_F(Routines, TimedWaitsResumeOnTheFirstFrameThatReachesThem)
{
    // 2.2 s at 60 frames a second is frame 132, however the frames' times round.
    h->startRoutine(h->waitSeconds(2.2));
    t.step(131);
    EXPECT_EQ(h->trace.lines.size(), 1u);
    t.step();
    EXPECT_EQ(h->trace.lines[1], "after@132");
}
