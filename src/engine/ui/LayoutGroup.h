#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

/// Space kept free inside a rectangle's edges, canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;

    static void reflect(Type<RectOffset>& type);
};

/// Places its object's active children that do not ignore layout, and offers their combined sizes
/// to its own parent. Each child is anchored to the left and top edges and given an inset and a size.
class LayoutGroup : public Component,
                    public ILayoutElement,
                    public ILayoutGroup,
                    public IRectTransformDimensionsListener {
public:
    RectOffset padding() const { return padding_; }
    void setPadding(RectOffset padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor anchor);

    /// The children taking part, from the last horizontal input pass.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    RectTransform& rectTransform() const;
    const DrivenRectTransformTracker& tracker() const { return tracker_; }

    void calculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_.x; }
    float preferredWidth() const override { return totalPreferred_.x; }
    float flexibleWidth() const override { return totalFlexible_.x; }
    float minHeight() const override { return totalMin_.y; }
    float preferredHeight() const override { return totalPreferred_.y; }
    float flexibleHeight() const override { return totalFlexible_.y; }
    int layoutPriority() const override { return 0; }

    void onRectTransformDimensionsChange() override;

    static void reflect(Type<LayoutGroup>& type);

protected:
    void onEnable() override;
    void onDisable() override;
    void onTransformChildrenChanged() override;

    void setDirty();
    bool isRootLayoutGroup() const;
    /// Where content `requiredSpace` long (padding not included) starts along the axis.
    float startOffset(int axis, float requiredSpace) const;
    void setLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    void setChildAlongAxis(RectTransform& child, int axis, float position, float size);
    float totalMinSize(int axis) const { return totalMin_[axis]; }
    float totalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float totalFlexibleSize(int axis) const { return totalFlexible_[axis]; }

    template <class T>
    void setProperty(T& field, T value)
    {
        if (!(field == value)) {
            field = value;
            setDirty();
        }
    }

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    DrivenRectTransformTracker tracker_;
    Vector2 totalMin_{0.0f};
    Vector2 totalPreferred_{0.0f};
    Vector2 totalFlexible_{0.0f};
};

/// A row or a column: children one after another with `spacing` between them; on the cross axis
/// each is sized between its minimum and the group's inner size and aligned by `childAlignment`.
/// With force-expand on an axis every child has a flexible size of at least 1 there.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void setSpacing(float v) { setProperty(spacing_, v); }
    bool childForceExpandWidth() const { return forceExpandWidth_; }
    void setChildForceExpandWidth(bool on) { setProperty(forceExpandWidth_, on); }
    bool childForceExpandHeight() const { return forceExpandHeight_; }
    void setChildForceExpandHeight(bool on) { setProperty(forceExpandHeight_, on); }

    static void reflect(Type<HorizontalOrVerticalLayoutGroup>& type);

protected:
    void calcAlongAxis(int axis, bool isVertical);
    void setChildrenAlongAxis(int axis, bool isVertical);

private:
    float spacing_ = 0.0f;
    bool forceExpandWidth_ = true;
    bool forceExpandHeight_ = true;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;

    static void reflect(Type<HorizontalLayoutGroup>& type);
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;

    static void reflect(Type<VerticalLayoutGroup>& type);
};

} // namespace engine
