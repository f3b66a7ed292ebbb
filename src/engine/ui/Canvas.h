#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;

/// How a canvas's world meets the screen: through its event camera, or, without one, world x, y
/// being screen pixels.
struct CanvasView {
    const Camera* camera = nullptr;

    /// Screen pixels (x, y) and depth (z) of a world point.
    Vector3 worldToScreen(const Vector3& world) const;
    /// The ray through a screen point.
    Ray screenRay(const Vector2& screen) const;
    /// Whether graphics on this layer are seen (and hit): the camera's culling mask has it.
    bool sees(int layer) const;
};

/// A surface of UI: the graphics below it are drawn and hit together, in hierarchy order.
///
/// A root canvas in `ScreenSpaceOverlay` mode covers the screen: it drives its own rectangle to the
/// screen size divided by `scaleFactor`, centred, so that one canvas unit is `scaleFactor` pixels and
/// world x, y are screen pixels. A `WorldSpace` canvas keeps the rectangle, scale and place that its
/// object was given; every camera whose culling mask has a graphic's layer draws it, and pointers
/// reach it through `worldCamera` (the main camera when none is set). A nested canvas belongs to
/// its root canvas; with `overrideSorting` it sorts on its own among the root canvases, otherwise it
/// draws in its parent's order.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode);
    /// Higher draws later (on top) and is hit first.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool on);
    /// Canvas units per screen pixel's worth of sprite: a sprite of this many pixels per unit shows
    /// one sprite pixel per canvas unit.
    float referencePixelsPerUnit = 100.0f;
    /// The camera that pointers reach a world-space canvas through.
    Ref<Camera> worldCamera;

    /// Screen pixels per canvas unit of a root overlay canvas; a canvas scaler on the object sets it.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float factor);

    bool isRootCanvas() const;
    /// The topmost enabled canvas of this one's tree (itself for a root).
    Canvas* rootCanvas() const;
    /// The canvas whose draw order this one follows: itself when it is a root or overrides the
    /// sorting, else its parent canvas's.
    Canvas* sortingCanvas() const;
    /// The sorting order that counts: the sorting canvas's.
    int effectiveSortingOrder() const;
    /// Screen pixels per canvas unit, from the root canvas's scale.
    float pixelsPerUnit() const;
    /// The canvas rectangle on the screen, in pixels from the bottom left.
    Rect pixelRect() const;

    RectTransform& rectTransform() const;

    /// How this canvas's tree meets the screen (its root's event camera).
    CanvasView view() const;
    /// The camera pointers come through: none for a screen overlay, else `worldCamera` or the main
    /// camera (of the root canvas).
    Camera* eventCamera() const;
    Vector3 worldToScreen(const Vector3& world) const { return view().worldToScreen(world); }
    Ray screenRay(const Vector2& screen) const { return view().screenRay(screen); }

    /// Applies every pending layout now.
    static void forceUpdateCanvases();

    static void reflect(Type<Canvas>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

private:
    friend class UISystem;
    /// Lays a root overlay canvas over the screen.
    void fitScreen();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
};

} // namespace engine
