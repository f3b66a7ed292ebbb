/*
 * Checks how injected events turn into the state that scripts see frame by frame. The inject calls
 * only queue; the input phase of the next world frame applies the queue, so each test injects,
 * steps and then reads. A finger or key makes at most one visible change of state in a frame, and
 * what does not fit waits for the next one. Moves and text are the exception and are gathered
 * together. Input is static, so the fixture attaches it to a new world for each test.
 */
#include "engine/platform/Input.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    InputTest() { Input::attach(world); }

    // Runs n frames at 60 a second, so step(60) is one second of world time.
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++frames;
            world.frame(static_cast<double>(frames) / 60.0);
        }
    }

    // The phase of a finger in this frame, none when it is not listed.
    static std::optional<TouchPhase> phase(int id)
    {
        // The finger may not be listed, in which case the pointer is null.
        const Touch* t = Input::touchById(id);
        return t ? std::optional(t->phase) : std::nullopt;
    }

    World world;
    // Counts on through the whole test, even across Input::reset(), so world time does not run
    // backwards.
    int64_t frames = 0;
};

} // namespace

TEST_F(InputTest, AFingerBeginsMovesRestsAndEndsOneFrameAtATime)
{
    Input::injectTouch(3, TouchPhase::Began, 10, 20);
    EXPECT_EQ(Input::touchCount(), 0) << "nothing changes before the input phase";
    step();
    ASSERT_EQ(phase(3), TouchPhase::Began);
    EXPECT_EQ(Input::touchById(3)->position, Vector2(10, 20));
    EXPECT_EQ(Input::touchById(3)->delta, Vector2(0, 0));
    EXPECT_EQ(Input::touchById(3)->pressure, 1.0f);

    // A finger that is down needs no further events to stay listed.
    step();
    EXPECT_EQ(phase(3), TouchPhase::Stationary);

    Input::injectTouch(3, TouchPhase::Moved, 15, 20);
    Input::injectTouch(3, TouchPhase::Moved, 18, 24);
    step();
    ASSERT_EQ(phase(3), TouchPhase::Moved);
    // Measured from the last frame's position: (18, 24) minus (10, 20) is (8, 4). The step of the
    // second move alone would be (3, 4).
    EXPECT_EQ(Input::touchById(3)->delta, Vector2(8, 4)) << "moves between two frames add up";
    EXPECT_EQ(Input::touchById(3)->position, Vector2(18, 24));

    step();
    EXPECT_EQ(phase(3), TouchPhase::Stationary);
    EXPECT_EQ(Input::touchById(3)->delta, Vector2(0, 0));

    Input::injectTouch(3, TouchPhase::Ended, 20, 24);
    step();
    ASSERT_EQ(phase(3), TouchPhase::Ended);
    // The release brings its own position, so its last bit of movement counts: 20 - 18 = 2 across
    // and none down.
    EXPECT_EQ(Input::touchById(3)->delta, Vector2(2, 0));
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AQuickTapIsSeenAsBeganThenEnded)
{
    // Down, moved and up between two frames, as the runner's "down", "move", "up" without frames.
    Input::injectTouch(0, TouchPhase::Began, 5, 5);
    Input::injectTouch(0, TouchPhase::Moved, 7, 5);
    Input::injectTouch(0, TouchPhase::Ended, 9, 5);
    step();
    // The end is already queued but held back, otherwise a script that checks once a frame would
    // miss the press.
    ASSERT_EQ(phase(0), TouchPhase::Began);
    EXPECT_EQ(Input::touchById(0)->position, Vector2(7, 5)) << "the move before the end folds into the press";
    step();
    ASSERT_EQ(phase(0), TouchPhase::Ended);
    EXPECT_EQ(Input::touchById(0)->position, Vector2(9, 5));
    step();
    EXPECT_EQ(phase(0), std::nullopt);
}

