#pragma once

#include "engine/core/Script.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "foundation/easing/Equations.h"

#include <vector>

namespace Quel::UI {

/// A row or column layout that does the toolkit's usual arithmetic (padding, spacing, alignment,
/// minimum, preferred and flexible sizes, forced expansion) but, while the game runs, slides the
/// children to their new places along the main axis as one eased move (unscaled time) instead of
/// jumping. A new pass stops a running slide and starts one from wherever the children are. Sizes
/// change at once; only positions slide. Children that refuse a slide (`ILayoutSlide`) are placed
/// at once.
class LayoutGroup : public engine::Script,
                    public engine::ILayoutElement,
                    public engine::ILayoutGroup,
                    public engine::IRectTransformDimensionsListener {
public:
    /// One queued main-axis move.
    struct RectTDate {
        Ref<engine::RectTransform> rect;
        float insetL = 0.0f; ///< Inset from `edge` when the pass ran.
        engine::RectTransform::Edge edge = engine::RectTransform::Edge::Left;
        float insetR = 0.0f; ///< Target inset.
        float size = 0.0f;   ///< Target size on the axis.
    };

    bool fadeEnable = true;
    float fadeTime = 0.5f; ///< Seconds of unscaled time a slide takes.
    Equations::Enum fadeEquation = Equations::Enum::outCubic;

    engine::RectOffset padding() const { return m_Padding; }
    void setPadding(engine::RectOffset v) { SetProperty(m_Padding, v); }
    engine::TextAnchor childAlignment() const { return m_ChildAlignment; }
    void setChildAlignment(engine::TextAnchor v) { SetProperty(m_ChildAlignment, v); }
    engine::RectTransform* rectTransform() const;
    const std::vector<engine::RectTransform*>& rectChildren() const { return m_RectChildren; }
    const std::vector<RectTDate>& queuedMoves() const { return rects; }
    const engine::DrivenRectTransformTracker& tracker() const { return m_Tracker; }

    /// Collects the children taking part; the subclasses add their axis.
    void calculateLayoutInputHorizontal() override;
    float minWidth() const override { return m_TotalMinSize.x; }
    float preferredWidth() const override { return m_TotalPreferredSize.x; }
    float flexibleWidth() const override { return m_TotalFlexibleSize.x; }
    float minHeight() const override { return m_TotalMinSize.y; }
    float preferredHeight() const override { return m_TotalPreferredSize.y; }
    float flexibleHeight() const override { return m_TotalFlexibleSize.y; }
    int layoutPriority() const override { return 0; }
    bool isRootLayoutGroup() const;

    void SetDirty();
    float GetTotalMinSize(int axis) const { return m_TotalMinSize[axis]; }
    float GetTotalPreferredSize(int axis) const { return m_TotalPreferredSize[axis]; }
    float GetTotalFlexibleSize(int axis) const { return m_TotalFlexibleSize[axis]; }

    void onRectTransformDimensionsChange() override;

    static void reflect(engine::Type<LayoutGroup>& type);

protected:
    void onEnable() override { SetDirty(); }
    void onDisable() override;
    void onTransformChildrenChanged() override { SetDirty(); }

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// Places at once, or queues a move for the slide when `fadeEnable` (main axis only) allows.
    void SetChildAlongAxis(engine::RectTransform* rect, int axis, float inset, float size, bool fadeEnable);
    engine::Routine fadeE();
    /// Stops a running slide and forgets its moves.
    void stopSlide();
    bool hasQueuedMoves() const { return !rects.empty(); }

    template <class T>
    void SetProperty(T& currentValue, T newValue)
    {
        if (!(currentValue == newValue)) {
            currentValue = newValue;
            SetDirty();
        }
    }

    mutable Ref<engine::RectTransform> m_Rect; ///< Looked up on first use.
    engine::RectOffset m_Padding;
    engine::TextAnchor m_ChildAlignment = engine::TextAnchor::UpperLeft;
    engine::DrivenRectTransformTracker m_Tracker;
    engine::Vector2 m_TotalMinSize{0.0f};
    engine::Vector2 m_TotalPreferredSize{0.0f};
    engine::Vector2 m_TotalFlexibleSize{0.0f};
    std::vector<engine::RectTransform*> m_RectChildren;
    std::vector<RectTDate> rects;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_Spacing; }
    void setSpacing(float v) { SetProperty(m_Spacing, v); }
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void setChildForceExpandWidth(bool v) { SetProperty(m_ChildForceExpandWidth, v); }
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void setChildForceExpandHeight(bool v) { SetProperty(m_ChildForceExpandHeight, v); }

    static void reflect(engine::Type<HorizontalOrVerticalLayoutGroup>& type);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float m_Spacing = 0.0f;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
};

/// A row: computes only its widths (its heights read 0), slides along x.
class HorizontalLayoutGroup2 final : public HorizontalOrVerticalLayoutGroup {
public:
    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override {}
    void setLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void setLayoutVertical() override { SetChildrenAlongAxis(1, false); }

    static void reflect(engine::Type<HorizontalLayoutGroup2>& type);
};

/// A column: computes only its heights (its widths read 0), slides along y.
class VerticalLayoutGroup2 final : public HorizontalOrVerticalLayoutGroup {
public:
    void calculateLayoutInputHorizontal() override { LayoutGroup::calculateLayoutInputHorizontal(); }
    void calculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void setLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void setLayoutVertical() override { SetChildrenAlongAxis(1, true); }

    static void reflect(engine::Type<VerticalLayoutGroup2>& type);
};

/// Sizes its own rectangle to the minimum or preferred size its layout reports, per axis. The edge
/// settings are kept and ask for a rebuild when changed; fitting does not use them.
class ContentSizeFitter2 final : public engine::Script,
                                 public engine::ILayoutSelfController,
                                 public engine::IRectTransformDimensionsListener {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    enum class HorizontalEdge { Left = 0, Right = 1 };
    enum class VerticalEdge { Top = 2, Bottom = 3 };

    FitMode horizontalFit() const { return _horizontalFit; }
    void setHorizontalFit(FitMode v) { set(_horizontalFit, v); }
    FitMode verticalFit() const { return _verticalFit; }
    void setVerticalFit(FitMode v) { set(_verticalFit, v); }
    HorizontalEdge horizontalEdge() const { return _horizontalEdge; }
    void setHorizontalEdge(HorizontalEdge v) { set(_horizontalEdge, v); }
    VerticalEdge verticalEdge() const { return _verticalEdge; }
    void setVerticalEdge(VerticalEdge v) { set(_verticalEdge, v); }
    engine::RectTransform* rectTransform() const;

    void setLayoutHorizontal() override;
    void setLayoutVertical() override { HandleSelfFittingAlongAxis(1); }
    void HandleSelfFittingAlongAxis(int axis);
    void SetDirty();

    void onRectTransformDimensionsChange() override { SetDirty(); }

    static void reflect(engine::Type<ContentSizeFitter2>& type);

protected:
    void onEnable() override { SetDirty(); }
    void onDisable() override;

private:
    template <class T>
    void set(T& field, T v)
    {
        if (field != v) {
            field = v;
            SetDirty();
        }
    }

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
    HorizontalEdge _horizontalEdge = HorizontalEdge::Left;
    VerticalEdge _verticalEdge = VerticalEdge::Top;
    engine::DrivenRectTransformTracker m_Tracker;
};

} // namespace Quel::UI
