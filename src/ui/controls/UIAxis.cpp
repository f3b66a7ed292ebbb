/*
 * A press moves the pad under the finger, tells the receiver, and starts a routine that places the
 * knob and reports its direction every frame. The hold ends by the up event, by the routine
 * finding the pointer no longer pressed, or by disabling. The held flag and pointer id tie the pad
 * to one finger, and endState restores the pad, the knob and the idle look.
 */
#include "ui/controls/UIAxis.h"

#include "engine/core/Geometry.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/controls/UIButton.h"

#include <cmath>

REGISTER_TYPE(Quel::UI::UIAxis);

namespace Quel::UI {

void UIAxis::reflect(engine::Type<UIAxis>& type)
{
    type.field("range", &UIAxis::range)
        .field("rangeSqr", &UIAxis::rangeSqr)
        .field("buttonAlphaInIdle", &UIAxis::buttonAlphaInIdle)
        .field("image", &UIAxis::image)
        .field("originalPosition", &UIAxis::originalPosition);
}

void UIAxis::awake()
{
    // updateState compares with the square but scales by range, so the two must change together.
    rangeSqr = range * range;
    if (auto* rt = engine::RectTransform::of(object())) {
        // Kept as an anchored position, because a press moves the pad in world space and endState
        // has to bring it back.
        originalPosition = rt->anchoredPosition3D();
    }
    if (!image) {
        image = EntityEx::find<engine::Image>(&transform(), "image");
    }
    imageT = image ? &image->object() : nullptr;
    UIButton::updateImageState(false, image.get(), buttonAlphaInIdle);
}

std::optional<engine::Vector3> UIAxis::onPlane(const engine::PointerEventData& pointer) const
{
    engine::Ray ray;
    // The camera of the press gives the ray; without one the object's canvas does.
    if (pointer.pressEventCamera) {
        ray = pointer.pressEventCamera->screenPointToRay(engine::Vector3(pointer.position, 0.0f));
    } else if (auto* rt = engine::RectTransform::of(object()); rt && rt->canvas()) {
        ray = rt->canvas()->screenRay(pointer.position);
    } else {
        return std::nullopt;
    }
    const engine::Plane plane(transform().forward(), transform().position());
    std::optional<float> hit = plane.raycast(ray);
    if (!hit) {
        return std::nullopt;
    }
    return ray.getPoint(*hit);
}

engine::Vector2 UIAxis::direction() const
{
    // The offset is divided by range, so zero, negative, infinite or NaN values give no direction.
    // The negated comparison is what catches NaN.
    if (!imageT || !(range > 0.0f) || !std::isfinite(range)) {
        return engine::Vector2(0.0f);
    }
    // Measured along world axes: with range 2, a knob 1 unit to the right gives (0.5, 0).
    const engine::Vector3 w = (imageT->transform().position() - transform().position()) / range;
    return engine::Vector2(w.x, w.y);
}

void UIAxis::beginState(const engine::PointerEventData& pointer)
{
    // If the ray misses the plane the pad stays where it is, and the press still counts.
    if (std::optional<engine::Vector3> p = onPlane(pointer)) {
        transform().setPosition(*p);
    }
    UIButton::updateImageState(true, image.get(), buttonAlphaInIdle);
}

void UIAxis::updateState(const engine::PointerEventData& pointer)
{
    if (!imageT) {
        return;
    }
    std::optional<engine::Vector3> p = onPlane(pointer);
    if (!p) {
        return;
    }
    engine::Vector3 knob = *p;
    const engine::Vector3 v = knob - transform().position();
    const float lengthSqr = engine::math::dot(v, v);
    // Pulls the knob back onto the circle. With range 2 and an offset of (3, 4, 0), 25 exceeds 4
    // and the knob lands at (1.2, 1.6, 0) from the centre. The second test guards the division.
    if (lengthSqr > rangeSqr && lengthSqr > 0.0f) {
        knob = transform().position() + v / std::sqrt(lengthSqr) * range;
    }
    imageT->transform().setPosition(knob);
}

void UIAxis::endState()
{
    if (auto* rt = engine::RectTransform::of(object())) {
        rt->setAnchoredPosition3D(originalPosition);
    }
    if (imageT) {
        imageT->transform().setLocalPosition(engine::Vector3(0.0f));
    }
    UIButton::updateImageState(false, image.get(), buttonAlphaInIdle);
    // Ends the pointer routine after an up event. When that routine makes this call itself, it
    // returns right after.
    stopAllRoutines();
}

engine::Routine UIAxis::onPointerMove(int pointerId)
{
    co_await engine::nextFrame();
    for (;;) {
        const engine::PointerEventData* pointer = engine::EventSystem::pointer(pointerId);
        // Catches a lift whose up event never came here; otherwise the held flag would stay set
        // and onPointerDown would refuse later presses.
        if (!pointer || !pointer->pressed) {
            held_ = false;
            if (IJoystickHandler* h = handler()) {
                h->onEnd(pointer ? pointer->position : engine::Vector2(0.0f));
            }
            endState();
            co_return;
        }
        updateState(*pointer);
        if (IJoystickHandler* h = handler()) {
            h->onDirection(direction());
        }
        co_await engine::nextFrame();
    }
}

void UIAxis::onPointerDown(engine::PointerEventData& pointer)
{
    if (held_) {
        return;
    }
    held_ = true;
    pointerId_ = pointer.pointerId;
    beginState(pointer);
    if (IJoystickHandler* h = handler()) {
        h->onBegin();
    }
    startRoutine(onPointerMove(pointer.pointerId));
}

void UIAxis::onPointerUp(engine::PointerEventData& pointer)
{
    // Other fingers cannot release the pad, and once the routine has ended the hold a late up
    // event does not send onEnd again.
    if (!held_ || pointer.pointerId != pointerId_) {
        return;
    }
    held_ = false;
    if (IJoystickHandler* h = handler()) {
        h->onEnd(pointer.position);
    }
    endState();
}

void UIAxis::onDisable()
{
    held_ = false;
    if (IJoystickHandler* h = handler()) {
        // Sent whether or not a finger holds the pad, so a receiver must accept an end without a
        // begin.
        h->onEnd(engine::Vector2(0.0f));
        endState();
    }
}

} // namespace Quel::UI
