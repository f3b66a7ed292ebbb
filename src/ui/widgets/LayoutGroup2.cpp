/*
 * Lays out the children of a UI object in a row or a column, and sizes an object to what its own
 * layout reports. The calculate calls come first: they collect the children that take part and
 * total their sizes along the main axis. The set calls then read that list and those totals, so
 * they depend on the calculate calls having run. Cross-axis places are applied directly, while
 * main-axis places are queued in `rects` and played out by a routine. The property setters move
 * nothing themselves; they mark the rectangle for a rebuild.
 */
#include "ui/widgets/LayoutGroup2.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "foundation/easing/TimeEquation.h"
#include "ui/widgets/ILayoutSlide.h"

#include <algorithm>

REGISTER_TYPE(Quel::UI::LayoutGroup);
REGISTER_TYPE(Quel::UI::HorizontalOrVerticalLayoutGroup);
REGISTER_TYPE(Quel::UI::HorizontalLayoutGroup2);
REGISTER_TYPE(Quel::UI::VerticalLayoutGroup2);
REGISTER_TYPE(Quel::UI::ContentSizeFitter2);
REGISTER_ENUM(Quel::UI::ContentSizeFitter2::FitMode, {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2});
REGISTER_ENUM(Quel::UI::ContentSizeFitter2::HorizontalEdge, {"Left", 0}, {"Right", 1});
// The numbers go on from HorizontalEdge, so Top is 2, not 0. They repeat the enum values in the
// header and must change together with them.
REGISTER_ENUM(Quel::UI::ContentSizeFitter2::VerticalEdge, {"Top", 2}, {"Bottom", 3});

namespace Quel::UI {

using engine::RectTransform;

void LayoutGroup::reflect(engine::Type<LayoutGroup>& type)
{
    // The two properties go through setters that ask for a rebuild on a change. The fade settings
    // are plain fields: a new value asks for nothing and counts from the next slide.
    type.property("padding", &LayoutGroup::padding, &LayoutGroup::setPadding)
        .property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::setChildAlignment)
        .field("fadeEnable", &LayoutGroup::fadeEnable)
        .field("fadeTime", &LayoutGroup::fadeTime)
        .field("fadeEquation", &LayoutGroup::fadeEquation)
        .method("SetDirty", &LayoutGroup::SetDirty);
}

RectTransform* LayoutGroup::rectTransform() const
{
    if (!m_Rect) {
        m_Rect = RectTransform::of(object());
    }
    return m_Rect.get();
}

// Rebuilds the child list from the direct children, in sibling order, which is also the order of
// placement. Inactive children and those without a RectTransform are left out.
void LayoutGroup::calculateLayoutInputHorizontal()
{
    m_RectChildren.clear();
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::Object& child = *object().child(i);
        RectTransform* rt = RectTransform::of(child);
        if (!rt || !child.activeInHierarchy()) {
            continue;
        }
        // Taken unless every layout ignorer on it asks to be ignored.
        bool anyIgnorer = false;
        bool taken = false;
        for (std::size_t c = 0; c < child.componentCount(); ++c) {
            engine::Component* comp = child.component(c);
            auto* ignorer = dynamic_cast<engine::ILayoutIgnorer*>(comp);
            // A disabled ignorer has no say, so a child whose ignorers are all disabled takes
            // part.
            if (!ignorer || !comp->enabled()) {
                continue;
            }
            anyIgnorer = true;
            if (!ignorer->ignoreLayout()) {
                taken = true;
                break;
            }
        }
        if (!anyIgnorer || taken) {
            m_RectChildren.push_back(rt);
        }
    }
    // The set calls register the children again, so one that has left the layout does not stay
    // marked as driven.
    m_Tracker.clear();
}

// Looks only at the direct parent, and counts a layout group there even when that component is
// disabled.
bool LayoutGroup::isRootLayoutGroup() const
{
    engine::Object* parent = object().parent();
    if (!parent) {
        return true;
    }
    for (std::size_t i = 0; i < parent->componentCount(); ++i) {
        if (dynamic_cast<engine::ILayoutGroup*>(parent->component(i))) {
            return false;
        }
    }
    return true;
}

