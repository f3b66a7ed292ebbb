#pragma once

#include "engine/core/Color.h"
#include "ui/panels/BasePanel.h"

#include <string>

namespace engine {
class Button;
class Text;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {
class ElementHandler;
}

/// The in-game display: the score, the time left (yellow, turning red with a tick and a pop under
/// 10 s), the pause button and two test buttons. The application object refreshes the texts through
/// it whenever score or time change, also while it is hidden.
class VoMainPanel : public Quel::UI::BasePanel<VoMainPanel> {
public:
    /// Seconds under which the time shows red and ticks.
    static constexpr float kWarningTime = 10.0f;
    static constexpr float kTestTime = 999.0f;

    Ref<engine::Text> time_text;
    engine::Color yellow{1.0f, 0.92f, 0.016f, 1.0f};
    engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    Ref<engine::Text> score_text;

    /// The time as the display shows it: whole seconds, halves rounded away from zero, never below 0
    /// (the last frame of a game ends a hair below it).
    static std::string timeText(float seconds);

    void onViewLoadComplete() {}
    void onPanelVisible(bool v);
    /// Refused while the game cannot pause (it is ending, no level is in, or a level is coming or going).
    Routine on_paused(engine::Button* b);
    void on_score_updateUI(Quel::UI::ElementHandler* e);
    /// Starts the time display, in place of a running one.
    void on_time_updateUI(Quel::UI::ElementHandler* e);
    void on_test_time_updateUI(Quel::UI::ElementHandler* e);
    void on_test_teleport_updateUI(Quel::UI::ElementHandler* e);

    void score_updateUI();
    void time_updateUI();
    Routine scoreTween();
    Routine timeTween();

    static void reflect(engine::Type<VoMainPanel>& type);

protected:
    /// Registered only by the UI root, never by its own creation.
    void awake() override {}

private:
    Routine timeDisplayE(Ref<Quel::UI::ElementHandler> e);
    static Routine popE(Ref<engine::Text> text);

    engine::RoutineHandle timeDisplay_;
};
