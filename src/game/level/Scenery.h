#pragma once

// The art levels are made of, as parametric shapes: rock islands with their turf, trees, grass,
// planks and ropes. Sizes are metres; each is centred on its object unless its comment says
// otherwise. Every parameter is a reflected field, so scene files set them.

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Shape.h"

#include <cstdint>

namespace Quel::Level {

/// The faceted rock under an island: a flat top at y = 0 on a jittered outline, tapering down in
/// rings to a point `depth` below.
class Rock : public engine::Shape {
public:
    float radius = 3.0f; ///< Of the top outline, on average.
    float depth = 4.0f;  ///< From the top down to the point.
    int sides = 7;       ///< 3..32 around.
    int rings = 3;       ///< 1..8 bands between top and point.
    uint32_t seed = 1;   ///< The same seed and sides give the same outline as a TurfLip's.
    engine::Color topColor{0.55f, 0.5f, 0.44f, 1.0f};

    static void reflect(engine::Type<Rock>& type);

protected:
    void build(engine::MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A lip of turf (or snow) over an island's top: its bottom at y = 0, its outline that of the Rock
/// with the same seed, sides and radius, hanging a little over the edge.
class TurfLip : public engine::Shape {
public:
    float radius = 3.0f;
    int sides = 7;
    uint32_t seed = 1;
    float thickness = 0.25f; ///< Above the rock's top.
    float overhang = 0.15f;  ///< Beyond the rock's edge.
    float drip = 0.3f;       ///< How far the lip hangs down the rock's side, on average.

    static void reflect(engine::Type<TurfLip>& type);

protected:
    void build(engine::MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A board along x with slightly uneven ends and chamfered edges.
class Plank : public engine::Shape {
public:
    float length = 2.0f;
    float width = 0.3f;
    float thickness = 0.06f;
    uint32_t seed = 1;

    static void reflect(engine::Type<Plank>& type);

protected:
    void build(engine::MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A rope from `start` to `end` (local points), sagging under its weight.
class Rope : public engine::Shape {
public:
    engine::Vector3 start{0.0f, 0.0f, 0.0f};
    engine::Vector3 end{2.0f, 0.0f, 0.0f};
    float radius = 0.03f;
    float sag = 0.2f; ///< Metres down at the middle.
    int segments = 12;

    static void reflect(engine::Type<Rope>& type);

protected:
    void build(engine::MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

enum class TreeStyle { Pine, Round };

/// A tree standing on y = 0: a trunk and stacked cones (pine) or leafy balls (round). `color` is the
/// foliage.
class Tree : public engine::Shape {
public:
    TreeStyle style = TreeStyle::Pine;
    float height = 2.5f;
    float trunkRadius = 0.12f;
    float crownRadius = 0.8f;
    int layers = 3; ///< Cones or balls of foliage, 1..6.
    uint32_t seed = 1;
    engine::Color trunkColor{0.45f, 0.31f, 0.22f, 1.0f};

    static void reflect(engine::Type<Tree>& type);

protected:
    void build(engine::MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

/// A tuft of grass blades standing on y = 0.
class Tuft : public engine::Shape {
public:
    int blades = 7;
    float height = 0.35f;
    float radius = 0.15f;
    uint32_t seed = 1;

    static void reflect(engine::Type<Tuft>& type);

protected:
    void build(engine::MeshBuilder& b) const override;
    uint64_t fingerprint() const override;
};

} // namespace Quel::Level
