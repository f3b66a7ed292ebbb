#pragma once

// The pieces parametric shapes are built from, for shapes in the engine and in the game alike: a
// hash of parameters, rings, bands and caps of faces, balls and chamfered boxes.

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

/// Brightness spread between neighbouring faces of the faceted look.
inline constexpr float kFaceJitter = 0.035f;

/// FNV-1a over the bytes of each value: a shape's fingerprint.
class ShapeHash {
public:
    template <class T>
    ShapeHash& add(const T& v)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) {
            h_ ^= b;
            h_ *= 1099511628211ull;
        }
        return *this;
    }
    /// Never 0, which stands for "not built".
    uint64_t value() const { return h_ == 0 ? 1 : h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

namespace shape {

/// `sides` points around the y axis at height y, the first at angle `turn` sides along.
std::vector<Vector3> ring(int sides, float radius, float y, float turn = 0.0f);

/// Quads between two rings of equal size, each split along a diagonal so warped ones stay flat.
void band(MeshBuilder& b, const std::vector<Vector3>& upper, const std::vector<Vector3>& lower,
          const Color& color, ShapeRandom& random, float jitter, const Vector3& inside);

/// One convex face over the points of a ring.
void cap(MeshBuilder& b, const std::vector<Vector3>& points, Color32 color, const Vector3& inside);

/// A subdivided icosahedron around `centre`, scaled per axis, its corners pushed in and out by up to
/// `bumpiness` when `seed` is not 0.
void ball(MeshBuilder& b, const Vector3& centre, const Vector3& radii, int subdivisions, uint32_t seed,
          float bumpiness, const Color& color, ShapeRandom& shade);

/// A chamfered box of half-size `half`; `shear` moves every point afterwards (a plank's sawn ends).
void bevelledBox(MeshBuilder& b, Vector3 half, float bevel, const Color& color, ShapeRandom& random,
                 const std::function<Vector3(const Vector3&)>& shear);

} // namespace shape

} // namespace engine
