/*
 * Feeds simulated fingers, mouse buttons and pointer events to two gesture trackers and checks the
 * calls they make. MultiTouch follows the raw touches of engine::Input and leaves out presses that
 * land on the UI, while UIMultiTouch sits on a UI object and follows the pointers dragged over it.
 * One receiver implements both handler interfaces and writes each call with the finger count at
 * that moment, so a whole gesture can be compared as a list of strings. Injected input takes
 * effect at the next step, so the grouping of events between steps is part of each test.
 */
#include "UIFixture.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "ui/controls/MultiTouch.h"
#include "ui/controls/TouchInputDisable.h"
#include "ui/controls/UIMultiTouch.h"

#include <string>
#include <vector>

using namespace Quel::UI;
using engine::TouchPhase;
using engine::Vector2;

namespace {

/// Notes every call; on a two-finger move also the pinch delta.
class GestureLog : public engine::Script, public MultiTouch::IHandler, public UIMultiTouch::IHandler {
public:
    std::vector<std::string> calls;
    // Filled by the two-finger move of MultiTouch; the overload for UIMultiTouch notes the call
    // and reads no distance.
    std::vector<float> pinch;

    // The count is read during the call. The expected lists show that a lifting finger is still
    // included then, so a gesture ends with "twoEnd 2" or "oneEnd 1", not with a lower number.
    void note(const char* what, int count)
    {
        calls.push_back(std::string(what) + " " + std::to_string(count));
    }
    void onOneTouchBegin(MultiTouch& t) override { note("oneBegin", t.touchCount()); }
    void onOneTouchEnd(MultiTouch& t) override { note("oneEnd", t.touchCount()); }
    void onOneTouchMove(MultiTouch& t) override { note("oneMove", t.touchCount()); }
    void onTwoTouchBegin(MultiTouch& t) override { note("twoBegin", t.touchCount()); }
    void onTwoTouchEnd(MultiTouch& t) override { note("twoEnd", t.touchCount()); }
    void onTwoTouchMove(MultiTouch& t) override
    {
        note("twoMove", t.touchCount());
        // Reading the delta also sets the point from which the next one is measured, so it is read
        // exactly once per call here. A second read would give 0 and spoil the expected list.
        pinch.push_back(t.towPointersDistance1DDelta());
    }
    void onOneTouchClick(engine::PointerEventData&) override { calls.push_back("click"); }
    void onOneTouchBegin(UIMultiTouch& t) override { note("oneBegin", t.touchCount()); }
    void onOneTouchEnd(UIMultiTouch& t) override { note("oneEnd", t.touchCount()); }
    void onOneTouchMove(UIMultiTouch& t) override { note("oneMove", t.touchCount()); }
    void onTwoTouchBegin(UIMultiTouch& t) override { note("twoBegin", t.touchCount()); }
    void onTwoTouchEnd(UIMultiTouch& t) override { note("twoEnd", t.touchCount()); }
    void onTwoTouchMove(UIMultiTouch& t) override { note("twoMove", t.touchCount()); }

    // No method is registered by name because the trackers reach this receiver through virtual
    // functions.
    static void reflect(engine::Type<GestureLog>&) {}
};
REGISTER_TYPE(GestureLog);

using Calls = std::vector<std::string>;

} // namespace

class WorldGestures : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            hud = panel(&r, "hud", 0, UIPanel::VisibleStateInAwake::Show);
            other = panel(&r, "other", 1);
            // The hud's view covers the screen: it is made small so the world shows around a button.
            engine::RectTransform::of(*hud->object().find("view"))->setSizeDelta(Vector2(100.0f, 100.0f));
        });
        engine::Object* o = engine::Object::create("gestures");
        // Both components are added while the object is inactive, so the receiver is already there
        // when the tracker wakes and looks for one on its own object.
        o->setActive(false);
        log = o->addComponent<GestureLog>();
        touch = o->addComponent<MultiTouch>();
        o->setActive(true);
        step();
    }
    // Only queues the touch; the trackers see it when the next step runs a frame.
    static void finger(int id, TouchPhase phase, float x, float y)
    {
        engine::Input::injectTouch(id, phase, x, y);
    }

    UIPanel* hud = nullptr;
    UIPanel* other = nullptr;
    GestureLog* log = nullptr;
    MultiTouch* touch = nullptr;
};

