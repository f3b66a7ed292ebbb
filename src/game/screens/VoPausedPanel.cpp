/*
 * Freezes game time while the pause screen is up and runs the ways out of it. onPanelVisible is
 * the only method here that sets the time scale, so the button routines just hide the panel and
 * await what follows.
 */
#include "game/screens/VoPausedPanel.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "game/app/VoApp.h"
#include "game/screens/Screens.h"

REGISTER_TYPE(VoPausedPanel);

void VoPausedPanel::reflect(engine::Type<VoPausedPanel>& type)
{
    type.base<Quel::Singleton<VoPausedPanel>>()
        .method("onPanelVisible", &VoPausedPanel::onPanelVisible)
        .method("on_resume", &VoPausedPanel::on_resume)
        .method("on_restart", &VoPausedPanel::on_restart)
        .method("on_setting", &VoPausedPanel::on_setting)
        .method("on_exit", &VoPausedPanel::on_exit);
}

void VoPausedPanel::onPanelVisible(bool v)
{
    if (v) {
        // Cleared at each showing, so after a return from the settings the next hide starts time
        // again.
        toSettings_ = false;
        engine::Time::setTimeScale(0.0f);
    } else if (!toSettings_) {
        engine::Time::setTimeScale(1.0f);
    }
}

engine::Routine VoPausedPanel::on_resume(engine::Button*)
{
    co_await Out();
    if (Quel::UI::UIPanel* hud = gameScreen("VoMainPanel")) {
        co_await hud->In();
    }
}

engine::Routine VoPausedPanel::on_restart(engine::Button*)
{
    co_await Out();
    if (VoApp* app = VoApp::singleton()) {
        co_await app->unloadSceneE(true);
    }
    // The display comes in before the level is loaded again; its time routine waits for a level
    // root before it tracks the clock.
    if (Quel::UI::UIPanel* hud = gameScreen("VoMainPanel")) {
        co_await hud->In();
    }
    if (VoApp* app = VoApp::singleton()) {
        co_await app->loadSceneE(0.5f);
    }
}

engine::Routine VoPausedPanel::on_setting(engine::Button*)
{
    // Has to be set before Out(), because hiding the panel reads it to decide whether time
    // restarts.
    toSettings_ = true;
    co_await Out();
    if (Quel::UI::UIPanel* settings = gameScreen("VoSettingPanel")) {
        co_await settings->In(thisPanel());
    }
}

engine::Routine VoPausedPanel::on_exit(engine::Button*)
{
    co_await Out();
    if (VoApp* app = VoApp::singleton()) {
        co_await app->unloadSceneE(true);
    }
    if (Quel::UI::UIPanel* menu = gameScreen("VoMenuPanel")) {
        co_await menu->In();
    }
}
