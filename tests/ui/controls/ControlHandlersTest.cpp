/*
 * Builds UI controls under a panel's view, works them with simulated pointers or direct calls, and
 * checks which messages reach the script on that panel. A message is a string formed from the
 * control's object name, so "_back" leads to "on_back", and the script registers its methods under
 * such strings. Each test adds its controls first, then shows the panel, which sends the updateUI
 * messages, and then compares the script's list of heard messages, order included. The list is
 * shared by all steps of a test, so it is cleared wherever earlier messages would blur the next
 * check.
 */
#include "UIFixture.h"

#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/controls/ControlHandlers.h"

using namespace Quel::UI;
using engine::Vector2;

namespace {

// The panel's script: notes every message with the name of the control or element it came with.
class HandlerScreen : public engine::Script {
public:
    std::vector<std::string> heard;
    // Stays -1 until on_mode arrives, a value that differs from every index the state button test
    // uses.
    int lastState = -1;

    // Adds a space and the object's full name when a component is given, so "on_back" from
    // "_back(Clone)" is noted as "on_back _back(Clone)". A null component leaves the bare message.
    void note(const std::string& m, engine::Component* c) { heard.push_back(m + (c ? " " + c->name() : "")); }
    void on_back(engine::Button* b) { note("on_back", b); }
    void on_back_updateUI(engine::Button* b) { note("on_back_updateUI", b); }
    void on_score_updateUI(ElementHandler* e) { note("on_score_updateUI", e); }
    void on_ipEnd(engine::InputField* f) { note("on_ipEnd", f); }
    void on_ipChange(engine::InputField* f) { note("on_ipChange", f); }
    void on_ip_updateUI(engine::InputField* f) { note("on_ip_updateUI", f); }
    void on_sound(engine::Toggle* t) { note("on_sound", t); }
    void on_mode(StateButtonHandler* s)
    {
        note("on_mode", s);
        lastState = s->state();
    }
    void on_LongPressed_hold(ClickHandler* c) { note("on_LongPressed_hold", c); }
    void on_hold() { heard.push_back("on_hold"); }
    // Notes the button number and leaves out the control, so a release of button 0 reads "released
    // 0" with no name behind it.
    void released(int button, ClickHandler* c) { heard.push_back("released " + std::to_string(button)); }

    // Ties each string to its method. The strings must match what the handlers derive from the
    // control names in the tests, so renaming a control means changing its entry here as well.
    static void reflect(engine::Type<HandlerScreen>& type)
    {
        type.method("on_back", &HandlerScreen::on_back)
            .method("on_back_updateUI", &HandlerScreen::on_back_updateUI)
            .method("on_score_updateUI", &HandlerScreen::on_score_updateUI)
            .method("on_ipEnd", &HandlerScreen::on_ipEnd)
            .method("on_ipChange", &HandlerScreen::on_ipChange)
            .method("on_ip_updateUI", &HandlerScreen::on_ip_updateUI)
            .method("on_sound", &HandlerScreen::on_sound)
            .method("on_mode", &HandlerScreen::on_mode)
            .method("on_LongPressed_hold", &HandlerScreen::on_LongPressed_hold)
            .method("on_hold", &HandlerScreen::on_hold)
            .method("released", &HandlerScreen::released);
    }
};
REGISTER_TYPE(HandlerScreen);

} // namespace

class Handlers : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            p = panel(&r, "screen", 2);
            screen = p->object().addComponent<HandlerScreen>();
            view = p->object().find("view");
        });
    }

    // The list is emptied before the panel appears, so afterwards it holds what showing itself
    // sent. Controls have to be added before this call for their updateUI message to be part of
    // that.
    void show()
    {
        screen->heard.clear();
        p->setVisible(true);
    }

    // The offset counts from the centre of the view, which the tests click at (640, 360). A
    // control at (-300, 0) is therefore hit at (340, 360), and being 160 by 100 it reaches 80
    // pixels to each side and 50 up and down.
    engine::Object* control(const std::string& name, Vector2 at)
    {
        engine::Object* o = image(view, name, Vector2(160.0f, 100.0f), at);
        return o;
    }

    UIPanel* p = nullptr;
    HandlerScreen* screen = nullptr;
    engine::Object* view = nullptr;
};

