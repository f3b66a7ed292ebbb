#pragma once

namespace engine {

template <class T>
class Type;

/// How two materials' values meet at a contact. When the two sides ask for different rules, the
/// later one in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// The surface of a collider. Bullet knows one friction coefficient a contact, so there is no
/// separate static friction.
struct PhysicMaterial {
    float friction = 0.6f;   ///< Coulomb coefficient, >= 0: about 0.05 ice, 0.6 wood, 1 rubber.
    float bounciness = 0.0f; ///< Share of the approach speed kept after a bounce, 0..1.
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    /// The value a contact between materials `a` and `b` uses.
    static float combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

    static void reflect(Type<PhysicMaterial>& type);

    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

} // namespace engine
