#pragma once

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "ui/panels/UIScreenEvent.h"

#include <vector>

namespace engine {
class CanvasScaler;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// Sizes and scales the UI root for each screen class: from its `ScaleInfo` in the same frame, or,
/// for a class without one, a frame later from the layout that the engine's canvas scaler on an
/// object below the root makes for the screen.
class UICanvasScaler : public engine::Script, public UIScreenEvent::IRceiver {
public:
    struct ScaleInfo {
        UIScreenEvent::Resolution resolution = UIScreenEvent::Resolution::Unknow;
        float w = 0.0f; ///< Root width, canvas units.
        float h = 0.0f; ///< Root height, canvas units.
        engine::Vector3 scale{1.0f};

        static void reflect(engine::Type<ScaleInfo>& type);
    };

    std::vector<ScaleInfo> scaleInfos;

    engine::Routine onUIScreenChange(UIScreenEvent::Resolution r) override;

    static void reflect(engine::Type<UICanvasScaler>& type);

protected:
    void awake() override;

private:
    /// The first canvas scaler on an object below the UI root, inactive ones included.
    static engine::CanvasScaler* canvasScalerHandler();
    engine::Routine fromCanvasScalerE();
};

} // namespace Quel::UI
