/*
 * Shows the final score, takes a name and moves on to the next screen. The element handlers fill
 * in the score and remember the input field; when the panel is hidden, that field's text and the
 * application's score go to the leaderboard. Each button routine waits for this panel to go out
 * before bringing in the screen it found by name.
 */
#include "game/screens/VoGameoverPanel.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/app/VoApp.h"
#include "game/screens/Leaderboard.h"
#include "game/screens/Screens.h"
#include "game/screens/VoLeaderboardPanel.h"
#include "ui/controls/ControlHandlers.h"

#include <string>

REGISTER_TYPE(VoGameoverPanel);

void VoGameoverPanel::reflect(engine::Type<VoGameoverPanel>& type)
{
    type.base<Quel::Singleton<VoGameoverPanel>>()
        .field("nameField", &VoGameoverPanel::nameField)
        .method("onViewLoadComplete", &VoGameoverPanel::onViewLoadComplete)
        .method("onPanelVisible", &VoGameoverPanel::onPanelVisible)
        .method("on_nameField_updateUI", &VoGameoverPanel::on_nameField_updateUI)
        .method("on_score_updateUI", &VoGameoverPanel::on_score_updateUI)
        .method("on_leaderboard", &VoGameoverPanel::on_leaderboard)
        .method("on_restart", &VoGameoverPanel::on_restart)
        .method("on_exit", &VoGameoverPanel::on_exit);
}

void VoGameoverPanel::onPanelVisible(bool v)
{
    // Acts on hiding alone, which puts the submission in one place instead of in each button
    // routine.
    if (v) {
        return;
    }
    // The board cleans the name: a blank one becomes "player".
    VoApp* app = VoApp::singleton();
    // The score is read at this moment, not when the panel was shown; without an application it
    // counts as 0.
    if (VoLeaderboardPanel* board = VoLeaderboardPanel::singleton()) {
        board->addScore(nameField ? nameField->text() : std::string(), app ? app->score() : 0);
    }
}

void VoGameoverPanel::on_nameField_updateUI(Quel::UI::ElementHandler* e)
{
    // Must run before the panel is hidden, or the entry is submitted with an empty name. A call
    // without an element clears the field again.
    nameField = e ? e->getComponent<engine::InputField>() : nullptr;
    if (nameField) {
        // The same limit as the board's, so what is typed is what is kept.
        nameField->characterLimit = static_cast<int>(Leaderboard::kMaxNameLength);
    }
}

void VoGameoverPanel::on_score_updateUI(Quel::UI::ElementHandler* e)
{
    engine::Text* text = e ? e->getComponent<engine::Text>() : nullptr;
    if (text) {
        text->setText(std::to_string(VoApp::singleton() ? VoApp::singleton()->score() : 0));
    }
}

engine::Routine VoGameoverPanel::on_leaderboard(engine::Button*)
{
    co_await Out();
    if (Quel::UI::UIPanel* board = gameScreen("VoLeaderboardPanel")) {
        co_await board->In();
    }
}

engine::Routine VoGameoverPanel::on_restart(engine::Button*)
{
    // The order matters: this panel leaves, the level loads, and the display comes in only after
    // loading has finished.
    co_await Out();
    if (VoApp* app = VoApp::singleton()) {
        co_await app->loadSceneE(0.5f);
    }
    if (Quel::UI::UIPanel* hud = gameScreen("VoMainPanel")) {
        co_await hud->In();
    }
}

engine::Routine VoGameoverPanel::on_exit(engine::Button*)
{
    co_await Out();
    if (Quel::UI::UIPanel* menu = gameScreen("VoMenuPanel")) {
        co_await menu->In();
    }
}
