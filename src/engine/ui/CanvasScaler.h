#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Sizes UI to the screen. On a root overlay canvas it sets the canvas's scale factor; on any other
/// object it lays out its own object instead: rectangle size = screen size / scale factor, local scale
/// = the scale factor times the world units a screen pixel spans where the canvas's camera sees it
/// (1 without a camera), so the object covers the camera's view at the canvas's pixel scale. It follows the
/// screen every frame in the layout phase, so an object switched on is laid out before the next frame.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// Pixels per canvas unit with `ConstantPixelSize`.
    float scaleFactor = 1.0f;
    /// The screen the layout was made for, with `ScaleWithScreenSize`, pixels.
    Vector2 referenceResolution{1280.0f, 720.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, between them a blend on a log scale.
    float matchWidthOrHeight = 0.0f;

    /// The scale factor for a screen of this size in pixels.
    float scaleFactorFor(Vector2 screen) const;
    /// Lays the object out for the current screen now.
    void handle();

    static void reflect(Type<CanvasScaler>& type);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
