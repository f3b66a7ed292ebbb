#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

/// Scrolls a content rectangle inside a viewport by dragging, and lets it glide on after a flick.
/// The content never leaves a gap at the viewport's edges: content larger than the viewport stays
/// over all of it, smaller content stays at the viewport's top and left. Put a `RectMask` on the
/// viewport to hide what is outside it.
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    /// A child of the viewport, usually sized by a layout group and a content-size fitter.
    Ref<RectTransform> content;
    /// The visible area; this object's rectangle when none is set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    /// The share of its speed a gliding content keeps after one second (0 stops at once).
    float decelerationRate = 0.135f;
    /// Announces the normalized position whenever the content moves.
    UIEvent<Vector2> onValueChanged;

    /// Canvas units a second.
    Vector2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = Vector2(0.0f); }
    /// Where the view is over the content, 0..1 per axis: (0, 0) bottom left, (0, 1) top left.
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 position);

    void onInitializePotentialDrag(PointerEventData& pointer) override;
    void onBeginDrag(PointerEventData& pointer) override;
    void onDrag(PointerEventData& pointer) override;
    void onEndDrag(PointerEventData& pointer) override;

    static void reflect(Type<ScrollRect>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class UISystem;
    /// The UI's layout phase: glide, and keep the content over the viewport.
    void step(float dt);
    RectTransform* viewRect() const;
    /// The content's and the viewport's rectangles in the viewport's space.
    bool bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const;
    /// Moves the content to `position` (anchored), kept over the viewport.
    void moveContent(Vector2 position);

    Vector2 velocity_{0.0f};
    Vector2 pointerStart_{0.0f};
    Vector2 contentStart_{0.0f};
    Vector2 lastPosition_{0.0f};
    bool dragging_ = false;
};

} // namespace engine
