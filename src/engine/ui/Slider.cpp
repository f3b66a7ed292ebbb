/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Pointer input becomes a 0..1 position along the track in `followPointer`, then a
 * value in `setNormalizedValue`, and ends in `set`, where values are clamped, stored, drawn and
 * announced. Direction enters through `axis()` and `reversed()`, which drawing and pointer input
 * share, so the handle stays under the pointer in all four directions.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventFields.h"

#include <cmath>

namespace engine {

REGISTER_TYPE(engine::Slider);
REGISTER_ENUM(engine::Slider::Direction, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
              {"TopToBottom", 3});

void Slider::reflect(Type<Slider>& type)
{
    type.base<Selectable>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .property("direction", &Slider::direction, &Slider::setDirection)
        .property("minValue", &Slider::minValue, &Slider::setMinValue)
        .property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
        .property("value", &Slider::value, &Slider::setValueWithoutNotify)
        .property("normalizedValue", &Slider::normalizedValue, &Slider::setNormalizedValue)
        .method("setValue", &Slider::setValue)
        .method("setValueWithoutNotify", &Slider::setValueWithoutNotify);
}

void Slider::setDirection(Direction d)
{
    direction_ = d;
    updateVisuals();
}

void Slider::setMinValue(float v)
{
    minValue_ = v;
    set(value_, true);
    // `set` returns early when the value survives the new range, yet its place in the range has
    // moved: 5 in 0..10 is drawn at 0.5, and after the minimum becomes 4 it belongs at about 0.17.
    updateVisuals();
}

void Slider::setMaxValue(float v)
{
    maxValue_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool on)
{
    wholeNumbers_ = on;
    set(value_, true);
    updateVisuals();
}

float Slider::clampValue(float v) const
{
    // The ends are sorted for the clamp, so a minimum above the maximum is accepted.
    // `normalizedValue` uses them unsorted: with 10 to 0, the value 10 is position 0.
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    v = math::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify)
{
    v = clampValue(v);
    // An unchanged value is neither redrawn nor announced, so a listener that writes the same
    // value back does not set off another round.
    if (v == value_) {
        return;
    }
    // Stored before the event goes out, so listeners that read `value()` see the new number.
    value_ = v;
    updateVisuals();
    if (notify) {
        onValueChanged.invoke(value_);
    }
}

float Slider::normalizedValue() const
{
    // Equal ends would mean a division by zero; the slider then counts as being at its start.
    return minValue_ == maxValue_ ? 0.0f : math::inverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float t)
{
    // Goes through `setValue`, so it announces and snaps: 0.34 on a whole-number slider from 0 to
    // 10 gives 3.4, stored as 3.
    setValue(math::lerp(minValue_, maxValue_, t));
}

void Slider::updateVisuals()
{
    float t = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min(0.0f), max(1.0f);
        Image* image = fill->object().getComponent<Image>();
        // A filled image keeps its full rectangle and reveals part of itself instead. Otherwise
        // one anchor moves: at 0.25 the fill covers 0..0.25 along the axis, or 0.75..1 when
        // reversed.
        if (image && image->type() == Image::Type::Filled) {
            image->setFillAmount(t);
        } else if (reversed()) {
            min[a] = 1.0f - t;
        } else {
            max[a] = t;
        }
        fill->setAnchorMin(min);
        fill->setAnchorMax(max);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 min(0.0f), max(1.0f);
        // Both anchors meet at one point along the axis, while across it they span the parent.
        min[a] = max[a] = reversed() ? 1.0f - t : t;
        handle->setAnchorMin(min);
        handle->setAnchorMax(max);
    }
}

void Slider::followPointer(const PointerEventData& pointer)
{
    // The handle's parent comes first because the handle's anchors are fractions of that
    // rectangle; the fill's parent serves a slider without a handle.
    RectTransform* area = handleRect && handleRect->parentRect() ? handleRect->parentRect()
                          : fillRect && fillRect->parentRect()   ? fillRect->parentRect()
                                                                 : nullptr;
    if (!area) {
        return;
    }
    std::optional<Vector2> local = area->screenToLocal(pointer.position);
    Rect r = area->rect();
    if (!local || r.size()[axis()] <= 0.0f) {
        return;
    }
    // Measures from the area's minimum corner. With an area 200 wide starting at -100, a pointer
    // at 60 and a grab offset of 10 give 150, so 0.75, or 0.25 when reversed.
    Vector2 p = *local - grabOffset_ - r.min();
    float t = math::clamp01(p[axis()] / r.size()[axis()]);
    setNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::onPointerDown(PointerEventData& pointer)
{
    if (pointer.button != 0 || !isActiveAndEnabled() || !isInteractable()) {
        return;
    }
    Selectable::onPointerDown(pointer);
    // Drops the offset of an earlier grab, which would otherwise shift a press on the track.
    grabOffset_ = Vector2(0.0f);
    // Grabbing the handle keeps where on it the finger is; pressing the track jumps there.
    if (RectTransform* handle = handleRect.get(); handle && handle->containsScreenPoint(pointer.position)) {
        if (auto local = handle->screenToLocal(pointer.position)) {
            grabOffset_ = *local - handle->rect().center();
        }
        // Leaves before `followPointer`, so merely touching the handle does not change the value.
        return;
    }
    followPointer(pointer);
}

void Slider::onDrag(PointerEventData& pointer)
{
    // Tested again on each drag event, so a slider turned off in mid-drag stops following.
    if (pointer.button == 0 && isActiveAndEnabled() && isInteractable()) {
        followPointer(pointer);
    }
}

void Slider::onInitializePotentialDrag(PointerEventData& pointer)
{
    // Lets the drag start without first travelling the threshold distance, so small adjustments
    // register.
    pointer.useDragThreshold = false;
}

void Slider::onEnable()
{
    Selectable::onEnable();
    set(value_, false);
    // `set` above skips drawing when the value needs no clamping, so the rectangles are placed
    // here regardless.
    updateVisuals();
}

} // namespace engine
