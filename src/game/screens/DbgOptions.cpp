/*
 * Gives the debug console live entries bound to one shared options object. The console's callbacks
 * read and write that object or the running application, so nothing is cached between them.
 * Loading a level goes through a message to the menu's panel, which uses the index set earlier on
 * the console.
 */
#include "game/screens/DbgOptions.h"

#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/platform/DebugConsole.h"
#include "engine/platform/Preferences.h"
#include "foundation/helpers/EntityEx.h"
#include "game/app/VoApp.h"
#include "game/screens/Screens.h"
#include "ui/panels/UIPanel.h"

#include <cmath>

namespace {
/// The range the console's number offers; the menu refuses what is no level of the project.
constexpr float kSceneIndexMax = 99.0f;
} // namespace

DbgOptions& DbgOptions::instance()
{
    static DbgOptions options;
    return options;
}

void DbgOptions::ClearSaveStore()
{
    engine::Log::log("Clearing SaveStore");
    engine::Preferences::deleteAll();
    engine::Preferences::save();
}

// Reads false while no application object exists, and setTestMode then drops the value, so the
// toggle can't be set ahead of the application.
bool DbgOptions::TestMode() const
{
    VoApp* app = VoApp::singleton();
    return app && app->testMode;
}

void DbgOptions::setTestMode(bool on)
{
    if (VoApp* app = VoApp::singleton()) {
        app->testMode = on;
    }
}

void DbgOptions::LoadScene()
{
    if (Quel::UI::UIPanel* menu = gameScreen("VoMenuPanel")) {
        // Sent by method name with the index as its one argument, so renaming testLoadScene in the
        // menu breaks this without a compile error.
        Quel::EntityEx::sendMessage(menu, "testLoadScene", {engine::Value(sceneIndex)});
    } else {
        engine::Log::warning("VoMenuPanel.singleton == null  SceneIndex=" + std::to_string(sceneIndex));
    }
}

void DbgOptions::addToConsole(const engine::Instance* owner)
{
    using engine::DebugConsole;
    DbgOptions& o = instance();
    DebugConsole::addButton(
        "ClearSaveStore", [&o] { o.ClearSaveStore(); }, owner);
    DebugConsole::addToggle(
        "_TestMode", [&o] { return o.TestMode(); }, [&o](bool on) { o.setTestMode(on); }, owner);
    // The console works in floats, so the value is rounded to the nearest index: 2.6 selects 3,
    // where a plain cast would give 2.
    DebugConsole::addNumber(
        "SceneIndex", 0.0f, kSceneIndexMax, [&o] { return static_cast<float>(o.SceneIndex()); },
        [&o](float v) { o.setSceneIndex(static_cast<int>(std::lround(v))); }, owner);
    DebugConsole::addButton(
        "LoadScene", [&o] { o.LoadScene(); }, owner);
}
