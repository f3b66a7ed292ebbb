#include "game/screens/VoKeyInput.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityEx.h"
#include "game/screens/Screens.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIJoystick.h"
#include "ui/panels/UIPanel.h"

#include <cstring>

REGISTER_TYPE(VoKeyInput);

namespace {

using engine::Input;
using engine::Vector2;

struct Keys {
    const char* up;
    const char* down;
    const char* left;
    const char* right;
};
constexpr Keys kWalkKeys{"W", "S", "A", "D"};
constexpr Keys kLookKeys{"Up", "Down", "Left", "Right"};

enum class HintAt { Above, Below, Left, Right, Inside };

struct Hand {
    const char* control;
    const char* key;
    const char* padButton;
};
constexpr Hand kHands[] = {
    {"leftHand", "Q", "leftshoulder"}, {"rightHand", "E", "rightshoulder"}, {"twoHand", "F", "y"}};

// Each screen's button for the confirm key (Return, pad A) and for the back key (Escape, pad B or
// Start); none where the screen has no such step.
struct ScreenKeys {
    const char* panel;
    const char* confirm;
    const char* back;
};
constexpr ScreenKeys kScreens[] = {
    {"VoMainPanel", nullptr, "_paused"},      {"VoFirstPanel", "_next", nullptr},
    {"VoMenuPanel", "_playB", nullptr},       {"VoPausedPanel", "_resume", "_resume"},
    {"VoSettingPanel", nullptr, "_back"},     {"VoGameoverPanel", "_leaderboard", "_exit"},
    {"VoLeaderboardPanel", "_exit", "_exit"},
};

constexpr const char* kJumpKey = "Space";
constexpr const char* kJumpPad = "a";
constexpr const char* kBackKey = "Escape";
constexpr const char* kBackPad = "b";
constexpr const char* kPausePad = "start";
constexpr const char* kConfirmKey = "Return";
constexpr const char* kConfirmPad = "a";
constexpr int kPad = 0;
constexpr float kPadDeadZone = 0.2f;                      ///< Of a stick's travel, ignored as rest.
const Vector2 kReach(0.0f, 1.0f);                         ///< A hand key alone reaches up ahead.
constexpr int kHintSize = 22;                             ///< Canvas units.
constexpr float kHintHeight = 34.0f;                      ///< Canvas units.
constexpr float kHintCharWidth = 15.0f;                   ///< Canvas units a letter of the hint, about.
constexpr float kHintPadding = 26.0f;                     ///< Canvas units beside the letters.
constexpr float kHintGap = 6.0f;                          ///< Canvas units between the control and its hint.
const engine::Color kHintPill(0.1f, 0.13f, 0.22f, 0.55f); ///< The in-game display's panel colour.

float axis(const char* positive, const char* negative)
{
    return (Input::key(positive) ? 1.0f : 0.0f) - (Input::key(negative) ? 1.0f : 0.0f);
}

Vector2 keyStick(const Keys& k)
{
    return Vector2(axis(k.right, k.left), axis(k.up, k.down));
}

Vector2 padStick(const char* x, const char* y)
{
    Vector2 v(Input::controllerAxis(kPad, x), Input::controllerAxis(kPad, y));
    return glm::length(v) < kPadDeadZone ? Vector2(0.0f) : v;
}

// The first object named `name` at any depth below `root` that carries a T: a screen's layout may
// nest its controls in frames.
template <class T>
T* named(const engine::Object& root, std::string_view name)
{
    T* found = nullptr;
    for (engine::Object* child : root.children()) {
        child->visit([&](engine::Object& o) {
            if (!found && o.name() == name) {
                found = o.getComponent<T>();
            }
            return !found;
        });
        if (found) {
            break;
        }
    }
    return found;
}

bool isZero(Vector2 v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

template <class Stick>
void drive(Stick* stick, Vector2 v)
{
    if (!stick) {
        return;
    }
    if (!isZero(v)) {
        stick->steer(v);
    } else if (stick->steering()) {
        stick->endSteer();
    }
}

// A small label on a dark pill that names the control's key, placed so that it hides no other control.
engine::Object* addHint(engine::Object* control, const char* text, HintAt at)
{
    if (!control || control->find("keyHint")) {
        return nullptr;
    }
    const Vector2 size(kHintPadding + kHintCharWidth * static_cast<float>(std::strlen(text)), kHintHeight);
    Vector2 anchor(0.5f);
    Vector2 offset(0.0f);
    switch (at) {
    case HintAt::Above:
        anchor.y = 1.0f;
        offset.y = kHintGap + 0.5f * size.y;
        break;
    case HintAt::Below:
        anchor.y = 0.0f;
        offset.y = -(kHintGap + 0.5f * size.y);
        break;
    case HintAt::Left:
        anchor.x = 0.0f;
        offset.x = -(kHintGap + 0.5f * size.x);
        break;
    case HintAt::Right:
        anchor.x = 1.0f;
        offset.x = kHintGap + 0.5f * size.x;
        break;
    case HintAt::Inside:
        break;
    }
    engine::Object* hint = engine::Object::create("keyHint", control);
    auto* rt = hint->addComponent<engine::RectTransform>();
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    // Centred on its own middle, so the label inside lines up with the pill.
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(offset);
    auto* pill = hint->addComponent<engine::Image>();
    pill->setSprite(engine::Resources::load<engine::Sprite>("ui/button"));
    pill->setType(engine::Image::Type::Sliced);
    pill->setColor(kHintPill);
    pill->raycastTarget = false;

    engine::Object* labelObject = engine::Object::create("label", hint);
    auto* labelRect = labelObject->addComponent<engine::RectTransform>();
    labelRect->setAnchorMin(Vector2(0.5f));
    labelRect->setAnchorMax(Vector2(0.5f));
    labelRect->setSizeDelta(size);
    auto* label = labelObject->addComponent<engine::Text>();
    label->setFontSize(kHintSize);
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setColor(engine::Color::white);
    label->raycastTarget = false;
    label->setText(text);
    return hint;
}

} // namespace

void VoKeyInput::reflect(engine::Type<VoKeyInput>&) {}

void VoKeyInput::start()
{
    findControls();
    if (!view_) {
        return;
    }
    // A floating stick's label goes on its pad, which is what the player sees of it.
    const auto pad = [](Quel::UI::UIFloatingJoystick* stick) -> engine::Object* {
        if (!stick) {
            return nullptr;
        }
        engine::Object* bg = stick->object().find("bg");
        return bg ? bg : &stick->object();
    };
    const auto keep = [this](engine::Object* hint) {
        if (hint) {
            hints_.emplace_back(hint);
        }
    };
    // On the sticks themselves: wherever the display puts them, a label there hides no other control.
    keep(addHint(pad(move_.get()), "W A S D", HintAt::Inside));
    keep(addHint(pad(look_.get()), "ARROWS", HintAt::Inside));
    for (std::size_t i = 0; i < std::size(kHands); ++i) {
        keep(addHint(hands_[i] ? &hands_[i]->object() : nullptr, kHands[i].key, HintAt::Inside));
    }
    keep(addHint(jump_ ? &jump_->object() : nullptr, "SPACE", HintAt::Inside));
    keep(addHint(paused_ ? &paused_->object() : nullptr, "ESC", HintAt::Below));
}

void VoKeyInput::findControls()
{
    if (Quel::UI::UIPanel* hud = gameScreen("VoMainPanel")) {
        hud_ = hud;
        engine::Object* view = hud->object().find("view_input");
        view_ = view;
        if (view) {
            move_ = Quel::EntityEx::find<Quel::UI::UIFloatingJoystick>(&view->transform(), "move");
            look_ = Quel::EntityEx::find<Quel::UI::UIFloatingJoystick>(&view->transform(), "camera");
            for (std::size_t i = 0; i < std::size(kHands); ++i) {
                hands_[i] = Quel::EntityEx::find<Quel::UI::UIJoystick>(&view->transform(), kHands[i].control);
            }
            jump_ = Quel::EntityEx::find<Quel::UI::UIButton>(&view->transform(), "jumpA");
        }
        paused_ = named<engine::Button>(hud->object(), "_paused");
    }
    screens_.clear();
    for (const ScreenKeys& k : kScreens) {
        if (Quel::UI::UIPanel* panel = gameScreen(k.panel)) {
            screens_.push_back(
                ScreenButtons{panel, k.confirm ? named<engine::Button>(panel->object(), k.confirm) : nullptr,
                              k.back ? named<engine::Button>(panel->object(), k.back) : nullptr});
        }
    }
}

void VoKeyInput::update()
{
    screenKeys();
    // Keys belong to the desktop's landscape window; a phone held upright has none, and no room.
    const bool landscape = engine::Screen::width() >= engine::Screen::height();
    for (const Ref<engine::Object>& hint : hints_) {
        if (hint && hint->activeSelf() != landscape) {
            hint->setActive(landscape);
        }
    }
    if (!view_ || !view_->activeInHierarchy()) {
        releaseAll();
        return;
    }
    const Vector2 aim = keyStick(kLookKeys) + padStick("rightx", "righty");
    bool reaching = false;
    for (std::size_t i = 0; i < std::size(kHands); ++i) {
        const bool held = Input::key(kHands[i].key) || Input::controllerButton(kPad, kHands[i].padButton);
        reaching = reaching || held;
        drive(hands_[i].get(), held ? (isZero(aim) ? kReach : aim) : Vector2(0.0f));
    }
    drive(move_.get(), keyStick(kWalkKeys) + padStick("leftx", "lefty"));
    // While a hand reaches, the look keys aim it instead of turning the view.
    drive(look_.get(), reaching ? Vector2(0.0f) : aim);
    if (jump_) {
        if (Input::key(kJumpKey) || Input::controllerButton(kPad, kJumpPad)) {
            jump_->steerDown();
        } else {
            jump_->steerUp();
        }
    }
}

// The keys that step through the screens act on the one screen that is shown and settled: a press
// during a fade would start a second step over the first.
void VoKeyInput::screenKeys()
{
    const bool back = Input::keyDown(kBackKey) || Input::controllerButtonDown(kPad, kBackPad) ||
                      Input::controllerButtonDown(kPad, kPausePad);
    // The pad's A jumps while the in-game display is up; Return never does.
    const bool confirm = Input::keyDown(kConfirmKey) || Input::controllerButtonDown(kPad, kConfirmPad);
    if (!back && !confirm) {
        return;
    }
    for (const ScreenButtons& s : screens_) {
        if (!s.panel || !s.panel->visible() || s.panel->fading()) {
            continue;
        }
        engine::Button* button = back ? s.back.get() : s.confirm.get();
        if (button && button->object().activeInHierarchy()) {
            button->press();
            return;
        }
    }
}

// The display went away with keys still held: the jump gets its release now, not at the next show.
// (The sticks end by themselves when they are switched off.)
void VoKeyInput::releaseAll()
{
    if (jump_) {
        jump_->steerUp();
    }
}
