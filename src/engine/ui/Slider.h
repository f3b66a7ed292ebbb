#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

/// A value between a minimum and a maximum, set by pressing or dragging along it. The fill
/// rectangle is stretched from the start to the value, the handle rectangle's anchors are put at it.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    Direction direction() const { return direction_; }
    void setDirection(Direction d);
    float minValue() const { return minValue_; }
    void setMinValue(float v);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    /// Scene data and the runner's `set` write it without announcing it; `setValue` announces.
    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    /// The value as 0..1 between the minimum and the maximum.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerDown(PointerEventData& pointer) override;
    void onDrag(PointerEventData& pointer) override;
    void onInitializePotentialDrag(PointerEventData& pointer) override;

    static void reflect(Type<Slider>& type);

protected:
    void onEnable() override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void updateVisuals();
    void followPointer(const PointerEventData& pointer);
    int axis() const
    {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const
    {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Vector2 grabOffset_{0.0f};
};

} // namespace engine
