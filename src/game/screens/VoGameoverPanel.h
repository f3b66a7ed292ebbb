#pragma once

#include "ui/panels/BasePanel.h"

namespace engine {
class Button;
class InputField;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {
class ElementHandler;
}

/// The game-over screen: the final score and a name field. However it is left (leaderboard,
/// restart, menu) the game's entry goes to the leaderboard, once.
class VoGameoverPanel : public Quel::UI::BasePanel<VoGameoverPanel> {
public:
    /// The name entry: one line, at most the leaderboard's name length.
    Ref<engine::InputField> nameField;

    void onViewLoadComplete() {}
    /// Hidden: the entry (the field's name, "player" when it is blank) goes to the leaderboard.
    void onPanelVisible(bool v);
    void on_nameField_updateUI(Quel::UI::ElementHandler* e);
    void on_score_updateUI(Quel::UI::ElementHandler* e);
    Routine on_leaderboard(engine::Button* b);
    Routine on_restart(engine::Button* b);
    Routine on_exit(engine::Button* b);

    static void reflect(engine::Type<VoGameoverPanel>& type);
};