// Finger 0 rests at (100, 100) while finger 1 moves away from it in three steps of 10 pixels, then
// lifts.
TEST_F(WorldGestures, ASpreadingPinchGrowsFromZeroAndOneLiftedFingerEndsTheTwoFingerGesture)
{
    finger(0, TouchPhase::Began, 100, 100);
    step();
    finger(1, TouchPhase::Began, 200, 100);
    step();
    for (int i = 1; i <= 3; ++i) {
        finger(1, TouchPhase::Moved, 200.0f + 10.0f * i, 100);
        step();
    }
    finger(1, TouchPhase::Ended, 230, 100);
    step();
    finger(0, TouchPhase::Moved, 105, 100);
    step();
    Calls expected{"oneBegin 1", "oneMove 1", "twoBegin 2"};
    // A resting finger is reported as a move in every frame too. Three frames with two moves each
    // make 6, and in the frame where finger 1 lifts, finger 0 adds the 7th before "twoEnd 2".
    expected.insert(expected.end(), 7, "twoMove 2");
    expected.insert(expected.end(), {"twoEnd 2", "oneMove 1"});
    EXPECT_EQ(log->calls, expected);
    // Fingers move one at a time in a frame: the resting one reads no change, the spreading one the
    // 10 pixels it moved since the pinch was last read.
    EXPECT_EQ(log->pinch, (std::vector<float>{0.0f, 10.0f, 0.0f, 10.0f, 0.0f, 10.0f, 0.0f}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(WorldGestures, TheTwistDeltaChangesStateSoASecondReadInOneFrameIsNoTurn)
{
    finger(0, TouchPhase::Began, 100, 100);
    finger(1, TouchPhase::Began, 200, 100);
    step();
    // Seen from finger 0 at (100, 100), finger 1 goes from (100, 0) to (0, 100), a quarter turn.
    finger(1, TouchPhase::Moved, 100, 200);
    step();
    // The receiver reads the pinch but never the twist, so the whole turn is still waiting for
    // this first read.
    const engine::Quaternion first = touch->towPointersRotationDelta();
    const engine::Quaternion second = touch->towPointersRotationDelta();
    // The angle to the identity rotation gives the size of the turn, not its direction.
    EXPECT_NEAR(engine::math::angle(first, engine::Quaternion(1, 0, 0, 0)), 90.0f, 0.01f);
    EXPECT_NEAR(engine::math::angle(second, engine::Quaternion(1, 0, 0, 0)), 0.0f, 0.01f);
    EXPECT_EQ(touch->towPointersDirection(), Vector2(0.0f, 100.0f));
    EXPECT_EQ(touch->towPointersDistance(), Vector2(0.0f, 100.0f));
}

// The hud's view was shrunk to 100 by 100 around the centre, so (640, 360) lies on it and (100,
// 100) lies beside it. Where a finger goes down decides whether it is followed.
TEST_F(WorldGestures, APressOnTheUIIsNotTheWorldsButAPressBesideItIs)
{
    finger(0, TouchPhase::Began, 640, 360); // the hud's view
    step(2);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_EQ(touch->touchCount(), 0);
    finger(1, TouchPhase::Began, 100, 100);
    step();
    EXPECT_EQ(log->calls, (Calls{"oneBegin 1"})) << "the ignored finger's rest moves nothing";
    finger(0, TouchPhase::Ended, 640, 360);
    step();
    // The new "oneMove 1" comes from finger 1 resting on the world, not from the finger that
    // lifted.
    EXPECT_EQ(log->calls, (Calls{"oneBegin 1", "oneMove 1"})) << "the ignored finger's lift ends nothing";
}

TEST_F(WorldGestures, TheMouseButtonsAreFingersWhenNoneTouch)
{
    engine::Input::injectMouseMove(100, 100);
    engine::Input::injectMouseButton(1, true);
    step();
    engine::Input::injectMouseMove(130, 90);
    step();
    // (130, 90) minus (100, 100).
    EXPECT_EQ(touch->pointerADelta(), Vector2(30.0f, -10.0f));
    engine::Input::injectMouseButton(1, false);
    step();
    EXPECT_EQ(log->calls, (Calls{"oneBegin 1", "oneMove 1", "oneMove 1", "oneEnd 1"}));
    EXPECT_EQ(touch->trackedPointers().size(), 0u);
}

TEST_F(WorldGestures, APanelChangeForgetsBothFingersAndTheirLaterStepsAreSkipped)
{
    finger(0, TouchPhase::Began, 100, 100);
    finger(1, TouchPhase::Began, 200, 100);
    step();
    log->calls.clear();
    // Showing another panel clears the tracker at once, without waiting for a frame. No end call
    // is sent for the dropped gesture, as the empty list at the end shows.
    other->setVisible(true);
    EXPECT_EQ(touch->touchCount(), 0);
    // The fingers are still down as far as the input is concerned, but the tracker no longer knows
    // them, so neither their moves nor their lifts are passed on.
    finger(0, TouchPhase::Moved, 110, 100);
    step();
    finger(0, TouchPhase::Ended, 110, 100);
    finger(1, TouchPhase::Ended, 200, 100);
    step();
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(WorldGestures, AThirdFingerIsWarnedOfAndItsNextMoveForgetsThemAll)
{
    finger(0, TouchPhase::Began, 100, 100);
    finger(1, TouchPhase::Began, 200, 100);
    finger(2, TouchPhase::Began, 300, 100);
    step();
    EXPECT_TRUE(logged("//todo...  OnBeginDrag  touchCount=3"));
    EXPECT_EQ(touch->touchCount(), 3);
    // Nothing new is injected: a resting finger counts as a drag, and with three fingers tracked
    // that is enough to drop them all.
    step();
    EXPECT_TRUE(logged("//todo...  OnDrag  touchCount=3"));
    EXPECT_EQ(touch->touchCount(), 0);
    // Two messages were logged, yet one of them is counted as a warning.
    EXPECT_EQ(warnings().size(), 1u);
}

// The message comes as soon as the component is added. A missing receiver costs the calls, not the
// tracking, so the finger count still goes to 1.
TEST_F(WorldGestures, WithoutAReceiverOnItsObjectTheTrackerSaysSoAndStillFollows)
{
    engine::Object* o = engine::Object::create("bare");
    auto* bare = o->addComponent<MultiTouch>();
    EXPECT_TRUE(logged("handler == null"));
    finger(0, TouchPhase::Began, 100, 100);
    step();
    EXPECT_EQ(bare->touchCount(), 1);
}

class SurfaceGestures : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            UIPanel* p = panel(&r, "map", 0, UIPanel::VisibleStateInAwake::Show);
            surface = p->object().find("view");
            log = surface->addComponent<GestureLog>();
            touch = surface->addComponent<UIMultiTouch>();
            // The receiver is handed over explicitly here, whereas the world tracker in the other
            // fixture is never given one and finds it on its object.
            touch->setHandler(log);
            other = panel(&r, "other", 1);
        });
        step();
    }

    engine::Object* surface = nullptr;
    GestureLog* log = nullptr;
    UIMultiTouch* touch = nullptr;
    UIPanel* other = nullptr;
};

