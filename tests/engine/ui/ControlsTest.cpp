/*
 * Drives the UI controls as a player would, with injected touches, keys and text, and checks the
 * values, callbacks, colours and layout that result. The fixture builds an event system and a
 * canvas for each test; its helpers place controls on that canvas, turn canvas positions into
 * screen positions, and step the world after injecting input, so that the checks which follow see
 * it handled. Where a test checks the order of events, the listeners append to a list that is
 * compared as a whole.
 */
#include "UITest.h"

#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

// What scene data binds a button or a toggle to, by method name.
class Bubble : public Script {
public:
    // Both methods append here, so one comparison checks which calls came, in what order and with
    // what argument.
    std::vector<std::string> got;
    void on_i_know() { got.push_back("i know"); }
    void on_toggle(bool on) { got.push_back(on ? "on" : "off"); }
    // The strings are the names that the bindings below look up, so renaming a method here means
    // changing the JSON and the expected output too.
    static void reflect(Type<Bubble>& type)
    {
        type.method("on_i_know", &Bubble::on_i_know).method("on_toggle", &Bubble::on_toggle);
    }
};

} // namespace

REGISTER_TYPE(Bubble);

class Controls : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        Object::create("EventSystem")->addComponent<EventSystem>();
        canvas = makeCanvas();
    }

    // The Image goes on before the control, and the tint test relies on it: it reads the button's
    // targetGraphic without ever having assigned one.
    template <class T>
    T* control(const std::string& name, Vector2 size, Vector2 position)
    {
        Object* o = makeRect(canvas, name, size, position);
        o->addComponent<Image>();
        return o->addComponent<T>();
    }

    // Down and Up are both injected before the single step, so a whole tap has to work within one
    // frame.
    void tap(Vector2 at)
    {
        PointerInput::inject(1, PointerPhase::Down, at);
        PointerInput::inject(1, PointerPhase::Up, at);
        w.step();
    }

    // Canvas positions count from the centre of a 1280 by 720 screen at one unit per pixel: (300,
    // 0) becomes (940, 360).
    static Vector2 screen(Vector2 canvasPosition) { return canvasPosition + Vector2(640.0f, 360.0f); }

    // Press and release get a frame each, and the key is up again on return, so the same key can
    // be sent twice in a row.
    void key(const char* name)
    {
        Input::injectKey(name, true);
        w.step();
        Input::injectKey(name, false);
        w.step();
    }

    // The whole string arrives in one frame, and a field announces it as one change: typing "Hi"
    // below gives "Hi" and no separate "H".
    void type(const char* text)
    {
        Input::injectText(text);
        w.step();
    }

    Object* canvas = nullptr;
};

