#pragma once

#include "engine/core/Script.h"
#include "engine/platform/Screen.h"

namespace engine {
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// Holds the screen in `orientation` while its panel is shown; with `resetOnFadeout` the
/// orientation from before comes back when the panel hides.
class UIScreenOrientation : public engine::Script {
public:
    engine::ScreenOrientation orientation = engine::ScreenOrientation::AutoRotation;
    bool resetOnFadeout = true;
    engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::AutoRotation;

    void onPanelVisible(bool v);

    static void reflect(engine::Type<UIScreenOrientation>& type);
};

} // namespace Quel::UI
