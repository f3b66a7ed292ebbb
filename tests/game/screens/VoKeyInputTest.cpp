/*
 * Injects keyboard and game pad input and checks that it moves the on-screen sticks and the jump
 * button as a finger would. The fixture boots a hand-written display scene, starts the main panel
 * and lets frames pass, so a test begins with a running display. Tests then inject input, step
 * frames and read the state of controls found by path under view_input. Injection goes through
 * static calls on Input, so the destructor releases whatever a test left pressed.
 */
#include "game/GameFixture.h"

#include "character/hands/VoHand.h"
#include "engine/platform/Input.h"
#include "game/screens/VoInputPanel.h"
#include "game/screens/VoKeyInput.h"
#include "game/screens/VoMainPanel.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIJoystick.h"
#include "ui/panels/UIPanel.h"

using namespace engine;

namespace {

// The in-game display with every control the keys drive, bound to the real climber.
const char* const kControlsUi = R"({"name": "EventSystem", "components": ["EventSystem"]},
  {"name": "keys", "components": ["VoKeyInput"]},
  {"name": "UI", "components": ["RectTransform", "Canvas", "Quel.UI.UIManager", "Quel.SingletonRoot", "Quel.UI.UIPanelFader"],
  "children": [{"name": "main", "components": ["RectTransform",
      {"type": "Quel.UI.UIPanel", "fields": {"channel": 0, "visibleStateInAwake": "Hide", "autoDestroy": false}},
      "CanvasGroup", "VoMainPanel", "VoInputPanel"],
    "children": [
      {"name": "view", "components": ["RectTransform"]},
      {"name": "view_input", "components": ["RectTransform"], "children": [
        {"name": "move", "components": ["RectTransform", "Image", "Quel.UI.UIFloatingJoystick"],
         "children": [{"name": "bg", "components": ["RectTransform", "Image"],
                       "children": [{"name": "handle", "components": ["RectTransform", "Image"]}]}]},
        {"name": "camera", "components": ["RectTransform", "Image", "Quel.UI.UIFloatingJoystick"],
         "children": [{"name": "bg", "components": ["RectTransform", "Image"],
                       "children": [{"name": "handle", "components": ["RectTransform", "Image"]}]}]},
        {"name": "leftHand", "components": ["RectTransform", "Image", "Quel.UI.UIJoystick"],
         "children": [{"name": "handle", "components": ["RectTransform", "Image"]}]},
        {"name": "rightHand", "components": ["RectTransform", "Image", "Quel.UI.UIJoystick"],
         "children": [{"name": "handle", "components": ["RectTransform", "Image"]}]},
        {"name": "twoHand", "components": ["RectTransform", "Image", "Quel.UI.UIJoystick"],
         "children": [{"name": "handle", "components": ["RectTransform", "Image"]}]},
        {"name": "jumpA", "components": ["RectTransform", "Image", "Quel.UI.UIButton"],
         "children": [{"name": "image", "components": ["RectTransform", "Image"]}]}]}]}]})";

} // namespace

class VoKeyInputTest : public GameFixture {
protected:
    VoKeyInputTest()
    {
        // The scene has to be up before the singleton is asked for, since VoMainPanel sits on the
        // "main" object of kControlsUi.
        boot({level(false), level(false)}, kControlsUi);
        hud = VoMainPanel::singleton();
        // The scene declares the panel hidden at awake, so it is started in by hand.
        hud->thisPanel()->startIn();
        step(kSecond);
    }
    ~VoKeyInputTest() override { Input::injectReleaseAll(); }

    // Gives null both when the path leads nowhere and when the object has no T, so callers assert
    // on the result.
    template <class T>
    T* control(const char* path) const
    {
        Object* o = hud->object().find(std::string("view_input/") + path);
        return o ? o->getComponent<T>() : nullptr;
    }
    // No frame runs between the injections, so a chord arrives whole: {"A", "S"} never shows A
    // alone. The three frames afterwards let the change reach the controls before the caller
    // checks them.
    void press(std::initializer_list<const char*> keys, bool down)
    {
        for (const char* k : keys) {
            Input::injectKey(k, down);
        }
        step(3);
    }

    VoMainPanel* hud = nullptr;
};

