#pragma once

namespace engine {
class Instance;
}

/// The game's own entries in the debug console (the window's F1 page; `option` in the runner):
/// clearing the stored preferences, test mode, and a level loaded from the menu by its build index.
class DbgOptions {
public:
    /// Backs `SceneIndex`.
    int sceneIndex = 1;

    /// The one options object the console reads and writes, made on first use.
    static DbgOptions& instance();

    /// Deletes every stored preference: the reached level, the settings, the bubble counts, the
    /// list states.
    void ClearSaveStore();
    /// The application object's test mode: the in-game display's test buttons work.
    bool TestMode() const;
    void setTestMode(bool on);
    int SceneIndex() const { return sceneIndex; }
    void setSceneIndex(int index) { sceneIndex = index; }
    /// Loads the level `SceneIndex` through the menu, only while the menu is the current screen; it
    /// then stays forced for every later play of the process.
    void LoadScene();

    /// Puts the entries on the console, in this order, for as long as `owner` lives.
    static void addToConsole(const engine::Instance* owner);
};
