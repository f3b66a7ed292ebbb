/*
 * Moves a content rectangle behind a view, by dragging, by gliding on after a drag, or by a
 * normalized position. All of these end in `moveContent`, which holds the locked axes, keeps the
 * content over the view and announces a real change. Drag events set the content's place from the
 * press, while `step` measures the resulting speed and uses it once the drag has ended. The
 * velocity and the last position are what link one step to the next.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventFields.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

REGISTER_TYPE(engine::ScrollRect);

namespace {
// Gliding slower than this many canvas units a second stops.
constexpr float kStopSpeed = 1.0f;
} // namespace

void ScrollRect::reflect(Type<ScrollRect>& type)
{
    type.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("onValueChanged", &ScrollRect::onValueChanged)
        .property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::setNormalizedPosition)
        .method("stopMovement", &ScrollRect::stopMovement);
}

// The object's own rectangle serves as the view when no viewport is set.
RectTransform* ScrollRect::viewRect() const
{
    if (RectTransform* v = viewport.get()) {
        return v;
    }
    return RectTransform::of(object());
}

// Measures both boxes in the view's own space, so a scaled or rotated content counts with the
// upright box around its four corners. Returns false, with the outputs not to be used, if either
// rectangle is missing.
bool ScrollRect::bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const
{
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) {
        return false;
    }
    Rect view = v->rect();
    viewMin = view.min();
    viewMax = view.max();
    contentMin = Vector2(math::kInfinity);
    contentMax = Vector2(-math::kInfinity);
    for (const Vector3& corner : c->worldCorners()) {
        Vector2 p(v->transform().inverseTransformPoint(corner));
        contentMin = glm::min(contentMin, p);
        contentMax = glm::max(contentMax, p);
    }
    return true;
}

// Tries the position, measures where the content landed, and then corrects it. With a view from 0
// to 100, content landing at 20 to 220 is shifted by -20 to 0 to 200, so no gap shows.
void ScrollRect::moveContent(Vector2 position)
{
    RectTransform* c = content.get();
    if (!c) {
        return;
    }
    Vector2 before = c->anchoredPosition();
    if (!horizontal) {
        position.x = before.x;
    }
    if (!vertical) {
        position.y = before.y;
    }
    c->setAnchoredPosition(position);
    Vector2 cMin, cMax, vMin, vMax;
    if (bounds(cMin, cMax, vMin, vMax)) {
        Vector2 offset(0.0f);
        for (int axis = 0; axis < 2; ++axis) {
            if (cMax[axis] - cMin[axis] >= vMax[axis] - vMin[axis]) {
                if (cMin[axis] > vMin[axis]) {
                    offset[axis] = vMin[axis] - cMin[axis];
                } else if (cMax[axis] < vMax[axis]) {
                    offset[axis] = vMax[axis] - cMax[axis];
                }
            } else {
                // Smaller than the view: at its top, or its left.
                offset[axis] = axis == 1 ? vMax[axis] - cMax[axis] : vMin[axis] - cMin[axis];
            }
            // Content that met an edge loses its speed on that axis only; the other axis glides
            // on.
            if (offset[axis] != 0.0f) {
                velocity_[axis] = 0.0f;
            }
        }
        if (offset != Vector2(0.0f)) {
            c->setAnchoredPosition(c->anchoredPosition() + offset);
        }
    }
    // Compared with the place before the move, so a push against an edge that ends where it began,
    // or an idle step, raises no event.
    if (c->anchoredPosition() != before) {
        onValueChanged.invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const
{
    Vector2 cMin, cMax, vMin, vMax;
    if (!bounds(cMin, cMax, vMin, vMax)) {
        return Vector2(0.0f);
    }
    Vector2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float room = (cMax[axis] - cMin[axis]) - (vMax[axis] - vMin[axis]);
        // With a view from 0 to 100 and content from -50 to 250 the room is 200 and the result 50
        // / 200 = 0.25. Zero is left or bottom, one right or top. Content without room reports
        // left and top, where `moveContent` puts it.
        out[axis] = room > 0.0f ? math::clamp01((vMin[axis] - cMin[axis]) / room) : (axis == 1 ? 1.0f : 0.0f);
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vector2 position)
{
    RectTransform* c = content.get();
    Vector2 cMin, cMax, vMin, vMax;
    if (!c || !bounds(cMin, cMax, vMin, vMax)) {
        return;
    }
    Vector2 target = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float room = (cMax[axis] - cMin[axis]) - (vMax[axis] - vMin[axis]);
        if (room > 0.0f) {
            // The inverse of `normalizedPosition`: 0.25 of a room of 200 puts the content's
            // minimum 50 before the view's. An axis without room is left to `moveContent`.
            float wantedMin = vMin[axis] - math::clamp01(position[axis]) * room;
            target[axis] += wantedMin - cMin[axis];
        }
    }
    moveContent(target);
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&)
{
    // Halts a running glide before any drag has begun.
    velocity_ = Vector2(0.0f);
}

void ScrollRect::onBeginDrag(PointerEventData& pointer)
{
    // From the press, so the content is under the finger again as soon as the drag begins.
    RectTransform* v = viewRect();
    std::optional<Vector2> local = v ? v->screenToLocal(pointer.pressPosition) : std::nullopt;
    // On a refused start `dragging_` stays unset, so `onDrag` ignores the events that follow.
    if (pointer.button != 0 || !content || !local) {
        return;
    }
    dragging_ = true;
    pointerStart_ = *local;
    contentStart_ = content->anchoredPosition();
    lastPosition_ = contentStart_;
}

void ScrollRect::onDrag(PointerEventData& pointer)
{
    RectTransform* v = viewRect();
    std::optional<Vector2> local = v ? v->screenToLocal(pointer.position) : std::nullopt;
    if (!dragging_ || !content || !local) {
        return;
    }
    // Counted from the start of the drag rather than from the last event, so clamping adds no
    // drift: a finger 50 units past an edge must come back those 50 before the content follows.
    moveContent(contentStart_ + (*local - pointerStart_));
}

void ScrollRect::onEndDrag(PointerEventData&)
{
    dragging_ = false;
}

void ScrollRect::step(float dt)
{
    RectTransform* c = content.get();
    // The measured speed divides by `dt`, so a step without time is skipped.
    if (!c || dt <= 0.0f) {
        return;
    }
    Vector2 position = c->anchoredPosition();
    if (dragging_) {
        // The speed of the last moments of the drag, for the glide that follows.
        Vector2 measured = (position - lastPosition_) / dt;
        // Blends in the newest speed by `dt` * 10: at 0.02 seconds a fifth of it, so 0 and 500
        // give 100. A finger held still lets the speed fade before release.
        velocity_ = math::lerp(velocity_, measured, dt * 10.0f);
    } else if (inertia && velocity_ != Vector2(0.0f)) {
        // The rate is the share of speed left after one second, whatever the frame length: 0.25
        // leaves half after 0.5 seconds and a quarter after two such steps. The clamp keeps a
        // glide from speeding up.
        velocity_ *= std::pow(math::clamp01(decelerationRate), dt);
        if (glm::length(velocity_) < kStopSpeed) {
            velocity_ = Vector2(0.0f);
        }
        moveContent(position + velocity_ * dt);
    } else {
        velocity_ = Vector2(0.0f);
        moveContent(position); // content that changed size stays over the view
    }
    // Read after the move and its clamping, so the next step measures only what happened since.
    lastPosition_ = c->anchoredPosition();
}

void ScrollRect::onEnable()
{
    UISystem::enlist(UISystem::of().scrollRects, this);
}

void ScrollRect::onDisable()
{
    if (UISystem* ui = UISystem::find()) {
        UISystem::unlist(ui->scrollRects, this);
    }
    // Clears the drag and the glide so that neither resumes when the component is enabled again.
    dragging_ = false;
    velocity_ = Vector2(0.0f);
}

} // namespace engine
