#pragma once

#include "engine/core/Script.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/easing/Equations.h"

#include <vector>

namespace engine {
class Camera;
class RectTransform;
class PointerEventData;
} // namespace engine

namespace Quel::UI {

/// Drags a scene object on the plane through it that faces the camera, optionally keeping one world
/// coordinate. "onBeginDrag", "onDrag" and "onEndDrag" (with this component) go to `handler` when
/// there is one.
class DragPosition : public engine::Script,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    enum class PositionLock { None = 0, LockPositionX = 1, LockPositionY = 2, LockPositionZ = 3 };

    Ref<engine::Component> handler;
    Ref<engine::Camera> rayCamera;
    Ref<engine::Object> target;
    PositionLock positionLock = PositionLock::None;
    engine::Vector3 vBeginPosition{0.0f};  ///< The target's position at drag begin.
    engine::Vector3 vOffsetPosition{0.0f}; ///< The grab point relative to the target at drag begin.

    engine::Vector3 deltaPosition() const;

    void onBeginDrag(engine::PointerEventData& eventData) override;
    void onDrag(engine::PointerEventData& eventData) override;
    void onEndDrag(engine::PointerEventData& eventData) override;

    static void reflect(engine::Type<DragPosition>& type);

protected:
    void start() override;
    void sendHandler(const char* message);

private:
    /// Where the pointer's ray through `rayCamera` meets the plane through `at` facing the camera.
    std::optional<engine::Vector3> hit(const engine::PointerEventData& eventData, const engine::Vector3& at) const;
};

/// A `DragPosition` that moves along one world axis (y when x is locked, else x) and, released,
/// settles on the nearest of `positions` in unscaled time. The dot row gets "onDrag" while it is
/// active; `handler` gets "onEndDrag" once the snap is done.
class DragPosition2 : public DragPosition {
public:
    /// The rubber band: past the ends the target shows a quarter of the finger's overshoot.
    static constexpr float scale = 0.75f;

    std::vector<float> positions; ///< Snap positions on the axis, world units, ascending or descending.
    Ref<engine::Component> _pageIndex; ///< The dot row; a `PageIndex2` is added to it.
    float fadeTime = 0.75f; ///< Seconds of unscaled time a snap takes.
    Equations::Enum fadeEquation = Equations::Enum::outCubic;
    float dragScale = 1.0f; ///< Weight of the drag distance in choosing the page.
    int vPositionIndex = 0;

    void setPageIndex(engine::Component* dots);
    float getLockPosition() const;
    void setLockPosition(float pos);
    float getLockDeltaPosition() const;
    /// Jumps to a page at once; an index past the list is logged and only stored.
    void setPositionIndex(int index);
    void addCurPosition();
    static std::vector<float> createPositions(int count);
    /// As `DragPositionButton::add`.
    static engine::RectTransform* add(engine::RectTransform* root, engine::RectTransform* pageIndexRoot, int index,
                                      engine::RectTransform* itemTemplate, engine::RectTransform* pageIndexPointTemplate);

    void onDrag(engine::PointerEventData& eventData) override;
    void onEndDrag(engine::PointerEventData& eventData) override;

    static void reflect(engine::Type<DragPosition2>& type);

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine _onPointerUp();
    void sendDots();
};

} // namespace Quel::UI
