#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

#include <array>
#include <optional>

namespace engine {

class Canvas;

/// Told when the rectangle of a `RectTransform` on the same object changes size or shape (its own
/// writes, its parent's, a layout). Any component may implement it; disabled ones are not told.
class IRectTransformDimensionsListener {
public:
    virtual ~IRectTransformDimensionsListener() = default;
    virtual void onRectTransformDimensionsChange() = 0;
};

/// The layout rectangle of a UI object, placed inside its parent's rectangle.
///
/// Anchors are fractions (0..1) of the parent's rectangle; the object's rectangle spans from the
/// anchor points plus `offsetMin` to `offsetMax`, which is what `sizeDelta` (size beyond the anchors'
/// span) and `anchoredPosition` (the pivot's place relative to the anchors' reference point) say
/// differently. Units are canvas units: pixels at scale factor 1.
///
/// The component drives its object's `Transform`: it writes the local position (x, y from the
/// anchors and the anchored position, z from `anchoredPosition3D`) and leaves rotation and scale
/// alone. Code that moves the transform itself, or re-parents it keeping the world pose, moves the
/// anchored position with it: the change is read back the next time the rectangle is used.
/// A rectangle whose parent has none is laid out against an empty rectangle at the parent's origin.
class RectTransform final : public Component {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    /// The object's rectangle transform, nullptr when it has none.
    static RectTransform* of(const Object& object);
    /// The parent object's rectangle transform, nullptr when there is none.
    RectTransform* parentRect() const;

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 v);
    /// The pivot in fractions of the own rectangle: (0.5, 0.5) is the centre.
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(Vector3 v);
    /// The lower left corner relative to the lower left anchor.
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 v);
    /// The upper right corner relative to the upper right anchor.
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 v);

    /// The rectangle in the object's own space, relative to its pivot.
    Rect rect() const;
    /// Corners in the object's own space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> localCorners() const;
    /// The same corners in world space.
    std::array<Vector3, 4> worldCorners() const;

    /// Anchors the rectangle to one parent edge, `inset` from it and `size` long along that edge's
    /// normal; the other axis is untouched.
    void setInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Gives the rectangle this size on one axis, keeping its anchors and pivot.
    void setSizeWithCurrentAnchors(Axis axis, float size);

    /// The nearest enabled canvas on this object or above it, nullptr when there is none.
    Canvas* canvas() const;
    /// Where a screen point falls in this rectangle's own space (through its canvas's view), if the
    /// rectangle is under a canvas and faces the screen.
    std::optional<Vector2> screenToLocal(Vector2 screen) const;
    bool containsScreenPoint(Vector2 screen) const;

    static void reflect(Type<RectTransform>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;
    void onTransformChildrenChanged() override;

private:
    Vector2 parentSize() const;
    Vector2 anchorReference() const;
    /// Reads back a local position that someone else wrote.
    void sync() const;
    /// Writes the local position from the anchors and the anchored position.
    void apply();
    /// The rectangle changed: tell this object, and re-place the children.
    void dimensionsChanged();
    bool stretches() const { return anchorMin_.x != anchorMax_.x || anchorMin_.y != anchorMax_.y; }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector3 anchoredPosition_{0.0f};
    mutable Vector3 written_{0.0f};
    mutable bool hasWritten_ = false;
};

} // namespace engine
