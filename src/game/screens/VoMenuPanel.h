#pragma once

#include "ui/panels/BasePanel.h"

namespace engine {
class Button;
template <class T>
class Type;
} // namespace engine

/// The main menu: play (the level the player is due, the tutorial on the first play) and settings.
class VoMenuPanel : public Quel::UI::BasePanel<VoMenuPanel> {
public:
    Routine on_playB(engine::Button* b);
    Routine on_setting(engine::Button* b);
    /// Plays the level of that build index, now and for every later play of the process; only from
    /// the menu, and only for a level of the project (never the boot scene), else refused and logged.
    void testLoadScene(int sceneIndex);

    static void reflect(engine::Type<VoMenuPanel>& type);

protected:
    /// Registered only by the UI root, never by its own creation.
    void awake() override {}

private:
    Routine loadSceneE(int sceneIndex);
    Routine showGameE();
};
