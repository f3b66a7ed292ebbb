/*
 * Fits a rectangle to the minimum or preferred size that LayoutUtility reports for it. A changed
 * mode, a changed rectangle or enabling marks the rectangle for rebuild through setDirty; the
 * layout pass then calls setLayoutHorizontal followed by setLayoutVertical, and both go through
 * fitAlongAxis. The tracker records which size values are driven, and the horizontal step starts
 * that record afresh.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

REGISTER_TYPE(engine::ContentSizeFitter);
REGISTER_ENUM(engine::ContentSizeFitter::FitMode, {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2});

void ContentSizeFitter::reflect(Type<ContentSizeFitter>& type)
{
    type.property("horizontalFit", &ContentSizeFitter::horizontalFit, &ContentSizeFitter::setHorizontalFit)
        .property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::setVerticalFit)
        .method("setLayoutHorizontal", &ContentSizeFitter::setLayoutHorizontal)
        .method("setLayoutVertical", &ContentSizeFitter::setLayoutVertical);
}

void ContentSizeFitter::setHorizontalFit(FitMode mode)
{
    if (mode != horizontalFit_) {
        horizontalFit_ = mode;
        setDirty();
    }
}

void ContentSizeFitter::setVerticalFit(FitMode mode)
{
    if (mode != verticalFit_) {
        verticalFit_ = mode;
        setDirty();
    }
}

void ContentSizeFitter::setDirty()
{
    // A fitter that is off drives nothing, so its changes need no rebuild; onEnable marks the
    // rectangle later.
    if (!isActiveAndEnabled()) {
        return;
    }
    if (RectTransform* rt = RectTransform::of(object())) {
        LayoutRebuilder::markLayoutForRebuild(*rt);
    }
}

void ContentSizeFitter::onDisable()
{
    tracker_.clear();
    // Marks the rectangle directly, since the active check in setDirty could drop the request
    // while the component is going off.
    if (RectTransform* rt = RectTransform::of(object())) {
        LayoutRebuilder::markLayoutForRebuild(*rt);
    }
}

void ContentSizeFitter::fitAlongAxis(int axis)
{
    RectTransform* rt = RectTransform::of(object());
    FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    // An unconstrained axis keeps its size and is not recorded as driven.
    if (!rt || mode == FitMode::Unconstrained) {
        return;
    }
    tracker_.add(*this, *rt, axis == 0 ? DrivenProperties::SizeDeltaX : DrivenProperties::SizeDeltaY);
    float size = mode == FitMode::MinSize ? LayoutUtility::minSize(*rt, axis)
                                          : LayoutUtility::preferredSize(*rt, axis);
    // Sets the size for the current anchors, so stretched anchors still end up with the measured
    // size.
    rt->setSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

void ContentSizeFitter::setLayoutHorizontal()
{
    // Clears the record for both axes, so the vertical step has to come second; it adds to the
    // record without clearing.
    tracker_.clear();
    fitAlongAxis(0);
}

void ContentSizeFitter::setLayoutVertical()
{
    fitAlongAxis(1);
}

} // namespace engine
