#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "ui/widgets/IValue.h"

#include <array>

namespace engine {
class Mesh;
}

namespace Quel::UI {

/// A bar in the 3D scene that grows to the right from its left edge and crops its texture rather
/// than squeezing it: one quad whose right edge and texture coordinates follow the fraction.
class ValueUVBar3d : public engine::Script, public IValue {
public:
    float _value = 1; ///< The shown fraction, 0..1.
    float width = 2;  ///< A full bar's width in local units.
    float height = 1; ///< The bar's height in local units, centred on the object.
    float cant = 0;   ///< How far the bottom edge is shifted right against the top edge (a slant).

    ~ValueUVBar3d() override;

    float value() const override { return _value; }
    void setValue(float v) override;

    /// A new mesh for a full bar, named "valueBarMesh".
    engine::Mesh* createMesh() const;
    /// The quad's corners for fraction p: top left, top right, bottom left, bottom right.
    std::array<engine::Vector3, 4> getVertices(float p) const;
    std::array<engine::Vector2, 4> getUVs(float p) const;
    /// Puts fraction p into the mesh in use.
    void refresh(float p);

    static void reflect(engine::Type<ValueUVBar3d>& type);

protected:
    void awake() override;

private:
    engine::Ref<engine::Mesh> mesh_;
};

} // namespace Quel::UI
