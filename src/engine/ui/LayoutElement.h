#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

/// Sizes given by hand to the layout: each value is canvas units, negative to leave it to the other
/// elements on the object (a text, an image). Priority 1, so it wins over them.
class LayoutElement final : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return ignoreLayout_; }
    void setIgnoreLayout(bool on);
    float minWidth() const override { return minWidth_; }
    void setMinWidth(float v);
    float minHeight() const override { return minHeight_; }
    void setMinHeight(float v);
    float preferredWidth() const override { return preferredWidth_; }
    void setPreferredWidth(float v);
    float preferredHeight() const override { return preferredHeight_; }
    void setPreferredHeight(float v);
    float flexibleWidth() const override { return flexibleWidth_; }
    void setFlexibleWidth(float v);
    float flexibleHeight() const override { return flexibleHeight_; }
    void setFlexibleHeight(float v);
    int layoutPriority() const override { return layoutPriority_; }
    void setLayoutPriority(int v);

    void calculateLayoutInputHorizontal() override {}
    void calculateLayoutInputVertical() override {}

    static void reflect(Type<LayoutElement>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void setDirty();
    void set(float& field, float v);

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int layoutPriority_ = 1;
};

} // namespace engine
