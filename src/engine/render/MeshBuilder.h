#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace engine {

class Mesh;

/// Collects flat-shaded faces (each its own vertices, its own normal and colour) and smooth surfaces
/// (vertices shared between triangles, each with its own normal) and writes them into a mesh. UVs
/// are projected from the normal's main axis, one unit a metre.
class MeshBuilder {
public:
    /// A vertex of a smooth surface; its index for `triangle`.
    uint32_t vertex(const Vector3& position, const Vector3& normal, Color32 color);
    /// The same with its own texture coordinates instead of projected ones.
    uint32_t vertex(const Vector3& position, const Vector3& normal, Color32 color, const Vector2& uv);
    /// A triangle of three vertices, turned so that its front faces the way their normals do.
    void triangle(uint32_t a, uint32_t b, uint32_t c);

    /// A convex polygon, turned so its front faces away from `inside` (a point within the solid).
    void face(std::span<const Vector3> ring, Color32 color, const Vector3& inside);
    void face(std::initializer_list<Vector3> ring, Color32 color, const Vector3& inside)
    {
        face(std::span<const Vector3>(ring.begin(), ring.size()), color, inside);
    }
    /// A polygon seen from both sides (grass blades, leaves).
    void twoSided(std::initializer_list<Vector3> ring, Color32 color);

    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    /// Replaces the mesh's contents.
    void writeTo(Mesh& mesh) const;

private:
    void polygon(std::span<const Vector3> ring, Color32 color, bool flip);

    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors_;
    std::vector<uint32_t> indices_;
};

/// A small deterministic random stream for shapes' seeds (independent of the game's source, so a
/// shape looks the same whatever else drew random numbers).
class ShapeRandom {
public:
    explicit ShapeRandom(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
    /// In [0, 1).
    float next();
    float range(float a, float b) { return a + (b - a) * next(); }

private:
    uint32_t state_;
};

/// `base` with its brightness moved by up to +-amount (0..1), for the faceted look.
Color32 shadeVariant(const Color& base, ShapeRandom& random, float amount);

} // namespace engine