void LayoutGroup::SetDirty()
{
    if (isActiveAndEnabled()) {
        if (RectTransform* rt = rectTransform()) {
            engine::LayoutRebuilder::markLayoutForRebuild(*rt);
        }
    }
}

// Under a parent with a layout group a resize asks for nothing here, since placing a child resizes
// it and would otherwise mark the layout again from within its own pass.
void LayoutGroup::onRectTransformDimensionsChange()
{
    if (isRootLayoutGroup()) {
        SetDirty();
    }
}

// Marks the rectangle directly, without the check in SetDirty for an active and enabled component.
void LayoutGroup::onDisable()
{
    m_Tracker.clear();
    if (RectTransform* rt = rectTransform()) {
        engine::LayoutRebuilder::markLayoutForRebuild(*rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    m_TotalMinSize[axis] = totalMin;
    m_TotalPreferredSize[axis] = totalPreferred;
    m_TotalFlexibleSize[axis] = totalFlexible;
}

// Inset at which content starts, from the left or top edge. With size 300, content 200, padding 10
// on both sides and centre alignment (0.5), it is (300 - 220) * 0.5 + 10 = 50. Content that is too
// large makes the first term zero or negative.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const RectTransform* rt = rectTransform();
    const float size = rt ? rt->rect().size()[axis] : 0.0f;
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    return (size - required) * engine::alignmentOnAxis(m_ChildAlignment, axis) +
           static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top);
}

// The parameter hides the member of the same name and says only whether this call may slide. The
// member is read in fadeE, which places queued moves at once when it is off.
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float inset, float size, bool fadeEnable)
{
    if (!rect) {
        return;
    }
    m_Tracker.add(*this, *rect,
                  engine::DrivenProperties::Anchors |
                      (axis == 0 ? engine::DrivenProperties::AnchoredPositionX | engine::DrivenProperties::SizeDeltaX
                                 : engine::DrivenProperties::AnchoredPositionY | engine::DrivenProperties::SizeDeltaY));
    const RectTransform::Edge edge = axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;
    bool slide = fadeEnable && engine::Application::isPlaying() && fadeTime > 0.0f;
    if (slide) {
        for (std::size_t c = 0; c < rect->object().componentCount(); ++c) {
            // One refusing component is enough to place the child at once.
            if (auto* gate = dynamic_cast<ILayoutSlide*>(rect->object().component(c)); gate && !gate->slideEnabled()) {
                slide = false;
            }
        }
    }
    if (!slide) {
        rect->setInsetAndSizeFromParentEdge(edge, inset, size);
        return;
    }
    const engine::Vector2 at = rect->anchoredPosition();
    const engine::Vector2 own = rect->rect().size();
    const engine::Vector2 pivot = rect->pivot();
    // The present inset, measured from the anchor, so it holds for anchors on the left or top
    // edge. Anchored y grows upwards and the inset downwards, hence the minus: y -70, height 40
    // and pivot 0.5 give 70 - 20 = 50.
    const float current = axis == 0 ? at.x - own.x * pivot.x : -at.y - own.y * (1.0f - pivot.y);
    rects.push_back(RectTDate{rect, current, edge, inset, size});
}

// Stops every routine of this component, not just the slide. Both steps belong together: fadeE
// reads `rects` on each step, so an old routine left running would drive the moves of the next
// pass.
void LayoutGroup::stopSlide()
{
    stopAllRoutines();
    rects.clear();
}