// The two handler kinds treat a copy's "(Clone)" suffix differently. The button drops it when
// forming the message, although its object keeps the full name. The element keeps it, so the
// copied score finds no method of its name and is absent from the list, while the plain "score" is
// heard.
TEST_F(Handlers, ACopiedButtonSendsItsBaseNameAndAnElementKeepsTheSuffix)
{
    engine::Object* back = control("_back(Clone)", Vector2(-300.0f, 0.0f));
    back->addComponent<engine::Button>();
    back->addComponent<ButtonHandler>();
    rect(view, "score(Clone)", Vector2(10.0f))->addComponent<ElementHandler>();
    auto* score = rect(view, "score", Vector2(10.0f))->addComponent<ElementHandler>();
    EXPECT_EQ(score->onUpdateUIFunction(), "on_score_updateUI");
    show();
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"on_back_updateUI _back(Clone)", "on_score_updateUI score"}));
    screen->heard.clear();
    // 640 - 300 = 340, the centre of the button.
    click(Vector2(340.0f, 360.0f));
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"on_back _back(Clone)"}));
    // Hidden, the listener is gone; shown and refreshed in pairs, it is there once.
    p->setVisible(false);
    back->getComponent<engine::Button>()->onClick.invoke();
    p->setVisible(true);
    // Showing the panel has already refreshed it once, so this is a second refresh in a row. A
    // listener added on each refresh would make the invoke below note "on_back" twice.
    p->updateUI();
    screen->heard.clear();
    back->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"on_back _back(Clone)"}));
}

// From "_ip" the handler forms "on_ipEnd", "on_ipChange" and "on_ip_updateUI". The list is not
// cleared after showing, so the updateUI message is expected in front of the other two.
TEST_F(Handlers, ATextFieldNamesItsThreeMessages)
{
    engine::Object* ip = control("_ip", Vector2(0.0f));
    rect(ip, "Text", Vector2(160.0f, 100.0f))->addComponent<engine::Text>();
    auto* field = ip->addComponent<engine::InputField>();
    auto* h = ip->addComponent<InputFieldHandler>();
    show();
    EXPECT_EQ(h->onEndEditFunction, "on_ipEnd");
    EXPECT_EQ(h->onValueChangeFunction, "on_ipChange");
    EXPECT_EQ(h->onUpdateUIFunction(), "on_ip_updateUI");
    field->setText("10.0.0.1");
    // Setting the text reports a change but does not end the edit, so the end event is raised by
    // hand with the current text.
    field->onEndEdit.invoke(field->text());
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"on_ip_updateUI _ip", "on_ipChange _ip", "on_ipEnd _ip"}));
}

TEST_F(Handlers, SetValueOnlyChangesAToggleSilently)
{
    engine::Object* sound = control("_sound", Vector2(0.0f));
    auto* toggle = sound->addComponent<engine::Toggle>();
    auto* h = sound->addComponent<ToggleHandler>();
    show();
    screen->heard.clear();
    ToggleHandler::setValueOnly(toggle, false); // its value already: nothing at all
    // This really changes the toggle from off to on, and still no message may be heard.
    ToggleHandler::setValueOnly(toggle, true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(screen->heard.empty());
    // The silent change must leave the handler switched on, and the ordinary setIsOn below proves
    // that messages flow again.
    EXPECT_TRUE(h->enabled());
    toggle->setIsOn(false);
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"on_sound _sound"}));
}

TEST_F(Handlers, AStateButtonCyclesItsPictures)
{
    engine::Object* mode = control("_mode", Vector2(0.0f));
    // Kept inactive while it is put together, so the pictures and the start state are all in place
    // when the object first wakes.
    mode->setActive(false);
    // The order of the children gives the state numbers: easy is 0, normal is 1 and hard is 2.
    for (const char* n : {"easy", "normal", "hard"}) {
        image(mode, n, Vector2(50.0f));
    }
    mode->addComponent<engine::Button>();
    auto* h = mode->addComponent<StateButtonHandler>();
    h->setState(2); // as scene data sets it, before creation
    mode->setActive(true);
    show();
    EXPECT_EQ(h->stateCount(), 3);
    EXPECT_TRUE(mode->find("hard")->activeSelf());
    EXPECT_FALSE(mode->find("easy")->activeSelf());
    screen->heard.clear();
    // From state 2 of 3 the click steps past the end and wraps to 0.
    click(Vector2(640.0f, 360.0f));
    EXPECT_EQ(h->state(), 0);
    // The script read the state inside on_mode, so this shows that the new state is already set
    // when the message goes out.
    EXPECT_EQ(screen->lastState, 0);
    EXPECT_TRUE(mode->find("easy")->activeSelf());
    h->setStateIgnoreMessage(7); // out of range
    // Valid states are 0 to 2, so 7 is refused and the state stays as it was, neither clamped to 2
    // nor wrapped to 1.
    EXPECT_EQ(h->state(), 0);
}

