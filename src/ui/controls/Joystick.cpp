/*
 * Turns a pointer drag into a direction vector of length 1 or less and moves a handle image to
 * match. pointerDown fixes the centre and starts OnDragE, which calls dragStep each frame until
 * the pointer is lifted; dragStep measures the offset from the centre and passes it to
 * applyOffset, which writes `inputVector` and the handle position. The fixed variant takes the
 * centre from its pad, while the floating one moves the pad under the finger and puts it back on
 * release.
 */
#include "ui/controls/Joystick.h"

#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

REGISTER_TYPE(Quel::UI::Joystick);
REGISTER_TYPE(Quel::UI::FixedJoystick);
REGISTER_TYPE(Quel::UI::FloatingJoystick);
REGISTER_ENUM(Quel::UI::JoystickMode, {"AllAxis", 0}, {"Horizontal", 1}, {"Vertical", 2});

namespace Quel::UI {

namespace {

bool finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A missing pad gives 0, which makes the range 0, and applyOffset then reports no input.
float padWidth(const engine::RectTransform* pad) { return pad ? pad->sizeDelta().x : 0.0f; }

} // namespace

void Joystick::reflect(engine::Type<Joystick>& type)
{
    type.field("joystickMode", &Joystick::joystickMode)
        .field("handleScale", &Joystick::handleScale)
        .field("inputVector", &Joystick::inputVector)
        .field("background", &Joystick::background)
        .field("handle", &Joystick::handle)
        .property("Horizontal", &Joystick::Horizontal)
        .property("Vertical", &Joystick::Vertical)
        .property("Direction", &Joystick::Direction)
        .property("held", &Joystick::held);
}

void Joystick::ClampJoystick()
{
    if (joystickMode == JoystickMode::Horizontal) {
        inputVector.y = 0.0f;
    } else if (joystickMode == JoystickMode::Vertical) {
        inputVector.x = 0.0f;
    }
}

// Inside the range the vector grows evenly, past it only the direction counts. With r = 50, d =
// (30, 0) gives (0.6, 0) and the handle at (30, 0); d = (60, 80) has length 100 and gives (0.6,
// 0.8), with the handle at (30, 40).
void Joystick::applyOffset(engine::Vector2 d, float r)
{
    // Written as !(r > 0) so that a NaN range is caught too; bad numbers end as zero input instead
    // of reaching the handle.
    if (!(r > 0.0f) || !std::isfinite(r) || !finite(d)) {
        inputVector = engine::Vector2(0.0f);
    } else {
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        inputVector = length > r ? d / length : d / r;
    }
    // The lock comes after the length limit: a 45-degree drag past the edge gives (cos 45, 0).
    ClampJoystick();
    if (handle) {
        handle->setAnchoredPosition(inputVector * (r > 0.0f && std::isfinite(r) ? r : 0.0f));
    }
}

// Ends OnDragE before the reset, so no later drag step can write the input again.
void Joystick::pointerUp()
{
    stopAllRoutines();
    inputVector = engine::Vector2(0.0f);
    if (handle) {
        handle->setAnchoredPosition(engine::Vector2(0.0f));
    }
}

// The wait before the loop lets pointerDown finish setting the centre, since it starts this
// routine first. The pointer is looked up anew each frame because it can be gone by then.
engine::Routine Joystick::OnDragE(int pointerId)
{
    co_await engine::nextFrame();
    for (;;) {
        const engine::PointerEventData* pointer = engine::EventSystem::pointer(pointerId);
        if (!pointer || !pointer->pressed) {
            // Lifted while the UI's input was off: no up event will come.
            pointerLost(pointer ? pointer->position : engine::Vector2(0.0f));
            co_return;
        }
        dragStep(*pointer);
        co_await engine::nextFrame();
    }
}

// --- FixedJoystick ---

void FixedJoystick::reflect(engine::Type<FixedJoystick>& type)
{
    type.base<Joystick>()
        .field("handleSize", &FixedJoystick::handleSize)
        .field("joystickPosition", &FixedJoystick::joystickPosition);
}

// A pad 200 wide with `handleSize` 0.8 gives a range of 80.
float FixedJoystick::range() const { return handleSize * (padWidth(background.get()) / 2.0f); }

void FixedJoystick::pointerDown(engine::PointerEventData& pointer)
{
    startRoutine(OnDragE(pointer.pointerId));
    // The centre is taken anew at each press, in screen coordinates like pointer.position: through
    // the press camera if there is one, else through the canvas, else from the world position as
    // it stands.
    if (background) {
        const engine::Vector3 world = background->transform().position();
        if (pointer.pressEventCamera) {
            const engine::Vector3 s = pointer.pressEventCamera->worldToScreenPoint(world);
            joystickPosition = engine::Vector2(s.x, s.y);
        } else if (engine::Canvas* c = background->canvas()) {
            const engine::Vector3 s = c->worldToScreen(world);
            joystickPosition = engine::Vector2(s.x, s.y);
        } else {
            joystickPosition = engine::Vector2(world.x, world.y);
        }
    }
    // Applied at once, so a press away from the centre already gives input without a drag.
    dragStep(pointer);
}

void FixedJoystick::dragStep(const engine::PointerEventData& pointer)
{
    applyOffset((pointer.position - joystickPosition) * handleScale, range());
}

// --- FloatingJoystick ---

void FloatingJoystick::reflect(engine::Type<FloatingJoystick>& type)
{
    type.base<Joystick>()
        .field("joystickCenter", &FloatingJoystick::joystickCenter)
        .field("defaultPos", &FloatingJoystick::defaultPos)
        .field("canvas", &FloatingJoystick::canvas)
        .field("canvasRT", &FloatingJoystick::canvasRT);
}

void FloatingJoystick::start()
{
    canvas = object().getComponentInParent<engine::Canvas>();
    canvasRT = canvas ? &canvas->rectTransform() : nullptr;
    // Remembered before a press moves the pad; pointerUp returns it to this place.
    if (background) {
        defaultPos = background->anchoredPosition();
    }
}

float FloatingJoystick::range() const { return padWidth(background.get()) / 2.0f; }

std::optional<engine::Vector2> FloatingJoystick::toPosition(engine::Vector2 screenPos) const
{
    // The point in the joystick's own rectangle, then relative to the pad's anchor in it: the pad's
    // anchored position that puts its pivot under the finger, however the joystick is anchored.
    auto* own = engine::RectTransform::of(object());
    if (!own) {
        return std::nullopt;
    }
    std::optional<engine::Vector2> local = own->screenToLocal(screenPos);
    if (!local || !finite(*local)) {
        return std::nullopt;
    }
    engine::Vector2 anchor(0.0f);
    if (background) {
        const engine::Rect r = own->rect();
        const engine::Vector2 a = (background->anchorMin() + background->anchorMax()) * 0.5f;
        // With a rectangle from x = -100 and 200 wide, an anchor of 0.5 lies at 0 and an anchor of
        // 0 at -100, so a finger at local x = 30 gives 30 or 130.
        anchor = engine::Vector2(r.x + a.x * r.width, r.y + a.y * r.height);
    }
    return *local - anchor;
}

// Pad and centre both land on the finger, so input starts at zero and grows only with the drag. If
// the point cannot be converted, the pad stays and its present position serves as the centre.
void FloatingJoystick::pointerDown(engine::PointerEventData& pointer)
{
    startRoutine(OnDragE(pointer.pointerId));
    if (std::optional<engine::Vector2> p = toPosition(pointer.position)) {
        if (background) {
            background->setAnchoredPosition(*p);
        }
        joystickCenter = *p;
    } else if (background) {
        joystickCenter = background->anchoredPosition();
    }
    if (handle) {
        handle->setAnchoredPosition(engine::Vector2(0.0f));
    }
}

// Both points are in the pad's anchored space, so `handleScale` is not applied here. A point that
// cannot be converted counts as no offset and centres the handle.
void FloatingJoystick::dragStep(const engine::PointerEventData& pointer)
{
    std::optional<engine::Vector2> p = toPosition(pointer.position);
    applyOffset(p ? *p - joystickCenter : engine::Vector2(0.0f), range());
}

void FloatingJoystick::pointerUp()
{
    Joystick::pointerUp();
    if (background) {
        background->setAnchoredPosition(defaultPos);
    }
}

} // namespace Quel::UI