engine::Routine LayoutGroup::fadeE()
{
    if (!fadeEnable) {
        for (const RectTDate& r : rects) {
            // The reference is tested at each use because a child can go away between queueing and
            // placing.
            if (r.rect) {
                r.rect->setInsetAndSizeFromParentEdge(r.edge, r.insetR, r.size);
            }
        }
        rects.clear();
        co_return;
    }
    for (float v : TimeEquation(fadeEquation).playRealtime(fadeTime)) {
        for (const RectTDate& r : rects) {
            if (r.rect) {
                // Blends from the old inset to the target: from 20 to 120, v = 0.5 gives 70. The
                // size is already the target one on the first step.
                r.rect->setInsetAndSizeFromParentEdge(r.edge, r.insetL + (r.insetR - r.insetL) * v, r.size);
            }
        }
        co_await engine::nextFrame();
    }
    rects.clear();
}

// --- HorizontalOrVerticalLayoutGroup ---

void HorizontalOrVerticalLayoutGroup::reflect(engine::Type<HorizontalOrVerticalLayoutGroup>& type)
{
    type.base<LayoutGroup>()
        .property("spacing", &HorizontalOrVerticalLayoutGroup::spacing, &HorizontalOrVerticalLayoutGroup::setSpacing)
        .property("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth,
                  &HorizontalOrVerticalLayoutGroup::setChildForceExpandWidth)
        .property("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight,
                  &HorizontalOrVerticalLayoutGroup::setChildForceExpandHeight);
}

namespace {

struct ChildSizes {
    float min;
    float preferred;
    float flexible;
};

ChildSizes sizesOf(const RectTransform& child, int axis, bool forceExpand)
{
    ChildSizes s{engine::LayoutUtility::minSize(child, axis), engine::LayoutUtility::preferredSize(child, axis),
                 engine::LayoutUtility::flexibleSize(child, axis)};
    if (forceExpand) {
        // A weight of at least 1 gives a child with no flexible size of its own a share of the
        // spare room.
        s.flexible = std::max(s.flexible, 1.0f);
    }
    return s;
}

} // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float p = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    // True when the axis runs across the children: y for a row, x for a column.
    const bool crossAxis = isVertical != (axis == 1);
    float totalMin = p;
    float totalPreferred = p;
    float totalFlexible = 0.0f;
    for (RectTransform* child : m_RectChildren) {
        const ChildSizes s = sizesOf(*child, axis, forceExpand);
        if (crossAxis) {
            // Across the children the largest one decides; along them, below, sizes and gaps add
            // up.
            totalMin = std::max(s.min + p, totalMin);
            totalPreferred = std::max(s.preferred + p, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + m_Spacing;
            totalPreferred += s.preferred + m_Spacing;
            totalFlexible += s.flexible;
        }
    }
    if (!crossAxis && !m_RectChildren.empty()) {
        // The loop added a gap after every child, one too many. Three children of 50 with spacing
        // 10 and padding 20 give 20 + 180 - 10 = 190.
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // Keeps preferred at or above minimum, so the divisor for `t` in SetChildrenAlongAxis is not
    // negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    const RectTransform* own = rectTransform();
    const float S = own ? own->rect().size()[axis] : 0.0f;
    const float p = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const bool crossAxis = isVertical != (axis == 1);
    // Placing a child can reach scripts: work on a copy of the list.
    const std::vector<RectTransform*> children = m_RectChildren;
    if (crossAxis) {
        for (RectTransform* child : children) {
            const ChildSizes s = sizesOf(*child, axis, forceExpand);
            const float size = std::clamp(S - p, s.min, s.flexible > 0.0f ? S : s.preferred);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, size), size, false);
        }
        // Leaves before stopSlide: a row's vertical pass must not end the slide its horizontal
        // pass has just started.
        return;
    }
    // Must come before the loop below fills `rects`. The children stay where the old slide left
    // them, and the new moves start there.
    stopSlide();
    float pos = static_cast<float>(axis == 0 ? m_Padding.left : m_Padding.top);
    if (GetTotalFlexibleSize(axis) == 0.0f && GetTotalPreferredSize(axis) < S) {
        // With nothing to stretch, the whole block is aligned. The total includes padding, which
        // GetStartOffset adds itself, so it is taken off here.
        pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - p);
    }
    float t = 0.0f;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        // How far the room reaches from minimum to preferred. For totals 100 and 300 and a size of
        // 200, t is 0.5, and a child with 20 and 60 gets 40.
        t = std::clamp((S - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.0f, 1.0f);
    }
    float m = 0.0f;
    if (S > GetTotalPreferredSize(axis) && GetTotalFlexibleSize(axis) > 0.0f) {
        // Spare room per unit of flexible size: 500 for a preferred total of 300 and a flexible
        // total of 2 gives 100 per unit.
        m = (S - GetTotalPreferredSize(axis)) / GetTotalFlexibleSize(axis);
    }
    for (RectTransform* child : children) {
        const ChildSizes s = sizesOf(*child, axis, forceExpand);
        const float size = s.min + (s.preferred - s.min) * t + s.flexible * m;
        SetChildAlongAxis(child, axis, pos, size, true);
        // Advances by the target size, so the targets do not depend on how far a slide has got.
        pos += size + m_Spacing;
    }
    if (hasQueuedMoves()) {
        startRoutine(fadeE());
    }
}

