#pragma once

#include "engine/core/Script.h"
#include "ui/widgets/IValue.h"

namespace Quel::UI {

/// A bar in the 3D scene that shows a fraction by its x scale.
class ValueBar3d : public engine::Script, public IValue {
public:
    float originalSize = 1; ///< The x scale of a full bar; 0 takes the object's scale at creation.
    float _value = 1;       ///< The shown fraction, 0..1.

    float value() const override { return _value; }
    void setValue(float v) override;

    static void reflect(engine::Type<ValueBar3d>& type);

protected:
    void awake() override;
};

} // namespace Quel::UI
