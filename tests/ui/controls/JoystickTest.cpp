/*
 * Presses, drags and lifts simulated fingers on on-screen sticks, touch buttons and an axis pad,
 * and checks the calls their receivers get. The receivers write every call as short text, so both
 * the values and the order can be compared. A stick sends a begin, then directions for as long as
 * it is held, then an end that carries the lift position or (0, 0) when something else released
 * it. Screen positions follow from the layout in SetUp, and a direction is the finger's offset
 * from the pad centre divided by the 100 pixel range. Receivers are plain pointers that the
 * controls don't own, so they are taken off before they go away.
 */
#include "UIFixture.h"

#include "ui/controls/UIAxis.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIJoystick.h"

#include <cmath>
#include <sstream>

using namespace Quel::UI;
using engine::Vector2;
using engine::Vector3;

namespace {

// Writes every call it gets, in order: "begin", "dir x y", "end x y".
class RecordingHandler : public Quel::IJoystickHandler {
public:
    std::vector<std::string> calls;
    // The unrounded vectors, for checks where the rounded text would not be exact enough.
    std::vector<Vector2> directions;

    std::string joystickName() const override { return "recording"; }
    void onBegin() override { calls.push_back("begin"); }
    void onEnd(Vector2 pos) override { calls.push_back("end " + text(pos)); }
    void onDirection(Vector2 d) override
    {
        directions.push_back(d);
        calls.push_back("dir " + text(d));
    }
    void clear()
    {
        calls.clear();
        directions.clear();
    }
    // Rounds to three decimals, so that a float such as 0.6 reads "0.6" even when the arithmetic
    // leaves a tiny error. The expected strings in the tests depend on this.
    static std::string text(Vector2 v)
    {
        std::ostringstream s;
        s << std::round(v.x * 1000.0f) / 1000.0f << " " << std::round(v.y * 1000.0f) / 1000.0f;
        return s.str();
    }
};

// Leaves out the positions and which button called, so when two buttons share one recorder the
// list shows just the order of calls.
class RecordingButton : public Quel::IButtonHandler {
public:
    std::vector<std::string> calls;
    std::string buttonName() const override { return "recording"; }
    void onDown(Vector2) override { calls.push_back("down"); }
    void onUp(Vector2) override { calls.push_back("up"); }
    void onEnter() override { calls.push_back("enter"); }
    void onExit() override { calls.push_back("exit"); }
};

} // namespace

// The input view: a fixed stick centred at screen (240, 200), its pad 200 wide (range 100 px), and a
// floating stick whose area is the lower right quarter, its pad resting at (1000, 150).
class Joysticks : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            // From the screen centre (640, 360) the offset gives 640 - 400 = 240 and 360 - 160 =
            // 200.
            engine::Object* fixedObject = image(&r, "leftHand", Vector2(200.0f), Vector2(-400.0f, -160.0f));
            fixed = fixedObject->addComponent<UIJoystick>();
            image(fixedObject, "handle", Vector2(80.0f));

            engine::Object* area = image(&r, "move", Vector2(640.0f, 360.0f));
            auto* art = engine::RectTransform::of(*area);
            // Anchored at the middle of the bottom edge with its pivot in its own lower left
            // corner, the area covers x from 640 to 1280 and y from 0 to 360.
            art->setAnchorMin(Vector2(0.5f, 0.0f));
            art->setAnchorMax(Vector2(0.5f, 0.0f));
            art->setPivot(Vector2(0.0f, 0.0f));
            art->setAnchoredPosition(Vector2(0.0f));
            engine::Object* pad = image(area, "bg", Vector2(200.0f), Vector2(360.0f, 150.0f));
            auto* prt = engine::RectTransform::of(*pad);
            // With the anchor in the area's lower left corner, the pad's anchored position is its
            // screen position less 640 in x. At rest (360, 150) is screen (1000, 150), and a press
            // at (800, 100) puts it at (160, 100).
            prt->setAnchorMin(Vector2(0.0f));
            prt->setAnchorMax(Vector2(0.0f));
            image(pad, "handle", Vector2(80.0f));
            floating = area->addComponent<UIFloatingJoystick>();
        });
        fixed->setHandler(&leftHandler);
        floating->setHandler(&moveHandler);
    }
    // The recorders go before the world, whose end switches the sticks off.
    void TearDown() override
    {
        // Switching a stick off sends "end 0 0" even when nobody holds it. With the handler left
        // in place, that call would reach a recorder that no longer exists.
        fixed->setHandler(nullptr);
        floating->setHandler(nullptr);
    }

    RecordingHandler leftHandler;
    RecordingHandler moveHandler;
    UIJoystick* fixed = nullptr;
    UIFloatingJoystick* floating = nullptr;
};

