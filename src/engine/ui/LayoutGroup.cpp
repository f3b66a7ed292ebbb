/*
 * Collects an object's layout children, adds up their sizes and places them in a row or a column.
 * The horizontal input pass must come first: it fills rectChildren_, which the later passes reuse,
 * and the input pass of each axis stores the totals that the placing pass of that axis shares out.
 * Rows and columns differ only in the isVertical flag they hand to two shared methods. A changed
 * setting, a changed child list or enabling only marks the rectangle; the placing happens when
 * LayoutRebuilder runs.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

namespace engine {

REGISTER_TYPE(engine::RectOffset);
REGISTER_TYPE(engine::LayoutGroup);
REGISTER_TYPE(engine::HorizontalOrVerticalLayoutGroup);
REGISTER_TYPE(engine::HorizontalLayoutGroup);
REGISTER_TYPE(engine::VerticalLayoutGroup);

void RectOffset::reflect(Type<RectOffset>& type)
{
    type.field("left", &RectOffset::left)
        .field("right", &RectOffset::right)
        .field("top", &RectOffset::top)
        .field("bottom", &RectOffset::bottom);
}

void LayoutGroup::reflect(Type<LayoutGroup>& type)
{
    type.property("padding", &LayoutGroup::padding, &LayoutGroup::setPadding)
        .property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::setChildAlignment);
}

void HorizontalOrVerticalLayoutGroup::reflect(Type<HorizontalOrVerticalLayoutGroup>& type)
{
    type.base<LayoutGroup>()
        .property("spacing", &HorizontalOrVerticalLayoutGroup::spacing,
                  &HorizontalOrVerticalLayoutGroup::setSpacing)
        .property("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth,
                  &HorizontalOrVerticalLayoutGroup::setChildForceExpandWidth)
        .property("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight,
                  &HorizontalOrVerticalLayoutGroup::setChildForceExpandHeight);
}

void HorizontalLayoutGroup::reflect(Type<HorizontalLayoutGroup>& type)
{
    type.base<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::reflect(Type<VerticalLayoutGroup>& type)
{
    type.base<HorizontalOrVerticalLayoutGroup>();
}

// --- LayoutGroup ------------------------------------------------------------------------------------

void LayoutGroup::setPadding(RectOffset padding)
{
    setProperty(padding_, padding);
}

void LayoutGroup::setChildAlignment(TextAnchor anchor)
{
    setProperty(childAlignment_, anchor);
}

// Adds a RectTransform when the object has none, so callers get a valid reference even though the
// method is const.
RectTransform& LayoutGroup::rectTransform() const
{
    RectTransform* rt = RectTransform::of(object());
    if (!rt) {
        rt = object().addComponent<RectTransform>();
    }
    return *rt;
}

// Rebuilds the child list from scratch, in child order, which is also the order of placement.
// Derived classes call this before they measure, or they would add up the children of the previous
// pass.
void LayoutGroup::calculateLayoutInputHorizontal()
{
    rectChildren_.clear();
    Object& o = object();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Object& child = *o.child(i);
        RectTransform* rt = RectTransform::of(child);
        if (!rt || !child.activeInHierarchy()) {
            continue;
        }
        // A child is left out only if it has at least one enabled ignorer and all of its enabled
        // ignorers say so. The first one found sets `ignored`, and a single one answering false
        // brings the child back and ends the search.
        bool ignored = false;
        bool anyIgnorer = false;
        for (std::size_t c = 0; c < child.componentCount(); ++c) {
            Component* comp = child.component(c);
            auto* ignorer = dynamic_cast<ILayoutIgnorer*>(comp);
            if (!ignorer || !comp->enabled()) {
                continue;
            }
            if (!anyIgnorer) {
                anyIgnorer = true;
                ignored = true;
            }
            if (!ignorer->ignoreLayout()) {
                ignored = false;
                break;
            }
        }
        if (!ignored) {
            rectChildren_.push_back(rt);
        }
    }
    // Drops the record of driven children, so one that has left the group is no longer held;
    // setChildAlongAxis() adds the remaining ones again as they are placed.
    tracker_.clear();
}

void LayoutGroup::setLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

// The space left over is split by the alignment's fraction. With a width of 200, padding of 10 on
// both sides and content of 100, the surplus is 80; a fraction of 0.5 gives a start of 10 + 40 =
// 50. Content that is too long makes the surplus negative, so any fraction above 0 moves the start
// back towards or past the edge.
float LayoutGroup::startOffset(int axis, float requiredSpace) const
{
    float required =
        requiredSpace + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    float available = rectTransform().rect().size()[axis];
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) +
           surplus * alignmentOnAxis(childAlignment_, axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float position, float size)
{
    // Only the given axis's position and size are recorded, along with the anchors, so a child is
    // fully driven once both placing passes have run.
    tracker_.add(*this, child,
                 DrivenProperties::Anchors |
                     (axis == 0 ? DrivenProperties::AnchoredPositionX | DrivenProperties::SizeDeltaX
                                : DrivenProperties::AnchoredPositionY | DrivenProperties::SizeDeltaY));
    child.setInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                        position, size);
}

bool LayoutGroup::isRootLayoutGroup() const
{
    Object* parent = object().parent();
    if (!parent) {
        return true;
    }
    for (std::size_t i = 0; i < parent->componentCount(); ++i) {
        if (dynamic_cast<ILayoutGroup*>(parent->component(i))) {
            return false;
        }
    }
    return true;
}

void LayoutGroup::setDirty()
{
    if (isActiveAndEnabled()) {
        LayoutRebuilder::markLayoutForRebuild(rectTransform());
    }
}

// A group directly under another group's object does not mark itself here, as its size is normally
// set by that parent's own layout run.
void LayoutGroup::onRectTransformDimensionsChange()
{
    if (isRootLayoutGroup()) {
        setDirty();
    }
}

void LayoutGroup::onEnable()
{
    setDirty();
}

// Uses RectTransform::of() rather than rectTransform(), which would add a component to an object
// while its group is being disabled.
void LayoutGroup::onDisable()
{
    tracker_.clear();
    if (RectTransform* rt = RectTransform::of(object())) {
        LayoutRebuilder::markLayoutForRebuild(*rt);
    }
}

void LayoutGroup::onTransformChildrenChanged()
{
    setDirty();
}

// --- HorizontalOrVerticalLayoutGroup ------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::calcAlongAxis(int axis, bool isVertical)
{
    // Totals start at the padding, so a group without children still asks for its padding.
    float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the line of children: vertical for a row (false != true),
    // horizontal for a column (true != false).
    bool crossAxis = isVertical != (axis == 1);
    bool forceExpand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
    for (RectTransform* child : rectChildren()) {
        float min = LayoutUtility::minSize(*child, axis);
        float preferred = LayoutUtility::preferredSize(*child, axis);
        float flexible = LayoutUtility::flexibleSize(*child, axis);
        if (forceExpand) {
            flexible = std::max(flexible, 1.0f);
        }
        // Across the line the largest child decides; along it the sizes add up. With padding 20,
        // spacing 10 and minimums 30 and 50, the cross total is 70, while the main total is 20 +
        // 40 + 60 - 10 = 100.
        if (crossAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after every child, and the last one has no neighbour to be kept
    // from. The empty check stops a group without children from falling below its padding.
    if (!crossAxis && !rectChildren().empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps the preferred total at or above the minimum, so the range divided in
    // setChildrenAlongAxis() is never negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    setLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals that calcAlongAxis() stored for the same axis, but reads each child's own sizes
// afresh.
void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis, bool isVertical)
{
    float size = rectTransform().rect().size()[axis];
    bool crossAxis = isVertical != (axis == 1);
    bool forceExpand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
    float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    // Placing a child can reach scripts; work on a copy of the list.
    std::vector<RectTransform*> children = rectChildren();
    if (crossAxis) {
        float inner = size - padding;
        for (RectTransform* child : children) {
            float min = LayoutUtility::minSize(*child, axis);
            float preferred = LayoutUtility::preferredSize(*child, axis);
            float flexible = LayoutUtility::flexibleSize(*child, axis);
            if (forceExpand) {
                flexible = std::max(flexible, 1.0f);
            }
            // With a size of 200 and padding 20, the inner length is 180. A child with minimum 50
            // and preferred 100 gets 100, or the full 180 if it is flexible. A minimum above 180
            // wins and the child overflows.
            float required = math::clamp(inner, min, flexible > 0.0f ? size : preferred);
            setChildAlongAxis(*child, axis, startOffset(axis, required), required);
        }
        return;
    }
    float position = static_cast<float>(axis == 0 ? this->padding().left : this->padding().top);
    // Alignment matters along the line only when no child takes the surplus. The padding is
    // subtracted because startOffset() adds it again.
    if (totalFlexibleSize(axis) == 0.0f && totalPreferredSize(axis) < size) {
        position = startOffset(axis, totalPreferredSize(axis) - padding);
    }
    // How far all children grow from minimum to preferred: totals of 100 and 200 in a size of 150
    // give 0.5. Below the minimum total it stays 0, so children keep their minimums and run over
    // the edge. The test avoids dividing by zero when both totals are equal.
    float minToPreferred = 0.0f;
    if (totalMinSize(axis) != totalPreferredSize(axis)) {
        minToPreferred =
            math::clamp01((size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)));
    }
    // Surplus beyond the preferred total per unit of flexible size: 60 left over and a flexible
    // total of 3 give 20, so a child with 2 gains 40.
    float perFlexible = 0.0f;
    if (size > totalPreferredSize(axis) && totalFlexibleSize(axis) > 0.0f) {
        perFlexible = (size - totalPreferredSize(axis)) / totalFlexibleSize(axis);
    }
    for (RectTransform* child : children) {
        float min = LayoutUtility::minSize(*child, axis);
        float preferred = LayoutUtility::preferredSize(*child, axis);
        float flexible = LayoutUtility::flexibleSize(*child, axis);
        // Must match the same step in calcAlongAxis(), or the shares handed out would not add up
        // to the surplus.
        if (forceExpand) {
            flexible = std::max(flexible, 1.0f);
        }
        float childSize = math::lerpUnclamped(min, preferred, minToPreferred) + flexible * perFlexible;
        setChildAlongAxis(*child, axis, position, childSize);
        position += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::calculateLayoutInputHorizontal()
{
    LayoutGroup::calculateLayoutInputHorizontal();
    calcAlongAxis(0, false);
}

void HorizontalLayoutGroup::calculateLayoutInputVertical()
{
    calcAlongAxis(1, false);
}

void HorizontalLayoutGroup::setLayoutHorizontal()
{
    setChildrenAlongAxis(0, false);
}

void HorizontalLayoutGroup::setLayoutVertical()
{
    setChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::calculateLayoutInputHorizontal()
{
    LayoutGroup::calculateLayoutInputHorizontal();
    calcAlongAxis(0, true);
}

void VerticalLayoutGroup::calculateLayoutInputVertical()
{
    calcAlongAxis(1, true);
}

void VerticalLayoutGroup::setLayoutHorizontal()
{
    setChildrenAlongAxis(0, true);
}

void VerticalLayoutGroup::setLayoutVertical()
{
    setChildrenAlongAxis(1, true);
}

} // namespace engine
