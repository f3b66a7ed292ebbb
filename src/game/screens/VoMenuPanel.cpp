/*
 * Runs the ways out of the main menu: into a game, into the settings or into a chosen test level.
 * Each route hides the menu first and awaits every step, so nothing overlaps. Both game routes end
 * in showGameE(), which picks the in-game display or brings the menu back.
 */
#include "game/screens/VoMenuPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "game/app/VoApp.h"
#include "game/screens/Screens.h"

#include <string>

REGISTER_TYPE(VoMenuPanel);

void VoMenuPanel::reflect(engine::Type<VoMenuPanel>& type)
{
    type.base<Quel::Singleton<VoMenuPanel>>()
        .method("on_playB", &VoMenuPanel::on_playB)
        .method("on_setting", &VoMenuPanel::on_setting)
        .method("testLoadScene", &VoMenuPanel::testLoadScene);
}

engine::Routine VoMenuPanel::on_playB(engine::Button*)
{
    co_await Out();
    if (VoApp* app = VoApp::singleton()) {
        co_await app->loadSceneInUI();
    }
    co_await showGameE();
}

// The in-game display once a game runs; the menu again when the level could not be loaded (the load
// has logged why), rather than a display over no level.
engine::Routine VoMenuPanel::showGameE()
{
    VoApp* app = VoApp::singleton();
    if (!app || !app->gaming()) {
        co_await In();
        co_return;
    }
    if (Quel::UI::UIPanel* hud = gameScreen("VoMainPanel")) {
        co_await hud->In();
    }
}

engine::Routine VoMenuPanel::on_setting(engine::Button*)
{
    co_await Out();
    if (Quel::UI::UIPanel* settings = gameScreen("VoSettingPanel")) {
        // Handing over this panel tells the settings screen where its back button leads.
        co_await settings->In(thisPanel());
    }
}

void VoMenuPanel::testLoadScene(int sceneIndex)
{
    if (!VoApp::isLevelIndex(sceneIndex)) {
        engine::Log::error("sceneIndex is no level, refused  sceneIndex=" + std::to_string(sceneIndex), this);
        return;
    }
    startRoutine(loadSceneE(sceneIndex));
}

engine::Routine VoMenuPanel::loadSceneE(int sceneIndex)
{
    // Ends before testSceneIndex is touched, so a request made while another panel is current
    // leaves later plays unchanged.
    if (curPanel() != thisPanel()) {
        co_return;
    }
    co_await Out();
    if (VoApp* app = VoApp::singleton()) {
        // Set ahead of the load it is meant for; nothing in this class clears it again, so it also
        // holds for later plays.
        app->testSceneIndex = sceneIndex;
        co_await app->loadSceneInUI();
    }
    co_await showGameE();
}