TEST_F(VoKeyInputTest, KeysSteerTheControlsAsAFingerWould)
{
    ASSERT_NE(hud, nullptr);
    struct Case {
        std::initializer_list<const char*> keys;
        const char* stick;
        // Stick space: x grows to the right, y grows upwards, and a full push has length 1.
        Vector2 vector;
    };
    // A hand key alone aims up, and an arrow replaces that aim: E with Down gives (0, -1), not a
    // sum of zero. A with S gives (-1, -1) scaled to length 1, about (-0.707, -0.707).
    const Case cases[] = {
        {{"W"}, "move", Vector2(0.0f, 1.0f)},
        {{"A", "S"}, "move", glm::normalize(Vector2(-1.0f, -1.0f))},
        {{"Right"}, "camera", Vector2(1.0f, 0.0f)},
        {{"Q"}, "leftHand", Vector2(0.0f, 1.0f)},
        {{"E", "Down"}, "rightHand", Vector2(0.0f, -1.0f)},
        {{"F", "Left"}, "twoHand", Vector2(-1.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        const std::string what = *c.keys.begin();
        press(c.keys, true);
        // The hands use fixed sticks while move and camera use floating ones, hence the second
        // look-up. Both kinds convert to Joystick, which carries inputVector.
        Quel::UI::Joystick* stick = control<Quel::UI::UIJoystick>(c.stick);
        if (!stick) {
            stick = control<Quel::UI::UIFloatingJoystick>(c.stick);
        }
        ASSERT_NE(stick, nullptr) << c.stick;
        EXPECT_NEAR(stick->inputVector.x, c.vector.x, 1e-4f) << what;
        EXPECT_NEAR(stick->inputVector.y, c.vector.y, 1e-4f) << what;
        // Releasing inside the loop keeps one row's keys out of the next.
        press(c.keys, false);
        EXPECT_EQ(stick->inputVector, Vector2(0.0f)) << what << ": released with its keys";
    }
    // An aimed hand takes the arrows from the view.
    press({"Q", "Up"}, true);
    // The Right row above moved this same camera stick with an arrow alone, so the difference here
    // is the held Q.
    EXPECT_FALSE(control<Quel::UI::UIFloatingJoystick>("camera")->steering());
    press({"Q", "Up"}, false);
}

TEST_F(VoKeyInputTest, AGamePadSteersTheSameControls)
{
    Input::injectControllerAdded(0);
    Input::injectControllerAxis(0, "lefty", 1.0f);
    Input::injectControllerButton(0, "leftshoulder", true);
    Input::injectControllerAxis(0, "rightx", -1.0f);
    step(3);
    EXPECT_EQ(control<Quel::UI::UIFloatingJoystick>("move")->inputVector, Vector2(0.0f, 1.0f));
    EXPECT_EQ(control<Quel::UI::UIJoystick>("leftHand")->inputVector, Vector2(-1.0f, 0.0f))
        << "the right stick aims the reaching hand";
    EXPECT_FALSE(control<Quel::UI::UIFloatingJoystick>("camera")->steering());
    Input::injectControllerButton(0, "leftshoulder", false);
    // The right axis still stands at -1 from before. With the shoulder up, the same push turns the
    // camera instead of the hand.
    Input::injectControllerAxis(0, "lefty", 0.1f); // inside the dead zone
    step(3);
    EXPECT_FALSE(control<Quel::UI::UIFloatingJoystick>("move")->steering());
    EXPECT_FALSE(control<Quel::UI::UIJoystick>("leftHand")->steering());
    EXPECT_EQ(control<Quel::UI::UIFloatingJoystick>("camera")->inputVector, Vector2(-1.0f, 0.0f));
    Input::injectControllerRemoved(0);
}

TEST_F(VoKeyInputTest, TheClimbersHandlersGetTheKeysAsTheyGetAFinger)
{
    // This is the climber's hand, not the stick of the same name under view_input.
    auto* hand = app->mainActor->object().find("leftHand")->getComponent<VoHand>();
    ASSERT_NE(hand, nullptr);
    press({"Q"}, true);
    EXPECT_GT(hand->weight, 0.0f) << "the reach grows while the key is held";
    press({"Q"}, false);
    EXPECT_EQ(hand->weight, 0.0f) << "and ends with it";

    auto* jump = control<Quel::UI::UIButton>("jumpA");
    ASSERT_NE(jump, nullptr);
    press({"Space"}, true);
    EXPECT_TRUE(jump->steered());
    press({"Space"}, false);
    EXPECT_FALSE(jump->steered());
    // kControlsUi has no keyHint, so finding one shows that it was added at run time.
    EXPECT_NE(hud->object().find("view_input/leftHand/keyHint"), nullptr) << "each control names its key";
    EXPECT_EQ(gameErrors(), std::vector<std::string>{});
}