void HorizontalLayoutGroup2::reflect(engine::Type<HorizontalLayoutGroup2>& type)
{
    type.base<HorizontalOrVerticalLayoutGroup>();
}

void HorizontalLayoutGroup2::calculateLayoutInputHorizontal()
{
    // Has to run first, since CalcAlongAxis sums over the list it collects.
    LayoutGroup::calculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup2::reflect(engine::Type<VerticalLayoutGroup2>& type)
{
    type.base<HorizontalOrVerticalLayoutGroup>();
}

// --- ContentSizeFitter2 ---

void ContentSizeFitter2::reflect(engine::Type<ContentSizeFitter2>& type)
{
    type.property("horizontalFit", &ContentSizeFitter2::horizontalFit, &ContentSizeFitter2::setHorizontalFit)
        .property("verticalFit", &ContentSizeFitter2::verticalFit, &ContentSizeFitter2::setVerticalFit)
        .property("horizontalEdge", &ContentSizeFitter2::horizontalEdge, &ContentSizeFitter2::setHorizontalEdge)
        .property("verticalEdge", &ContentSizeFitter2::verticalEdge, &ContentSizeFitter2::setVerticalEdge)
        .method("SetDirty", &ContentSizeFitter2::SetDirty);
}

RectTransform* ContentSizeFitter2::rectTransform() const
{
    return RectTransform::of(object());
}

void ContentSizeFitter2::setLayoutHorizontal()
{
    // Cleared only in the horizontal pass; the vertical one adds to the same tracker and so has to
    // follow it.
    m_Tracker.clear();
    HandleSelfFittingAlongAxis(0);
}

// An unconstrained axis keeps its size and is not marked as driven. Only the size is driven here,
// not position or anchors.
void ContentSizeFitter2::HandleSelfFittingAlongAxis(int axis)
{
    const FitMode fit = axis == 0 ? _horizontalFit : _verticalFit;
    RectTransform* rt = rectTransform();
    if (fit == FitMode::Unconstrained || !rt) {
        return;
    }
    m_Tracker.add(*this, *rt, axis == 0 ? engine::DrivenProperties::SizeDeltaX : engine::DrivenProperties::SizeDeltaY);
    const float size = fit == FitMode::MinSize ? engine::LayoutUtility::minSize(*rt, axis)
                                               : engine::LayoutUtility::preferredSize(*rt, axis);
    rt->setSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter2::SetDirty()
{
    if (isActiveAndEnabled()) {
        if (RectTransform* rt = rectTransform()) {
            engine::LayoutRebuilder::markLayoutForRebuild(*rt);
        }
    }
}

void ContentSizeFitter2::onDisable()
{
    m_Tracker.clear();
    if (RectTransform* rt = rectTransform()) {
        engine::LayoutRebuilder::markLayoutForRebuild(*rt);
    }
}

} // namespace Quel::UI
