#pragma once

#include "engine/core/Script.h"

#include <vector>

namespace engine {
class Button;
class Object;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {
class UIButton;
class UIFloatingJoystick;
class UIJoystick;
class UIPanel;
} // namespace Quel::UI

/// On the desktop the mouse is one finger, too few for two hands and a walk, so the keys and a game
/// pad act as further fingers on the in-game display's own controls: they steer its joysticks and
/// press its buttons, which move as they are driven, and the climber's handlers get the calls a
/// finger gives. Each control shows its key. Outside play, Return (pad A) takes each screen's step
/// forward and Escape (the phone's back key, pad B) its step back: pause and resume in a game.
///
/// Keys: W A S D walk; the arrows look; Q, E and F reach with the left, the right and both hands,
/// up ahead, or where the arrows aim them while held; Space jumps. Pad: the left stick walks, the
/// right stick looks (or aims a reaching hand), the shoulders reach, Y reaches with both, A jumps,
/// Start pauses and resumes.
class VoKeyInput : public engine::Script {
public:
    static void reflect(engine::Type<VoKeyInput>& type);

protected:
    void start() override;
    void update() override;

private:
    void findControls();
    void releaseAll();
    void screenKeys();

    Ref<Quel::UI::UIPanel> hud_;
    Ref<engine::Object> view_;
    Ref<Quel::UI::UIFloatingJoystick> move_;
    Ref<Quel::UI::UIFloatingJoystick> look_;
    Ref<Quel::UI::UIJoystick> hands_[3];
    Ref<Quel::UI::UIButton> jump_;
    Ref<engine::Button> paused_;
    struct ScreenButtons {
        Ref<Quel::UI::UIPanel> panel;
        Ref<engine::Button> confirm;
        Ref<engine::Button> back;
    };
    std::vector<ScreenButtons> screens_;
    std::vector<Ref<engine::Object>> hints_;
};