TEST_F(Controls, ButtonsCallListenersOnlyWhileEnabledAndInteractable)
{
    auto* button = control<Button>("play", Vector2(200, 80), Vector2(0, 0));
    int clicks = 0;
    int id = button->onClick.addListener([&] { ++clicks; });
    w.step();
    struct Case {
        const char* what;
        // Called with true before the tap and false after it, so the next case starts from a
        // plain, working button again.
        std::function<void(bool)> set; // true: make it so; false: undo
        int clicks;
    };
    const Case cases[] = {
        {"plain", [](bool) {}, 1},
        {"not interactable", [&](bool on) { button->setInteractable(!on); }, 0},
        {"group not interactable",
         [&](bool on) {
             if (on) {
                 button->object().addComponent<CanvasGroup>()->setInteractable(false);
             } else {
                 // Removed at once rather than at some later point, since the next case taps the
                 // same button and must not find the group still there.
                 destroyImmediate(button->object().getComponent<CanvasGroup>());
             }
         },
         0},
        {"disabled", [&](bool on) { button->setEnabled(!on); }, 0},
    };
    // The counter is shared by the cases, hence the reset. The state is undone before the check,
    // and the case's name is printed if the check fails.
    for (const Case& c : cases) {
        clicks = 0;
        c.set(true);
        tap(screen({0, 0}));
        c.set(false);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
    // The last case left the count at 0 and the button enabled again, so a count still at 0 after
    // this tap shows that the listener is gone.
    button->onClick.removeListener(id);
    tap(screen({0, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(Controls, SceneDataBindsListenersByMethodName)
{
    Object* bubbleObject = Object::create("bubble");
    auto* bubble = bubbleObject->addComponent<Bubble>();
    auto* button = control<Button>("ok", Vector2(200, 80), Vector2(0, 0));
    auto* toggle = control<Toggle>("mute", Vector2(80, 80), Vector2(300, 0));
    // As a scene file gives them: by object or by component, with the event's value or a fixed one.
    struct Refs : RefResolver {
        Object* bubble;
        // Stands in for the scene loader's lookup: a JSON object gives the Bubble component, the
        // string "bubble" gives the object that carries it, and other references give null.
        Instance* resolve(const nlohmann::json& ref, const TypeInfo* wanted) override
        {
            if (ref.is_object()) {
                return bubble->getComponent<Bubble>();
            }
            return ref == "bubble" ? bubble : nullptr;
        }
    } refs;
    refs.bubble = bubbleObject;
    // The events are reached as reflected fields, so the test goes through the same set and get by
    // field that JSON data needs, not through addListener.
    const FieldInfo* onClick = TypeRegistry::of<Button>()->field("onClick");
    const FieldInfo* onValueChanged = TypeRegistry::of<Toggle>()->field("onValueChanged");
    ASSERT_TRUE(onClick && onValueChanged);
    // Both targets name the object, yet the methods belong to its Bubble component, so the binding
    // has to find them there. The fixed false makes the second call record "off" at each click.
    ASSERT_TRUE(onClick->set(button, nlohmann::json::parse(R"([{"target": "bubble", "method": "on_i_know"},
        {"target": "bubble", "method": "on_toggle", "argument": false}])"),
                             refs));
    // No argument is given here, so the method receives the toggle's new value: the first tap
    // turns it on and records "on".
    ASSERT_TRUE(onValueChanged->set(toggle, nlohmann::json::parse(R"([{"target": {"ref": "bubble",
        "component": "Bubble"}, "method": "on_toggle"}])"),
                                    refs));
    w.step();
    tap(screen({0, 0}));
    tap(screen({300, 0}));
    button->onClick.removeAllListeners(); // the scene's calls stay
    tap(screen({0, 0}));
    // The first button tap gives "i know" and "off", the toggle gives "on", and the second button
    // tap gives "i know" and "off" again because bound calls outlive removeAllListeners.
    EXPECT_EQ(bubble->got, (std::vector<std::string>{"i know", "off", "on", "i know", "off"}));

    // And written back the same way.
    nlohmann::json j = onClick->get(button);
    ASSERT_TRUE(j.is_array());
    EXPECT_EQ(j[0]["method"], "on_i_know");
    EXPECT_EQ(j[0]["target"], "bubble");
    EXPECT_EQ(j[1]["argument"], false);
}

TEST_F(Controls, ToggleGroupsTurnTheOthersOffFirstAndKeepOneOn)
{
    Object* groupObject = makeRect(canvas, "tabs", Vector2(10, 10));
    auto* group = groupObject->addComponent<ToggleGroup>();
    std::vector<std::string> calls;
    Toggle* tabs[3];
    // The tabs are centred at x = 0, 150 and 300 and are 100 wide, so the taps below hit one tab
    // each. The listener captures i by value because it runs after the loop has ended.
    for (int i = 0; i < 3; ++i) {
        tabs[i] = control<Toggle>("tab" + std::to_string(i), Vector2(100, 50), Vector2(i * 150.0f, 0));
        tabs[i]->setGroup(group);
        tabs[i]->onValueChanged.addListener(
            [&calls, i](bool on) { calls.push_back("tab" + std::to_string(i) + (on ? " on" : " off")); });
    }
    w.step(); // none was on: the group turns the first on
    EXPECT_TRUE(tabs[0]->isOn());
    calls.clear();

    tap(screen({300, 0}));
    // The old tab is announced as off before the new one as on, so a listener never hears of two
    // tabs being on.
    EXPECT_EQ(calls, (std::vector<std::string>{"tab0 off", "tab2 on"}));
    calls.clear();
    tap(screen({300, 0})); // the last one on stays on, and nothing is announced
    EXPECT_TRUE(tabs[2]->isOn());
    EXPECT_TRUE(calls.empty());

    // Silent for the whole group: tab2 goes off to make room for tab1, and its listener is not
    // called either.
    tabs[1]->setIsOnWithoutNotify(true);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(tabs[2]->isOn());

    // With this set, tapping the tab that is on turns it off, where the same kind of tap on tab2
    // above changed nothing.
    group->allowSwitchOff = true;
    tap(screen({150, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"tab1 off"}));
    EXPECT_FALSE(group->anyTogglesOn());

    // A disabled toggle still announces its changes.
    calls.clear();
    tabs[0]->setEnabled(false);
    tabs[0]->setIsOn(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"tab0 on"}));
}