TEST_F(Handlers, ASliderShowsItsValueWithItsFormat)
{
    engine::Object* row = rect(view, "volumeRow", Vector2(400.0f, 100.0f));
    // The text sits beside the slider under the same row, not below the slider itself.
    auto* valueText = rect(row, "value", Vector2(100.0f, 50.0f))->addComponent<engine::Text>();
    engine::Object* volume = image(row, "_volume", Vector2(300.0f, 40.0f));
    image(volume, "rect", Vector2(30.0f));
    auto* slider = volume->addComponent<engine::Slider>();
    auto* h = volume->addComponent<SliderHandler>();
    EXPECT_FALSE(logged("slider.handleRect == null"));
    show();
    // The call takes the slider rather than its handler, yet the text beside it still follows the
    // new value.
    SliderHandler::setValueOnly(slider, 0.25f);
    EXPECT_EQ(valueText->text(), "0.25");
    EXPECT_TRUE(h->enabled());
    h->format = "{0:f0} %";
    // The f0 format keeps no decimals, so 42.4 becomes "42", and the rest of the format string is
    // copied behind it.
    EXPECT_EQ(h->formatted(42.4f), "42 %");
}

// Button and press handler share one object, so a press can end as a long press or as a click. The
// test covers both ways and the step from one to the other.
TEST_F(Handlers, ALongPressFiresOnceAndMutesTheClickThatFollows)
{
    engine::Object* hold = control("_hold", Vector2(0.0f));
    image(hold, "icon", Vector2(50.0f));
    hold->addComponent<engine::Button>();
    hold->addComponent<ButtonHandler>();
    auto* press = hold->addComponent<ClickHandler>();
    show();
    screen->heard.clear();
    down(3, Vector2(640.0f, 360.0f));
    step(80); // well past 0.65 s (42 frames)
    up(3, Vector2(640.0f, 360.0f));
    step();
    // One entry after 80 frames shows two things: the long press did not repeat while the finger
    // stayed down, and the release did not add "on_hold".
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"on_LongPressed_hold _hold"}));
    step();
    click(Vector2(640.0f, 360.0f));
    EXPECT_EQ(screen->heard.back(), "on_hold") << "the next click goes through";
    // A short press sends nothing but the release call.
    press->onMouseClickFunction = "released";
    screen->heard.clear();
    down(3, Vector2(640.0f, 360.0f));
    // 10 frames are about 0.16 s at 64 frames a second, well short of the long press. The release
    // call is expected before the button's click.
    step(10);
    up(3, Vector2(640.0f, 360.0f));
    step();
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"released 0", "on_hold"}));
    // The right button without a release call counts as a long press.
    press->onMouseClickFunction.clear();
    screen->heard.clear();
    press->onMouseClickInvoke(1);
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"on_LongPressed_hold _hold"}));
}

TEST_F(Handlers, TheFingersPressureGrowsTheTargetAndAPointerWithoutATouchOnlyCountsDown)
{
    engine::Object* hold = control("_hold", Vector2(0.0f));
    engine::Object* icon = image(hold, "icon", Vector2(50.0f));
    hold->addComponent<ClickHandler>();
    show();
    screen->heard.clear();
    // The pressure comes from the touch in engine::Input, while the press itself comes from the
    // pointer event. Both carry id 11, which is how the handler can match them.
    engine::Input::injectTouch(11, engine::TouchPhase::Began, 640.0f, 360.0f, 0.4f);
    down(11, Vector2(640.0f, 360.0f));
    step(2);
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.1f);
    // With the 2 frames before, the press has lasted 47 frames, past the 42 that a long press
    // takes.
    step(45);
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"on_LongPressed_hold _hold"}));
    up(11, Vector2(640.0f, 360.0f));
    engine::Input::injectTouch(11, engine::TouchPhase::Ended, 640.0f, 360.0f, 0.0f);
    step(2);
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.0f);
    // Pointer 12 has no touch of its own while another finger rests elsewhere.
    engine::Input::injectTouch(13, engine::TouchPhase::Began, 10.0f, 10.0f, 0.4f);
    screen->heard.clear();
    // Counted here so that warnings from earlier steps don't matter; what is checked is that a
    // pointer with no matching touch adds none.
    const std::size_t warningsBefore = warnings().size();
    down(12, Vector2(640.0f, 360.0f));
    step(45);
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"on_LongPressed_hold _hold"}));
    EXPECT_EQ(warnings().size(), warningsBefore);
    // The resting finger 13 has the same pressure that enlarged the icon before, but it must not
    // be taken for pointer 12's.
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.0f);
    up(12, Vector2(640.0f, 360.0f));
    engine::Input::injectTouch(13, engine::TouchPhase::Ended, 10.0f, 10.0f, 0.0f);
    step(2);
}