// The fixed stick measures from its own centre, so the press point already counts: (290 - 240) /
// 100 = 0.5.
TEST_F(Joysticks, FixedStickSendsThePressPointInThePressFrame)
{
    down(1, Vector2(290.0f, 200.0f));
    step();
    EXPECT_EQ(leftHandler.calls, (std::vector<std::string>{"begin", "dir 0.5 0"}));
    move(1, Vector2(240.0f, 240.0f));
    step();
    EXPECT_EQ(leftHandler.calls.back(), "dir 0 0.4");
    up(1, Vector2(240.0f, 240.0f));
    step();
    // The end call carries the finger's screen position, not a stick vector; the vector and the
    // knob go back to zero on their own.
    EXPECT_EQ(leftHandler.calls.back(), "end 240 240");
    EXPECT_EQ(fixed->inputVector, Vector2(0.0f));
    EXPECT_EQ(fixed->handle->anchoredPosition(), Vector2(0.0f));
}

TEST_F(Joysticks, FloatingStickSendsZeroFirstThenTheFingerAndGoesHome)
{
    // Pressed at (800, 100): the pad comes there, and the vector starts at (0, 0).
    down(2, Vector2(800.0f, 100.0f));
    step();
    EXPECT_EQ(moveHandler.calls, (std::vector<std::string>{"begin", "dir 0 0"}));
    EXPECT_EQ(floating->background->anchoredPosition(), Vector2(160.0f, 100.0f));
    // The pad's centre is now where the press was, so 850 - 800 = 50 pixels give 0.5.
    move(2, Vector2(850.0f, 100.0f));
    step();
    EXPECT_EQ(moveHandler.calls.back(), "dir 0.5 0");
    up(2, Vector2(850.0f, 100.0f));
    step();
    EXPECT_EQ(moveHandler.calls.back(), "end 850 100");
    EXPECT_EQ(floating->background->anchoredPosition(), Vector2(360.0f, 150.0f));
}

