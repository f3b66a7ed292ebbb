#pragma once

#include "ui/panels/BasePanel.h"

#include <string>

namespace engine {
template <class T>
class Type;
} // namespace engine

// The framework's ready-made screens: a first and a home screen that lead on, an in-game panel with
// a pause button (two variants), a pause panel and a back-key quit confirmation. Each moves between
// panels own panel out first, then the next one in; pause and resume go through `QuelGame`. The
// scene they would play next is asked of `QuelGame::playScene`, which loads nothing: the game's own
// screens do not use these.
namespace Quel::UI {

/// "on_next" waits out the panel's fade, then asks for `scene`.
class FirstPanel : public BasePanel<FirstPanel> {
public:
    std::string scene;

    engine::Routine on_next();
    void onViewLoadComplete() {}

    static void reflect(engine::Type<FirstPanel>& type);
};

class HomePanel : public BasePanel<HomePanel> {
public:
    std::string scene;

    engine::Routine on_next();
    void onViewLoadComplete() {}

    static void reflect(engine::Type<HomePanel>& type);
};

/// The in-game panel: "on_pause" pauses the game and hands over to the `PausePanel`; the application
/// going to the background does the same at once, without fades.
class MainPanel : public BasePanel<MainPanel> {
public:
    bool autoPauseInAppPause = true;

    /// Shows or hides "view/_pause".
    void setPauseButtonEnable(bool v);

    engine::Routine on_pause();
    void onViewLoadComplete() {}

    static void reflect(engine::Type<MainPanel>& type);

protected:
    void onApplicationPause(bool paused) override;
};

/// The in-game panel variant that remembers whether its pause button is on.
class FightingPanel : public BasePanel<FightingPanel> {
public:
    bool vPauseButtonEnable = true;

    bool pauseButtonEnable() const { return vPauseButtonEnable; }
    void setPauseButtonEnable(bool v);

    engine::Routine on_pause();
    void onViewLoadComplete() {}

    static void reflect(engine::Type<FightingPanel>& type);

protected:
    void onApplicationPause(bool paused) override;
};

class PausePanel : public BasePanel<PausePanel> {
public:
    Ref<UIPanel> settingPanel;
    Ref<UIPanel> quitPanel;
    std::string quitScene;

    /// Back to the `MainPanel`; the game resumes once that has faded in.
    engine::Routine on_resume();
    engine::Routine on_setting();
    engine::Routine on_quit();
    void onViewLoadComplete() {}

    static void reflect(engine::Type<PausePanel>& type);
};

/// The quit confirmation, opened by the back key (Escape) over any other panel of its channel.
/// Opened over the `MainPanel` it pauses the game, and its "on_back" resumes it once the channel
/// has stopped fading; hiding it is left to a `BPanel` beside it.
class QuitPanel : public BasePanel<QuitPanel> {
public:
    bool resume = false; ///< The game was paused by this panel.

    void show();
    /// The channel's current panel fades out (it becomes this panel's way back), then this one in.
    engine::Routine quitE();
    void on_quit();
    engine::Routine on_back();
    void onViewLoadComplete() {}

    static void reflect(engine::Type<QuitPanel>& type);

protected:
    void update() override;
};

} // namespace Quel::UI
