#pragma once

// The parametric shapes levels are made of. Sizes are metres; each is centred on its object unless
// its comment says otherwise. Every parameter is a reflected field, so scene files set them.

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

/// The faceted rock under an island: a flat top at y = 0 on a jittered outline, tapering down in
/// rings to a point `depth` below.
class Rock : public Shape {
public:
    float radius = 3.0f; ///< Of the top outline, on average.
    float depth = 4.0f;  ///< From the top down to the point.
    int sides = 7;       ///< 3..32 around.
    int rings = 3;       ///< 1..8 bands between top and point.
    uint32_t seed = 1;   ///< The same seed and sides give the same outline as a TurfLip's.
    Color topColor{0.55f, 0.5f, 0.44f, 1.0f};

    static void reflect(Type<Rock>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A lip of turf (or snow) over an island's top: its bottom at y = 0, its outline that of the Rock
/// with the same seed, sides and radius, hanging a little over the edge.
class TurfLip : public Shape {
public:
    float radius = 3.0f;
    int sides = 7;
    uint32_t seed = 1;
    float thickness = 0.25f; ///< Above the rock's top.
    float overhang = 0.15f;  ///< Beyond the rock's edge.
    float drip = 0.3f;       ///< How far the lip hangs down the rock's side, on average.

    static void reflect(Type<TurfLip>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A round post along y, with chamfered rims.
class Cylinder : public Shape {
public:
    float radius = 0.15f;
    float height = 1.0f;
    int sides = 8; ///< 3..48.
    float bevel = 0.03f;

    static void reflect(Type<Cylinder>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A board along x with slightly uneven ends and chamfered edges.
class Plank : public Shape {
public:
    float length = 2.0f;
    float width = 0.3f;
    float thickness = 0.06f;
    uint32_t seed = 1;

    static void reflect(Type<Plank>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A capsule along y; `height` includes the caps.
class Capsule : public Shape {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int sides = 10; ///< 4..48 around.

    static void reflect(Type<Capsule>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A faceted ball (a subdivided icosahedron).
class Sphere : public Shape {
public:
    float radius = 0.5f;
    int subdivisions = 1;             ///< 0..3; each splits every face in four.
    Vector3 squash{1.0f, 1.0f, 1.0f}; ///< Scales the ball per axis (clouds, bushes).
    uint32_t seed = 0;                ///< Non-zero pushes the corners in and out a little.

    static void reflect(Type<Sphere>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A rope from `start` to `end` (local points), sagging under its weight.
class Rope : public Shape {
public:
    Vector3 start{0.0f, 0.0f, 0.0f};
    Vector3 end{2.0f, 0.0f, 0.0f};
    float radius = 0.03f;
    float sag = 0.2f; ///< Metres down at the middle.
    int segments = 12;

    static void reflect(Type<Rope>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

enum class TreeStyle { Pine, Round };

/// A tree standing on y = 0: a trunk and stacked cones (pine) or leafy balls (round). `color` is the
/// foliage.
class Tree : public Shape {
public:
    TreeStyle style = TreeStyle::Pine;
    float height = 2.5f;
    float trunkRadius = 0.12f;
    float crownRadius = 0.8f;
    int layers = 3; ///< Cones or balls of foliage, 1..6.
    uint32_t seed = 1;
    Color trunkColor{0.45f, 0.31f, 0.22f, 1.0f};

    static void reflect(Type<Tree>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A tuft of grass blades standing on y = 0.
class Tuft : public Shape {
public:
    int blades = 7;
    float height = 0.35f;
    float radius = 0.15f;
    uint32_t seed = 1;

    static void reflect(Type<Tuft>& type);

protected:
    void build(MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

} // namespace engine