TEST_F(Controls, SlidersFollowThePointerAlongTheirDirection)
{
    auto* slider = control<Slider>("volume", Vector2(400, 40), Vector2(0, 0));
    // Zero size with anchors from 0 to 1 makes the area exactly as large as the slider, so the
    // handle's anchor is directly the fraction along the slider.
    Object* area = makeRect(&slider->object(), "handle area", Vector2(0, 0));
    rt(area).setAnchorMin(Vector2(0.0f));
    rt(area).setAnchorMax(Vector2(1.0f));
    Object* handle = makeRect(area, "handle", Vector2(20, 40));
    handle->addComponent<Image>();
    slider->handleRect = &rt(handle);
    std::vector<float> values;
    slider->onValueChanged.addListener([&](float v) { values.push_back(v); });
    w.step();

    // Press three quarters along, drag to beyond the start.
    PointerInput::inject(1, PointerPhase::Down, screen({100, 0}));
    w.step();
    // The slider spans x from -200 to 200, so a press at 100 is (100 + 200) / 400 = 0.75. The
    // press alone sets the value, before any drag.
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(rt(handle).anchorMin().x, 0.75f);
    PointerInput::inject(1, PointerPhase::Move, screen({-300, 0}));
    PointerInput::inject(1, PointerPhase::Up, screen({-300, 0}));
    w.step();
    // The drag ends 100 units past the left end and is clamped to 0. Letting go at the same place
    // announces nothing more.
    EXPECT_EQ(values, (std::vector<float>{0.75f, 0.0f}));

    slider->setMaxValue(10.0f);
    slider->setWholeNumbers(true);
    slider->setDirection(Slider::Direction::RightToLeft);
    tap(screen({-110, 0})); // 0.775 from the right end
    // From the right end, (200 + 110) / 400 = 0.775, which is 7.75 of 10 and rounds to 8. The
    // handle then stands at 1 - 0.8 = 0.2 from the left.
    EXPECT_EQ(slider->value(), 8.0f);
    EXPECT_NEAR(rt(handle).anchorMin().x, 0.2f, 1e-5f);
    values.clear();
    slider->setValueWithoutNotify(3.0f);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(slider->value(), 3.0f);
}