// A press alone makes no call. The first 40 pixel move turns it into a drag, and begin and move
// then arrive in the same frame.
TEST_F(SurfaceGestures, FingersCountOnceTheyDragAndOneFingersDeltaIsHalved)
{
    down(1, Vector2(400, 300));
    step();
    move(1, Vector2(440, 300));
    step();
    EXPECT_EQ(log->calls, (Calls{"oneBegin 1", "oneMove 1"}));
    move(1, Vector2(460, 300));
    step();
    // The finger went from 440 to 460, which is 20 pixels, and a single finger's delta is half of
    // that.
    EXPECT_EQ(touch->towPointersDelta(), Vector2(10.0f, 0.0f));
    up(1, Vector2(460, 300));
    step();
    EXPECT_EQ(log->calls.back(), "oneEnd 1");
    EXPECT_EQ(touch->touchCount(), 0);
}

TEST_F(SurfaceGestures, AClickWithoutADragIsPassedOnAndAThirdFingerIsLoggedAtEveryStep)
{
    click(Vector2(400, 300));
    EXPECT_EQ(log->calls, (Calls{"click"}));
    for (int id = 1; id <= 3; ++id) {
        // The fingers go down at x = 400, 500 and 600, and each is then moved 30 pixels so that
        // all three become drags.
        down(id, Vector2(300.0f + 100.0f * id, 300));
    }
    step();
    for (int id = 1; id <= 3; ++id) {
        move(id, Vector2(330.0f + 100.0f * id, 300));
    }
    step();
    move(3, Vector2(700, 300));
    step();
    up(3, Vector2(700, 300));
    step();
    EXPECT_TRUE(logged("//todo...  OnBeginDrag  touchCount=3"));
    EXPECT_TRUE(logged("//todo...  OnDrag  touchCount=3"));
    EXPECT_TRUE(logged("//todo...  OnEndDrag  touchCount=3"));
    // Unlike the world tracker, this one keeps the remaining fingers: lifting the third leaves the
    // first two counted.
    EXPECT_EQ(touch->touchCount(), 2);
}

TEST_F(SurfaceGestures, APanelChangeForgetsTheFingers)
{
    down(1, Vector2(400, 300));
    step();
    move(1, Vector2(440, 300));
    step();
    other->setVisible(true);
    EXPECT_EQ(touch->touchCount(), 0);
    // The finger never lifted, but after the panel change its further drag doesn't start a new
    // gesture.
    move(1, Vector2(480, 300));
    step();
    EXPECT_EQ(log->calls, (Calls{"oneBegin 1", "oneMove 1"}));
}

// The scopes are not counted. Ending the first one turns input on again although the second is
// still alive, so code that nests them can't rely on the outer one.
TEST_F(SurfaceGestures, InputStaysOffUntilTheFirstScopeEnds)
{
    ASSERT_TRUE(inputOn());
    auto first = std::make_unique<TouchInputDisable>();
    auto second = std::make_unique<TouchInputDisable>();
    EXPECT_FALSE(inputOn());
    first.reset();
    EXPECT_TRUE(inputOn());
    // Ending a scope by hand and then destroying it runs its end twice, which must neither change
    // the input state nor log an error.
    second->Dispose();
    second.reset();
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(errors().empty());
}