TEST_F(InputTest, FingersAreListedInTheOrderTheyWentDown)
{
    // The higher id goes down first, so a list sorted by id would fail. Finger 7 also keeps its
    // place in the frame where it ends.
    Input::injectTouch(7, TouchPhase::Began, 1, 1);
    Input::injectTouch(2, TouchPhase::Began, 2, 2);
    step();
    Input::injectTouch(7, TouchPhase::Ended, 1, 1);
    Input::injectTouch(4, TouchPhase::Began, 3, 3);
    step();
    std::vector<std::pair<int, TouchPhase>> seen;
    for (const Touch& t : Input::touches()) {
        seen.emplace_back(t.fingerId, t.phase);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, TouchPhase>>{
                        {7, TouchPhase::Ended}, {2, TouchPhase::Stationary}, {4, TouchPhase::Began}}));
}

TEST_F(InputTest, RepeatedAndStrayTouchEventsAreHarmless)
{
    Input::injectTouch(1, TouchPhase::Moved, 3, 3); // not down: nothing
    Input::injectTouch(1, TouchPhase::Ended, 3, 3);
    step();
    EXPECT_EQ(Input::touchCount(), 0);

    Input::injectTouch(1, TouchPhase::Began, 3, 3);
    step();
    Input::injectTouch(1, TouchPhase::Began, 6, 3); // a second press of a finger that is down moves it
    step();
    EXPECT_EQ(phase(1), TouchPhase::Moved);
    EXPECT_EQ(Input::touchCount(), 1);
    // A negative id is ignored: the count stays at the one finger that is still down.
    Input::injectTouch(-1, TouchPhase::Began, 0, 0);
    step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp)
{
    struct Case {
        const char* what;
        int framesBetween;
        Vector2 second;
        int tapCount;
    };
    // The time and distance limits are tested from both sides. The second press lands 2 or 200
    // units away, and comes 12 frames (0.2 s) or 62 frames (just over a second) after the first.
    for (const Case& c : {Case{"soon and near", 10, {102, 100}, 2}, Case{"too late", 60, {100, 100}, 1},
                          Case{"too far", 10, {300, 100}, 1}}) {
        // Clears the taps of the case before, which would otherwise count towards this one. The
        // reset also needs a new attach before frames feed input again.
        Input::reset();
        Input::attach(world);
        step(60);
        Input::injectTouch(0, TouchPhase::Began, 100, 100);
        Input::injectTouch(0, TouchPhase::Ended, 100, 100);
        // One frame shows the press and the next the release, since both were queued together.
        step(2);
        step(c.framesBetween);
        Input::injectTouch(0, TouchPhase::Began, c.second.x, c.second.y);
        step();
        ASSERT_NE(Input::touchById(0), nullptr) << c.what;
        EXPECT_EQ(Input::touchById(0)->tapCount, c.tapCount) << c.what;
        // Lifts the finger and lets it leave the list, so that the next case starts with none
        // down.
        Input::injectTouch(0, TouchPhase::Ended, 0, 0);
        step(2);
    }
}

TEST_F(InputTest, KeysAreDownForOneFrameHeldThenUpForOneFrame)
{
    Input::injectKey("Space", true);
    step();
    EXPECT_TRUE(Input::keyDown("Space"));
    EXPECT_TRUE(Input::key("space")) << "names in any case";
    EXPECT_FALSE(Input::keyUp("Space"));

    Input::injectKey("Space", true); // the system's key repeat
    step();
    // A repeat while the key is held is no new press, so keyDown stays false.
    EXPECT_FALSE(Input::keyDown("Space"));
    EXPECT_TRUE(Input::key("Space"));

    Input::injectKey("Space", false);
    step();
    // In the frame of the release keyUp is already true and key already false, so the two do not
    // overlap.
    EXPECT_TRUE(Input::keyUp("Space"));
    EXPECT_FALSE(Input::key("Space"));
    step();
    EXPECT_FALSE(Input::keyUp("Space"));
    EXPECT_FALSE(Input::key("Escape"));
}

TEST_F(InputTest, AKeyPressedAndReleasedBetweenFramesIsStillSeenDownThenUp)
{
    // The release of Escape waits a frame because its press takes this one. The wait is per key,
    // so the later press of A is not delayed by it.
    Input::injectKey("Escape", true);
    Input::injectKey("Escape", false);
    Input::injectKey("A", true);
    step();
    EXPECT_TRUE(Input::keyDown("Escape"));
    EXPECT_TRUE(Input::keyDown("A")) << "another key is not held back";
    step();
    EXPECT_TRUE(Input::keyUp("Escape"));
    EXPECT_FALSE(Input::key("Escape"));
    EXPECT_TRUE(Input::key("A"));
}

