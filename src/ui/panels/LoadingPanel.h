#pragma once

#include "engine/scene/AsyncOperation.h"
#include "ui/panels/BasePanel.h"

#include <string>

namespace engine {
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// Shows a scene load's progress as a percentage in its text "view/progress" ("50.00%").
class LoadingPanel : public BasePanel<> {
public:
    void loadProgress(float progress);
    void onPanelVisible(bool v);
    /// Takes the channel: the current occupant fades out, then this panel fades in.
    engine::Routine showE();
    /// Follows `async` once a frame until it is done, ending on 100.00%.
    engine::Routine playE(engine::AsyncOperation async);

    static void reflect(engine::Type<LoadingPanel>& type);
};

/// Loads the scene `sceneName` (replacing every loaded scene) through the `LoadingPanel` of its
/// object: at start when `autoLoad` is set, and `delay` seconds after each showing of its panel
/// (other than the showing its own load makes).
class UISceneLoader : public engine::Script {
public:
    std::string sceneName;
    bool autoLoad = true;
    float delay = 0.5f; ///< Seconds of game time from the panel's showing to the load.

    virtual engine::Routine loadLevelAsync();
    void onPanelVisible(bool v);

    static void reflect(engine::Type<UISceneLoader>& type);

protected:
    void awake() override;
    void start() override;
    void onEnable() override;

private:
    bool loading_ = false; ///< Showing the panel for a load under way.
};

} // namespace Quel::UI