TEST_F(Controls, InputFieldsEditByTypingAndKeys)
{
    auto* field = control<InputField>("name", Vector2(300, 60), Vector2(0, 0));
    Object* textObject = makeRect(&field->object(), "text", Vector2(280, 50));
    field->textComponent = textObject->addComponent<Text>();
    std::vector<std::string> changes, ends;
    field->onValueChanged.addListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.addListener([&](const std::string& t) { ends.push_back(t); });
    w.step();

    tap(screen({0, 0}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive());
    type("Hi");
    key("Backspace");
    key("Left");
    type("O");
    // "Hi" loses its last letter, Left moves the caret before the "H", and "O" goes in there,
    // leaving the caret at 1. Moving the caret is not a change, so three changes are recorded in
    // all.
    EXPECT_EQ(field->text(), "OH");
    EXPECT_EQ(field->caretPosition(), 1);
    EXPECT_EQ(textObject->getComponent<Text>()->text(), "OH");
    key("Return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(changes, (std::vector<std::string>{"Hi", "H", "OH"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"OH"}));

    // A limit and a filter; Escape puts the text back.
    field->characterLimit = 3;
    field->characterValidation = InputField::CharacterValidation::Integer;
    // Set before the field is focused, so this empty text is what Escape has to bring back.
    field->setTextWithoutNotify("");
    tap(screen({0, 0}));
    type("-1a2.34");
    // The "a" is dropped without using up the limit, so "2" still fits as the third character;
    // nothing after it is taken. Cutting to three characters before filtering would have left
    // "-1".
    EXPECT_EQ(field->text(), "-12");
    key("Escape");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
    // Cancelling also ends the edit, and the listener gets the restored text rather than the typed
    // one.
    EXPECT_EQ(ends.back(), "");

    // A long text scrolls to keep the caret in view.
    field->characterLimit = 0;
    field->characterValidation = InputField::CharacterValidation::None;
    tap(screen({0, 0}));
    type("the quick brown fox jumps over the lazy dog");
    // Only the visible part of the text is in the Text component. This refers to the component's
    // own string, so it is checked before Home scrolls back, and the text is fetched afresh
    // afterwards.
    const std::string& shown = textObject->getComponent<Text>()->text();
    EXPECT_LT(shown.size(), field->text().size());
    EXPECT_EQ(shown.back(), 'g');
    key("Home");
    EXPECT_EQ(textObject->getComponent<Text>()->text().substr(0, 3), "the");
}

TEST_F(Controls, SelectablesTintTheirGraphicForEachState)
{
    auto* button = control<Button>("play", Vector2(200, 80), Vector2(0, 0));
    // Without a fade the tint reaches its target within one step, so the colours can be compared
    // exactly.
    button->colors.fadeDuration = 0.0f;
    Graphic* g = button->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    w.step();
    EXPECT_EQ(g->tint(), button->colors.normalColor);
    PointerInput::inject(1, PointerPhase::Down, screen({0, 0}));
    w.step();
    EXPECT_EQ(g->tint(), button->colors.pressedColor);
    PointerInput::inject(1, PointerPhase::Up, screen({0, 0}));
    w.step();
    EXPECT_EQ(g->tint(), button->colors.normalColor); // a lifted finger is over nothing
    button->setInteractable(false);
    w.step();
    EXPECT_EQ(g->tint(), button->colors.disabledColor);
}

TEST_F(Controls, ScrollRectsDragGlideAndStayOverTheirViewport)
{
    auto* scroll = control<ScrollRect>("list", Vector2(200, 200), Vector2(0, 0));
    scroll->object().addComponent<RectMask>();
    scroll->horizontal = false;
    // Content 600 high, hung from the viewport's top edge.
    Object* content = makeRect(&scroll->object(), "content", Vector2(200, 600));
    // With anchors and pivot at the top centre, the content's anchored y is the distance scrolled:
    // 0 at the top and 600 - 200 = 400 at the bottom.
    rt(content).setAnchorMin(Vector2(0.5f, 1.0f));
    rt(content).setAnchorMax(Vector2(0.5f, 1.0f));
    rt(content).setPivot(Vector2(0.5f, 1.0f));
    rt(content).setAnchoredPosition(Vector2(0.0f));
    scroll->content = &rt(content);
    w.step();
    EXPECT_EQ(scroll->normalizedPosition().y, 1.0f); // at the top

    // Drag up 150 pixels: the content follows once the drag has begun.
    Vector2 at = screen({0, 0});
    PointerInput::inject(1, PointerPhase::Down, at);
    w.step();
    // One move per frame, 50 pixels each. The content ends at the full 150, so the distance it
    // took to begin the drag is not lost.
    for (int i = 1; i <= 3; ++i) {
        PointerInput::inject(1, PointerPhase::Move, at + Vector2(0.0f, 50.0f * i));
        w.step();
    }
    EXPECT_FLOAT_EQ(rt(content).anchoredPosition().y, 150.0f);
    // Far past the end it stops with the content's bottom on the viewport's.
    PointerInput::inject(1, PointerPhase::Move, at + Vector2(0.0f, 1000.0f));
    w.step();
    EXPECT_FLOAT_EQ(rt(content).anchoredPosition().y, 400.0f);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.0f);
    PointerInput::inject(1, PointerPhase::Up, at + Vector2(0.0f, 1000.0f));
    w.step();

    // A flick back down glides on after the release, slowing, and stops.
    scroll->setNormalizedPosition(Vector2(0.0f, 0.5f));
    // The normalized position runs from 1 at the top to 0 at the bottom, so 0.5 is half of the 400
    // units of travel.
    EXPECT_FLOAT_EQ(rt(content).anchoredPosition().y, 200.0f);
    PointerInput::inject(1, PointerPhase::Down, at);
    w.step();
    // Four small moves over four frames give the release a speed. They cover 60 of the 200 units
    // above, which leaves room to glide before the top is reached.
    for (int i = 1; i <= 4; ++i) {
        PointerInput::inject(1, PointerPhase::Move, at - Vector2(0.0f, 15.0f * i));
        w.step();
    }
    PointerInput::inject(1, PointerPhase::Up, at - Vector2(0.0f, 60.0f));
    w.step();
    float released = rt(content).anchoredPosition().y;
    EXPECT_LT(scroll->velocity().y, 0.0f);
    w.step(10);
    float gliding = rt(content).anchoredPosition().y;
    EXPECT_LT(gliding, released);
    // Long enough for the glide to die out: the velocity must be exactly zero, and the content
    // must not have gone past the top, give or take rounding.
    w.step(600);
    EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
    EXPECT_GE(rt(content).anchoredPosition().y, -1e-3f);
}

TEST_F(Controls, CopiesOfATemplateKeepTheirWiringPointedIntoTheCopy)
{
    // A row template: a toggle in the row's own group, its mark, a sprite, and a button that sets
    // the row's label.
    Object* row = makeRect(canvas, "row", Vector2(400, 80), Vector2(0, 0));
    // The template stays inactive throughout. It lies at the same place as its copy, so an active
    // one would be in the way of the taps meant for the copy.
    row->setActive(false);
    auto* group = row->addComponent<ToggleGroup>();
    // Lets the copied toggle start off, so that the tap at the end is what turns it on; otherwise
    // the group would turn on its first toggle by itself.
    group->allowSwitchOff = true;
    Object* box = makeRect(row, "box", Vector2(60, 60), Vector2(-150, 0));
    auto* sprite = new Sprite(new Texture2D(4, 4), Rect{0, 0, 4, 4});
    box->addComponent<Image>()->setSprite(sprite);
    auto* toggle = box->addComponent<Toggle>();
    toggle->setGroup(group);
    Object* mark = makeRect(box, "mark", Vector2(40, 40));
    toggle->graphic = mark->addComponent<Image>();
    Object* label = makeRect(row, "label", Vector2(200, 60), Vector2(50, 0));
    label->addComponent<Text>()->setText("Row");
    // The helper parents to the canvas, so the button is moved into the row afterwards. The row is
    // at the canvas centre, so the button's place, and the tap at x = 160, stay the same.
    auto* button = control<Button>("rename", Vector2(80, 60), Vector2(160, 0));
    button->object().setParent(row, false);
    // A stored call names its target as data, so a copy can point it at its own label. The
    // argument is JSON text, hence the inner quotes around the string.
    button->onClick.persistentCalls.push_back(
        PersistentCall{label->getComponent<Text>(), "setText", "\"Renamed\""});

    Object* copy = instantiate(*row, canvas);
    copy->setActive(true);
    w.step();
    auto* copiedToggle = copy->find("box")->getComponent<Toggle>();
    // References to things inside the row lead to their counterparts in the copy, while the
    // sprite, which lies outside the row, is shared and not duplicated.
    EXPECT_EQ(copiedToggle->group(), copy->getComponent<ToggleGroup>());
    EXPECT_EQ(copiedToggle->graphic.get(), copy->find("box/mark")->getComponent<Image>());
    EXPECT_EQ(copy->find("box")->getComponent<Image>()->sprite(), sprite);
    EXPECT_EQ(copy->find("label")->getComponent<Text>()->text(), "Row");
    EXPECT_EQ(rt(copy->find("label")).anchoredPosition(), Vector2(50, 0));

    tap(screen({160, 0}));
    EXPECT_EQ(copy->find("label")->getComponent<Text>()->text(), "Renamed");
    // The template's label is unchanged, which shows that the copied button called the copy's
    // label and not the original target.
    EXPECT_EQ(label->getComponent<Text>()->text(), "Row");
    tap(screen({-150, 0}));
    EXPECT_TRUE(copiedToggle->isOn());
    // The test made both of these itself and destroys them itself, texture first because it is
    // reached through the sprite.
    destroyImmediate(sprite->texture());
    destroyImmediate(sprite);
}