// Each case presses the centre, moves by the offset and lifts again, so no case starts from the
// state of the one before.
TEST_F(Joysticks, VectorsGrowLinearlyAndStopAtTheUnitCircle)
{
    struct Case {
        JoystickMode mode;
        Vector2 finger; // offset from the pad centre, pixels
        Vector2 expected;
        Vector2 knob;
    };
    // The x and y of a unit vector at 45 degrees. The offset (300, 300) gives (3, 3), which is cut
    // to length 1 along its direction. In the Horizontal case x stays at this value instead of 1,
    // which shows that the length is cut first and the other axis dropped afterwards.
    const float c45 = std::sqrt(0.5f);
    const Case cases[] = {
        {JoystickMode::AllAxis, Vector2(1.0f, 0.0f), Vector2(0.01f, 0.0f), Vector2(1.0f, 0.0f)}, // no dead zone
        {JoystickMode::AllAxis, Vector2(0.0f, -300.0f), Vector2(0.0f, -1.0f), Vector2(0.0f, -100.0f)},
        {JoystickMode::AllAxis, Vector2(300.0f, 300.0f), Vector2(c45, c45), Vector2(100.0f * c45, 100.0f * c45)},
        {JoystickMode::Horizontal, Vector2(300.0f, 300.0f), Vector2(c45, 0.0f), Vector2(100.0f * c45, 0.0f)},
        {JoystickMode::Vertical, Vector2(30.0f, 40.0f), Vector2(0.0f, 0.4f), Vector2(0.0f, 40.0f)},
    };
    for (const Case& c : cases) {
        // The mode is changed while no finger is on the stick.
        fixed->joystickMode = c.mode;
        down(1, Vector2(240.0f, 200.0f));
        step();
        move(1, Vector2(240.0f, 200.0f) + c.finger);
        step();
        EXPECT_NEAR(fixed->inputVector.x, c.expected.x, 1e-5f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(fixed->inputVector.y, c.expected.y, 1e-5f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(fixed->handle->anchoredPosition().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(fixed->handle->anchoredPosition().y, c.knob.y, 1e-3f);
        // The lift position has no influence on the stick's reset.
        up(1, Vector2(0.0f));
        step();
    }
}

TEST_F(Joysticks, AFingerSlidOffKeepsDrivingUntilItLifts)
{
    down(1, Vector2(240.0f, 200.0f));
    step();
    // Far off the pad, over the other stick's area: still this stick's finger.
    move(1, Vector2(900.0f, 200.0f));
    step(3);
    // 900 - 240 = 660 pixels, far past the range, so the vector stops at 1.
    EXPECT_EQ(leftHandler.calls.back(), "dir 1 0");
    EXPECT_TRUE(moveHandler.calls.empty());
    up(1, Vector2(900.0f, 200.0f));
    step();
    EXPECT_EQ(leftHandler.calls.back(), "end 900 200");
    leftHandler.clear();
    step(2);
    EXPECT_TRUE(leftHandler.calls.empty()) << "no calls after the release";
}

TEST_F(Joysticks, TwoFingersDriveTwoSticksAndASecondFingerOnOneIsIgnored)
{
    down(1, Vector2(290.0f, 200.0f));
    down(2, Vector2(800.0f, 100.0f));
    step();
    move(2, Vector2(800.0f, 150.0f));
    // If this finger took over the stick, the direction would turn to -0.4, as 200 is 40 pixels
    // left of the centre.
    down(3, Vector2(200.0f, 200.0f)); // a third finger on the held fixed stick
    step();
    // A held stick sends its direction in every frame, even when the finger rests, which is why
    // the same value is expected twice.
    EXPECT_EQ(leftHandler.calls, (std::vector<std::string>{"begin", "dir 0.5 0", "dir 0.5 0"}));
    EXPECT_EQ(moveHandler.calls.back(), "dir 0 0.5");
    up(3, Vector2(200.0f, 200.0f));
    step();
    EXPECT_TRUE(fixed->held()) << "the third finger's release is not the stick's";
    up(1, Vector2(290.0f, 200.0f));
    up(2, Vector2(800.0f, 150.0f));
    step();
    EXPECT_EQ(leftHandler.calls.back(), "end 290 200");
    EXPECT_EQ(moveHandler.calls.back(), "end 800 150");
}

// The end call goes out whether or not the stick was held, so a receiver has to accept an end
// without a begin before it.
TEST_F(Joysticks, SwitchingOffEndsWithZeroWhenAHandlerIsSet)
{
    // Not held: still told.
    fixed->setEnabled(false);
    EXPECT_EQ(leftHandler.calls, (std::vector<std::string>{"end 0 0"}));
    fixed->setEnabled(true);
    // Held: the release sequence with (0, 0), and no calls after it.
    down(2, Vector2(800.0f, 100.0f));
    step();
    move(2, Vector2(900.0f, 100.0f));
    step();
    moveHandler.clear();
    // Switching off the whole object must work like disabling the component. The call is expected
    // at once, without a step, and the pad goes back to its resting place as after a normal lift.
    floating->object().setActive(false);
    EXPECT_EQ(moveHandler.calls, (std::vector<std::string>{"end 0 0"}));
    EXPECT_EQ(floating->background->anchoredPosition(), Vector2(360.0f, 150.0f));
    step(2);
    EXPECT_EQ(moveHandler.calls.size(), 1u);
    // Without a handler nothing is called and nothing breaks.
    fixed->setHandler(nullptr);
    leftHandler.clear();
    fixed->setEnabled(false);
    EXPECT_TRUE(leftHandler.calls.empty());
}

// Steering makes its calls directly: begin and the first direction are noted before any frame has
// run.
TEST_F(Joysticks, KeysSteerTheStickShownOnScreen)
{
    fixed->steer(Vector2(0.0f, 1.0f));
    EXPECT_EQ(leftHandler.calls, (std::vector<std::string>{"begin", "dir 0 1"}));
    EXPECT_EQ(fixed->handle->anchoredPosition(), Vector2(0.0f, 100.0f));
    // The length is 5, so the vector becomes (0.6, 0.8). A shorter vector would not need cutting.
    fixed->steer(Vector2(3.0f, 4.0f)); // cut to length 1
    step();
    EXPECT_EQ(leftHandler.calls.back(), "dir 0.6 0.8");
    // A finger on a steered stick is ignored until the keys let go.
    down(1, Vector2(290.0f, 200.0f));
    // Taken as a press, this finger would have sent "dir 0.5 0".
    step();
    EXPECT_EQ(leftHandler.calls.back(), "dir 0.6 0.8");
    fixed->endSteer();
    EXPECT_EQ(leftHandler.calls.back(), "end 0 0");
    EXPECT_EQ(fixed->handle->anchoredPosition(), Vector2(0.0f));
    // The ignored finger is lifted before the next part, so it can't disturb the floating stick's
    // check.
    up(1, Vector2(290.0f, 200.0f));
    step();
    // The floating pad stays at rest while steered; only its knob moves.
    floating->steer(Vector2(-1.0f, 0.0f));
    EXPECT_EQ(floating->background->anchoredPosition(), Vector2(360.0f, 150.0f));
    EXPECT_EQ(floating->handle->anchoredPosition(), Vector2(-100.0f, 0.0f));
}

// The lift happens while input is off, yet the stick must not stay held once input is back on. The
// end carries the finger's position, not the (0, 0) of a stick that is switched off.
TEST_F(Joysticks, AFingerLiftedWhileInputIsOffStillReleasesTheStick)
{
    down(1, Vector2(290.0f, 200.0f));
    step();
    manager->setInputEnabled(false);
    up(1, Vector2(290.0f, 200.0f));
    step(2);
    manager->setInputEnabled(true);
    EXPECT_FALSE(fixed->held());
    EXPECT_EQ(leftHandler.calls.back(), "end 290 200");
}

TEST_F(Joysticks, APadWithoutWidthGivesZeroNotNaN)
{
    // A stick range of nothing (here a zero handle size; a pad of no width is the same).
    fixed->handleSize = 0.0f;
    down(1, Vector2(290.0f, 200.0f));
    step();
    // Stops the test when no direction came, since the next line reads the first one.
    ASSERT_EQ(leftHandler.directions.size(), 1u);
    EXPECT_EQ(leftHandler.directions[0], Vector2(0.0f));
    EXPECT_EQ(fixed->handle->anchoredPosition(), Vector2(0.0f));
}

// Builds its own world instead of using the fixture, because it needs a different screen size and
// canvas scale.
TEST(FixedJoystickScale, FingerTravelCountsInRootUnits)
{
    // A 1080-pixel-wide screen under a root 540 units wide.
    engine::World world;
    engine::Screen::setSize(1080, 1920);
    engine::Object* r = engine::Object::create("UI");
    // The root stays inactive until manager and stick are both in place, so they wake together
    // with the scale already set.
    r->setActive(false);
    r->addComponent<engine::RectTransform>();
    r->addComponent<engine::Canvas>()->setScaleFactor(2.0f);
    r->addComponent<UIManager>();
    engine::Object* stick = engine::Object::create("twoHand", r);
    stick->addComponent<engine::RectTransform>()->setSizeDelta(Vector2(200.0f));
    auto* j = stick->addComponent<UIJoystick>();
    r->setActive(true);
    world.frame(1.0 / 64.0);
    // At a scale factor of 2 one root unit covers 2 pixels, so a pixel of finger travel counts 0.5
    // units.
    EXPECT_FLOAT_EQ(j->handleScale, 0.5f);
}

// Button A is centred at (640 + 500, 360 - 250) = (1140, 110) and button B at (940, 110), with a
// gap between them, as each is 120 wide.
TEST_F(Joysticks, ButtonsTellEnterWithoutDownAndShareOneReceiver)
{
    engine::Object* a = image(root, "jumpA", Vector2(120.0f), Vector2(500.0f, -250.0f));
    engine::Object* aImage = image(a, "image", Vector2(100.0f));
    auto* buttonA = a->addComponent<UIButton>();
    engine::Object* b = image(root, "jumpB", Vector2(120.0f), Vector2(300.0f, -250.0f));
    image(b, "image", Vector2(100.0f));
    auto* buttonB = b->addComponent<UIButton>();
    RecordingButton receiver;
    buttonA->setHandler(&receiver);
    buttonB->setHandler(&receiver);
    EXPECT_FLOAT_EQ(aImage->getComponent<engine::Image>()->color().a, 0.2f);
    // Pressed on B, slid onto A, lifted there.
    down(4, Vector2(940.0f, 110.0f));
    step();
    move(4, Vector2(1140.0f, 110.0f));
    step();
    // Sliding onto A lights its picture although the press began on B; idle, the picture was at
    // alpha 0.2.
    EXPECT_FLOAT_EQ(aImage->getComponent<engine::Image>()->color().a, 1.0f);
    up(4, Vector2(1140.0f, 110.0f));
    step();
    // B gives "enter", "down" and "exit". A then tells "enter" with no "down" of its own, and
    // leaving it after the lift adds the last "exit".
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"enter", "down", "exit", "enter", "up", "exit"}));
    // With no idle alpha the picture is hidden when idle.
    UIButton::updateImageState(false, aImage->getComponent<engine::Image>(), 0.0f);
    EXPECT_FALSE(aImage->activeSelf());
    // A pressed state has to bring the object back, because an idle alpha of 0 switched it off
    // instead of making it transparent.
    UIButton::updateImageState(true, aImage->getComponent<engine::Image>(), 0.0f);
    EXPECT_TRUE(aImage->activeSelf());
}

