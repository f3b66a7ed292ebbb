#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"

#include <optional>
#include <vector>

namespace engine {

class Object;
class UISystem;

/// The pointer events. The first enabled event system is the current one; while there is none, no
/// event goes anywhere (disabling it is the UI's input switch): pointers are still followed, and a
/// press released meanwhile ends without events.
///
/// Each frame, for each pointer step in order: a press raycasts the graphics (topmost first), sends
/// enter to what it is over, down (the receiver takes the press; else the click handler does) and
/// potential-drag to the drag handler; a move sends exit and enter when what it is over changes, and
/// once it has moved `pixelDragThreshold` pixels from the press, begin drag then drag to the drag
/// handler (a press taken elsewhere gets up and loses its click); a release sends up to the pressed
/// object, click when it is released over that object, end drag, then exit. Held pointers are
/// raycast again every frame, so a finger that rests while the UI moves under it enters and exits.
class EventSystem final : public Component {
public:
    /// Pixels a pointer moves from its press before a drag begins.
    int pixelDragThreshold = 10;

    static EventSystem* current();

    Object* currentSelectedGameObject() const { return selected_.get(); }
    /// Selects an object (deselect and select handlers are told); nullptr selects nothing.
    void setSelectedGameObject(Object* object);
    /// Whether a pointer (any when -1) is over a UI graphic.
    bool isPointerOverGameObject(int pointerId = -1) const;
    /// Every graphic under the screen point that takes pointers, topmost first.
    void raycastAll(Vector2 screen, std::vector<RaycastResult>& out) const;
    /// The record of a pointer, nullptr before its first press.
    static PointerEventData* pointer(int pointerId);

    /// Where an object's rectangle centre is on the screen, if it is active, under an enabled canvas
    /// and on the screen.
    static std::optional<Vector2> screenCenterOf(const Object& object);
    /// The screen rectangle around an object's rectangle, when it is active under an enabled canvas.
    static std::optional<Rect> screenRectOf(const Object& object);

    static void reflect(Type<EventSystem>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class UISystem;
    /// The input phase: this frame's pointer steps, then the selected object's update.
    static void process(UISystem& ui);

    Ref<Object> selected_;
};

} // namespace engine