TEST_F(InputTest, MouseButtonsAndPosition)
{
    Input::injectMouseMove(40, 50);
    Input::injectMouseButton(1, true);
    step();
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 50));
    EXPECT_TRUE(Input::mouseButtonDown(1));
    EXPECT_FALSE(Input::mouseButton(0));
    Input::injectMouseButton(1, false);
    step();
    EXPECT_TRUE(Input::mouseButtonUp(1));
    EXPECT_FALSE(Input::mouseButton(1));
    // Asking for a button that was not pressed is allowed and gives false.
    EXPECT_FALSE(Input::mouseButton(7));
}

TEST_F(InputTest, TextLastsOneFrame)
{
    Input::injectText("h\xC3\xA9");
    Input::injectText("j");
    step();
    // The pieces are joined in the order they came, and the two bytes of the accented letter stay
    // together.
    EXPECT_EQ(Input::text(), "h\xC3\xA9j");
    step();
    EXPECT_EQ(Input::text(), "");
}

TEST_F(InputTest, ControllersByNames)
{
    Input::injectControllerAdded(0);
    Input::injectControllerAxis(0, "leftx", 0.5f);
    Input::injectControllerAxis(0, "lefty", -4.0f);
    Input::injectControllerButton(0, "a", true);
    step();
    EXPECT_TRUE(Input::controllerConnected(0));
    EXPECT_FALSE(Input::controllerConnected(1));
    EXPECT_EQ(Input::controllerAxis(0, "leftx"), 0.5f);
    // -4 is cut to -1, while the 0.5 above passes unchanged.
    EXPECT_EQ(Input::controllerAxis(0, "lefty"), -1.0f) << "axes are limited to -1..1";
    // An axis name that is not known reads as 0, the same as an axis at rest.
    EXPECT_EQ(Input::controllerAxis(0, "wheel"), 0.0f);
    EXPECT_TRUE(Input::controllerButtonDown(0, "A"));
    step();
    EXPECT_TRUE(Input::controllerButton(0, "a"));
    EXPECT_FALSE(Input::controllerButtonDown(0, "a"));
    Input::injectControllerRemoved(0);
    step();
    // Button "a" was never released; removing the controller has to clear it, and the axis goes
    // back to 0 with it.
    EXPECT_FALSE(Input::controllerButton(0, "a"));
    EXPECT_EQ(Input::controllerAxis(0, "leftx"), 0.0f);
}

TEST_F(InputTest, ReleaseAllCancelsFingersAndReleasesKeysAndButtons)
{
    Input::injectTouch(0, TouchPhase::Began, 1, 1);
    Input::injectKey("Left", true);
    Input::injectMouseButton(0, true);
    step();
    Input::injectTouch(1, TouchPhase::Began, 2, 2); // goes down in the same gap as the release
    // Finger 0 was shown as pressed in an earlier frame and can be canceled in the next one.
    // Finger 1 has its press still queued, so its cancel comes a frame later.
    Input::injectReleaseAll();
    step();
    EXPECT_EQ(phase(0), TouchPhase::Canceled);
    EXPECT_EQ(phase(1), TouchPhase::Began) << "one step a frame: canceled in the next";
    EXPECT_TRUE(Input::keyUp("Left"));
    EXPECT_TRUE(Input::mouseButtonUp(0));
    step();
    EXPECT_EQ(phase(1), TouchPhase::Canceled);
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ANewWorldStartsWithNoInput)
{
    Input::injectKey("A", true);
    step();
    ASSERT_TRUE(Input::key("A"));
    {
        // Key A is still held in the fixture's world when Input moves over to this one, and it
        // must not carry across.
        World other;
        Input::attach(other);
        other.frame(1.0 / 60.0);
        EXPECT_FALSE(Input::key("A"));
    }
}
