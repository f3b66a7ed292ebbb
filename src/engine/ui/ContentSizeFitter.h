#pragma once

#include "engine/core/Component.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Sizes its own rectangle to the minimum or preferred size of its layout elements (a text, a
/// layout group), keeping its anchors and pivot.
class ContentSizeFitter final : public Component,
                                public ILayoutSelfController,
                                public IRectTransformDimensionsListener {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontalFit_; }
    void setHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return verticalFit_; }
    void setVerticalFit(FitMode mode);

    /// Fit now; callable outside a rebuild to have a size at once.
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;

    void onRectTransformDimensionsChange() override { setDirty(); }
    const DrivenRectTransformTracker& tracker() const { return tracker_; }

    static void reflect(Type<ContentSizeFitter>& type);

protected:
    void onEnable() override { setDirty(); }
    void onDisable() override;

private:
    void setDirty();
    void fitAlongAxis(int axis);

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
    DrivenRectTransformTracker tracker_;
};

} // namespace engine
