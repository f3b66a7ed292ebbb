#pragma once

#include "ui/panels/BasePanel.h"

namespace engine {
class Button;
template <class T>
class Type;
} // namespace engine

/// The pause screen: game time stands still while it is shown (the UI's fades run on real time).
/// Resume, restart the level, settings, or exit to the menu without entering the score.
class VoPausedPanel : public Quel::UI::BasePanel<VoPausedPanel> {
public:
    /// Shown: time scale 0; hidden: 1, except while the settings screen is open from here, so the
    /// game cannot run, or run out, under the settings.
    void onPanelVisible(bool v);
    Routine on_resume(engine::Button* b);
    Routine on_restart(engine::Button* b);
    Routine on_setting(engine::Button* b);
    Routine on_exit(engine::Button* b);

    static void reflect(engine::Type<VoPausedPanel>& type);

protected:
    /// Registered only by the UI root, never by its own creation.
    void awake() override {}

private:
    bool toSettings_ = false; ///< Hiding for the settings screen: time stays frozen.
};
