#pragma once

// The engine's faceted parametric shapes: the plain solids a level's own art is built beside. Sizes
// are metres; each is centred on its object. Every parameter is a reflected field, so scene files
// set them. Their names carry what they are (bevelled, faceted, flat), so none can be taken for a
// framework or game class of a plain geometric name.

#include "engine/render/Shape.h"

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

/// A box with chamfered edges: blocks, crates, steps.
class BevelBox : public Shape {
public:
    Vector3 size{1.0f, 1.0f, 1.0f};
    float bevel = 0.08f; ///< Width of the chamfer, up to half the smallest side.

    static void reflect(Type<BevelBox>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A flat rectangle in the xy plane facing -z (towards a camera looking along +z), its texture
/// coordinates running 0..1 from the lower left corner: screen quads and signs. Scaling the object
/// sizes it; `color` starts white so a material's texture shows as it is.
class FlatQuad : public Shape {
public:
    Vector2 size{1.0f, 1.0f};

    FlatQuad() { color = Color(1.0f, 1.0f, 1.0f, 1.0f); }

    static void reflect(Type<FlatQuad>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A round post along y, with chamfered rims.
class FacetCylinder : public Shape {
public:
    float radius = 0.15f;
    float height = 1.0f;
    int sides = 8; ///< 3..48.
    float bevel = 0.03f;

    static void reflect(Type<FacetCylinder>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A capsule along y; `height` includes the caps.
class FacetCapsule : public Shape {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int sides = 10; ///< 4..48 around.

    static void reflect(Type<FacetCapsule>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A faceted ball (a subdivided icosahedron).
class FacetSphere : public Shape {
public:
    float radius = 0.5f;
    int subdivisions = 1;             ///< 0..3; each splits every face in four.
    Vector3 squash{1.0f, 1.0f, 1.0f}; ///< Scales the ball per axis (clouds, bushes).
    uint32_t seed = 0;                ///< Non-zero pushes the corners in and out a little.

    static void reflect(Type<FacetSphere>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

} // namespace engine
