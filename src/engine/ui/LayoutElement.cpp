/*
 * Keeps layout sizes set by hand and turns each real change of them into a rebuild request for the
 * object's rectangle. Setters and enabling go through setDirty(), which reaches LayoutRebuilder
 * only while the component is active and enabled. A value changed while it is not is just stored,
 * and onEnable() then asks for the rebuild that makes it count.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

REGISTER_TYPE(engine::LayoutElement);

void LayoutElement::reflect(Type<LayoutElement>& type)
{
    // Bound to the setters rather than the fields, so a value written by name marks the layout
    // just as a call from code does.
    type.property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::setIgnoreLayout)
        .property("minWidth", &LayoutElement::minWidth, &LayoutElement::setMinWidth)
        .property("minHeight", &LayoutElement::minHeight, &LayoutElement::setMinHeight)
        .property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::setPreferredWidth)
        .property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::setPreferredHeight)
        .property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::setFlexibleWidth)
        .property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::setFlexibleHeight)
        .property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::setLayoutPriority);
}

void LayoutElement::setDirty()
{
    if (!isActiveAndEnabled()) {
        return;
    }
    if (RectTransform* rt = RectTransform::of(object())) {
        LayoutRebuilder::markLayoutForRebuild(*rt);
    }
}

// Compares before storing, so writing the same value again every frame queues no rebuild.
void LayoutElement::set(float& field, float v)
{
    if (field != v) {
        field = v;
        setDirty();
    }
}

void LayoutElement::setIgnoreLayout(bool on)
{
    if (on != ignoreLayout_) {
        ignoreLayout_ = on;
        setDirty();
    }
}

void LayoutElement::setMinWidth(float v)
{
    set(minWidth_, v);
}
void LayoutElement::setMinHeight(float v)
{
    set(minHeight_, v);
}
void LayoutElement::setPreferredWidth(float v)
{
    set(preferredWidth_, v);
}
void LayoutElement::setPreferredHeight(float v)
{
    set(preferredHeight_, v);
}
void LayoutElement::setFlexibleWidth(float v)
{
    set(flexibleWidth_, v);
}
void LayoutElement::setFlexibleHeight(float v)
{
    set(flexibleHeight_, v);
}

void LayoutElement::setLayoutPriority(int v)
{
    if (v != layoutPriority_) {
        layoutPriority_ = v;
        setDirty();
    }
}

void LayoutElement::onEnable()
{
    setDirty();
}

// Marks the rectangle directly: setDirty() does nothing for a component that is not active and
// enabled, yet the layout must still be redone without these sizes.
void LayoutElement::onDisable()
{
    if (RectTransform* rt = RectTransform::of(object())) {
        LayoutRebuilder::markLayoutForRebuild(*rt);
    }
}

} // namespace engine
