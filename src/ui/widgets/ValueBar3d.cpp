/*
 * Turns a fraction into the x scale of the object's transform, measured against originalSize.
 */
#include "ui/widgets/ValueBar3d.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"

REGISTER_TYPE(Quel::UI::ValueBar3d);

namespace Quel::UI {

void ValueBar3d::reflect(engine::Type<ValueBar3d>& type)
{
    type.field("originalSize", &ValueBar3d::originalSize)
        .field("_value", &ValueBar3d::_value)
        .property("value", &ValueBar3d::value, &ValueBar3d::setValue);
}

void ValueBar3d::awake()
{
    if (originalSize == 0) {
        originalSize = transform().localScale().x;
    }
}

void ValueBar3d::setValue(float v)
{
    _value = v;
    engine::Vector3 scale = transform().localScale();
    // Only x changes: originalSize 2 and v 0.25 give 0.5. The fraction is not clamped here.
    scale.x = originalSize * v;
    transform().setLocalScale(scale);
}

} // namespace Quel::UI
