/*
 * Describes a surface material to reflection and merges the friction or bounciness of two touching
 * materials into one value.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/core/Type.h"

#include <algorithm>

REGISTER_ENUM(engine::PhysicMaterialCombine, {"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3});
REGISTER_TYPE(engine::PhysicMaterial);

namespace engine {

void PhysicMaterial::reflect(Type<PhysicMaterial>& type)
{
    type.field("friction", &PhysicMaterial::friction)
        .field("bounciness", &PhysicMaterial::bounciness)
        .field("frictionCombine", &PhysicMaterial::frictionCombine)
        .field("bounceCombine", &PhysicMaterial::bounceCombine);
}

float PhysicMaterial::combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB)
{
    // The mode with the higher enumerator value wins, whichever side it is on: Average against
    // Maximum picks Maximum, so 0.2 and 0.6 give 0.6, not 0.4.
    switch (std::max(modeA, modeB)) {
    case PhysicMaterialCombine::Average:
        return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    }
    // Reached only by a value outside the four modes, which is then averaged.
    return (a + b) * 0.5f;
}

} // namespace engine