TEST_F(Joysticks, AFloatingStickWithoutAPadChildSaysSoAndIgnoresPresses)
{
    engine::Object* area = image(root, "camera", Vector2(300.0f), Vector2(0.0f, 200.0f));
    area->setActive(false);
    image(area, "handle", Vector2(80.0f));
    auto* stick = area->addComponent<UIFloatingJoystick>();
    // Names the stick's own area as its pad. Moving the pad to the finger would then move the
    // touch area along with it, so this setup is reported and presses do nothing.
    stick->background = engine::RectTransform::of(*area);
    area->setActive(true);
    EXPECT_TRUE(logged("background == joystick  the pad must be a child"));
    RecordingHandler h;
    stick->setHandler(&h);
    down(5, Vector2(640.0f, 560.0f));
    step();
    EXPECT_TRUE(h.calls.empty());
    up(5, Vector2(640.0f, 560.0f));
    step();
    // The recorder is a local that ends with the test, before the stick does, and the stick's
    // switching off would otherwise still call it.
    stick->setHandler(nullptr);
}

TEST_F(Joysticks, TheAxisPadFollowsTheFingerOnItsPlaneFromTheNextFrame)
{
    engine::Object* pad = image(root, "axis", Vector2(200.0f), Vector2(0.0f, 0.0f));
    pad->setActive(false);
    image(pad, "image", Vector2(60.0f));
    auto* axis = pad->addComponent<UIAxis>();
    // Set while the pad is inactive, so the range is known when the axis wakes.
    axis->range = 100.0f;
    pad->setActive(true);
    RecordingHandler h;
    axis->setHandler(&h);
    down(6, Vector2(600.0f, 340.0f));
    step();
    // Unlike the fixed and floating sticks, the press frame brings no direction at all; the first
    // one follows with the next frame.
    EXPECT_EQ(h.calls, (std::vector<std::string>{"begin"}));
    // The whole pad jumps to the finger, so directions are measured from (600, 340): 60 pixels to
    // the right at 660 give 0.6 of the range.
    EXPECT_NEAR(pad->transform().position().x, 600.0f, 1e-3f);
    move(6, Vector2(660.0f, 340.0f));
    step();
    EXPECT_EQ(h.calls.back(), "dir 0.6 0");
    move(6, Vector2(600.0f, 540.0f));
    step();
    // 200 pixels up is twice the range, so the value stops at 1.
    EXPECT_EQ(h.calls.back(), "dir 0 1");
    up(6, Vector2(600.0f, 540.0f));
    step();
    EXPECT_EQ(h.calls.back(), "end 600 540");
    // After the lift the pad is back at its place in the screen centre, and its picture is back in
    // the middle of the pad.
    EXPECT_NEAR(pad->transform().position().x, 640.0f, 1e-3f);
    EXPECT_EQ(pad->find("image")->transform().localPosition(), Vector3(0.0f));
    axis->setHandler(nullptr);
}
