#pragma once

// Smooth-shaded shapes, for what should look soft rather than faceted: the climber's body. Sizes
// are metres; each is centred on its object.

#include "engine/render/Shape.h"

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

/// A capsule along y that may taper: a ball of `radius` at y = -length / 2 and one of `topRadius`
/// at y = +length / 2, joined by the cone that touches both.
class SoftCapsule : public Shape {
public:
    float radius = 0.1f;
    float topRadius = 0.1f;
    float length = 0.3f; ///< Between the two balls' centres, >= 0.
    int sides = 16;      ///< 6..64 around.
    int rings = 5;       ///< 2..16 bands on each cap.

    static void reflect(Type<SoftCapsule>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// An ellipsoid with semi-axes `radii`.
class SoftBall : public Shape {
public:
    Vector3 radii{0.1f, 0.1f, 0.1f};
    int sides = 16; ///< 6..64 around y.
    int rings = 10; ///< 3..32 from pole to pole.

    static void reflect(Type<SoftBall>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

} // namespace engine
