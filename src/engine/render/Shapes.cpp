/*
 * Defines five parametric solids, each by the fields it reflects, a hash of its parameters and a
 * build() that emits faces. Shape calls fingerprint() to look for an existing mesh and build()
 * only when there is none, so build() must depend on nothing that the hash leaves out. For that
 * reason the random generators start from constants, or from a seed that is itself hashed. Sizes
 * and counts are clamped while building, not in the fields.
 */
#include "engine/render/Shapes.h"

#include "engine/core/Type.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ShapeParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

REGISTER_TYPE(engine::BevelBox);
REGISTER_TYPE(engine::FacetCylinder);
REGISTER_TYPE(engine::FacetCapsule);
REGISTER_TYPE(engine::FacetSphere);
REGISTER_TYPE(engine::FlatQuad);

namespace engine {

using shape::ball;
using shape::band;
using shape::bevelledBox;
using shape::cap;
using shape::ring;

// --- BevelBox ---

void BevelBox::reflect(Type<BevelBox>& type)
{
    type.base<Shape>().field("size", &BevelBox::size).field("bevel", &BevelBox::bevel);
}

// A new parameter that build() reads must be added here too. Otherwise refresh() misses its
// changes, and boxes that differ only in it end up sharing one mesh.
uint64_t BevelBox::fingerprint() const
{
    return ShapeHash().add(size).add(bevel).add(color).value();
}

void BevelBox::build(MeshBuilder& b) const
{
    ShapeRandom random(11);
    // bevelledBox() works in half-sizes, hence the 0.5, and calls its last argument for every
    // corner, so a box with no shear passes the identity.
    bevelledBox(b, size * 0.5f, bevel, color, random, [](const Vector3& p) { return p; });
}

// --- FlatQuad ---

void FlatQuad::reflect(Type<FlatQuad>& type)
{
    type.base<Shape>().field("size", &FlatQuad::size);
}

uint64_t FlatQuad::fingerprint() const
{
    return ShapeHash().add(size).add(color).value();
}

void FlatQuad::build(MeshBuilder& b) const
{
    // A zero or negative size is raised to 1e-4 before halving; size (2, 1) puts the corners at x
    // ±1 and y ±0.5.
    Vector2 h = glm::max(size, Vector2(1e-4f)) * 0.5f;
    Vector3 normal(0.0f, 0.0f, -1.0f);
    Color32 c(color);
    // Vertices are written one by one because the quad sets its own normal and texture
    // coordinates; the two triangles share the diagonal's corners.
    uint32_t lowerLeft = b.vertex(Vector3(-h.x, -h.y, 0.0f), normal, c, Vector2(0.0f, 0.0f));
    uint32_t lowerRight = b.vertex(Vector3(h.x, -h.y, 0.0f), normal, c, Vector2(1.0f, 0.0f));
    uint32_t upperRight = b.vertex(Vector3(h.x, h.y, 0.0f), normal, c, Vector2(1.0f, 1.0f));
    uint32_t upperLeft = b.vertex(Vector3(-h.x, h.y, 0.0f), normal, c, Vector2(0.0f, 1.0f));
    b.triangle(lowerLeft, lowerRight, upperRight);
    b.triangle(lowerLeft, upperRight, upperLeft);
}

// --- FacetCylinder ---

void FacetCylinder::reflect(Type<FacetCylinder>& type)
{
    type.base<Shape>()
        .field("radius", &FacetCylinder::radius)
        .field("height", &FacetCylinder::height)
        .field("sides", &FacetCylinder::sides)
        .field("bevel", &FacetCylinder::bevel);
}

uint64_t FacetCylinder::fingerprint() const
{
    return ShapeHash().add(radius).add(height).add(sides).add(bevel).add(color).value();
}

void FacetCylinder::build(MeshBuilder& b) const
{
    int n = std::clamp(sides, 3, 48);
    float r = std::max(radius, 1e-3f);
    float h = std::max(height, 1e-3f) * 0.5f;
    // The limit of 0.9 leaves the caps a radius above 0 and the side wall some height. With the
    // default radius 0.15, height 1 and bevel 0.03, the caps have radius 0.12 at y ±0.5 and the
    // wall ends at ±0.47.
    float bv = math::clamp(bevel, 0.0f, std::min(r, h) * 0.9f);
    ShapeRandom random(23);
    std::vector<Vector3> topCap = ring(n, r - bv, h);
    std::vector<Vector3> upper = ring(n, r, h - bv);
    std::vector<Vector3> lower = ring(n, r, -h + bv);
    std::vector<Vector3> bottomCap = ring(n, r - bv, -h);
    Vector3 centre(0.0f);
    cap(b, topCap, shadeVariant(color * 1.05f, random, 0.02f), centre);
    // Without a bevel each cap ring coincides with the wall ring beside it, and a band between
    // them would have no area.
    if (bv > 0.0f) {
        band(b, topCap, upper, color * 1.03f, random, kFaceJitter, centre);
        band(b, lower, bottomCap, color * 0.9f, random, kFaceJitter, centre);
    }
    for (int k = 0; k < n; ++k) {
        std::size_t k0 = static_cast<std::size_t>(k);
        std::size_t k1 = static_cast<std::size_t>((k + 1) % n);
        b.face({upper[k0], upper[k1], lower[k1], lower[k0]}, shadeVariant(color, random, kFaceJitter),
               centre);
    }
    cap(b, bottomCap, shadeVariant(color * 0.85f, random, 0.02f), centre);
}

// --- FacetCapsule ---

void FacetCapsule::reflect(Type<FacetCapsule>& type)
{
    type.base<Shape>()
        .field("radius", &FacetCapsule::radius)
        .field("height", &FacetCapsule::height)
        .field("sides", &FacetCapsule::sides);
}

uint64_t FacetCapsule::fingerprint() const
{
    return ShapeHash().add(radius).add(height).add(sides).add(color).value();
}

void FacetCapsule::build(MeshBuilder& b) const
{
    int n = std::clamp(sides, 4, 48);
    float r = std::max(radius, 1e-3f);
    // Half the length of the straight part: the defaults give 2 * 0.5 - 0.5 = 0.5. A height below
    // twice the radius gives 0, so the result is a ball of that radius, taller than asked.
    float half = std::max(height * 0.5f - r, 0.0f);
    constexpr int kCapRings = 3;
    ShapeRandom random(29);
    std::vector<std::vector<Vector3>> rings;
    // Rings run from the top down, since band() below joins each to the next. The angles are 67.5,
    // 45 and 22.5 degrees above the rim; with the defaults the first ring has radius 0.19 at y
    // 0.96. Odd rings are turned half a step, which staggers their corners against the
    // neighbouring rings.
    for (int j = kCapRings; j >= 1; --j) {
        float a = math::kPi * 0.5f * static_cast<float>(j) / static_cast<float>(kCapRings + 1);
        rings.push_back(ring(n, r * std::cos(a), half + r * std::sin(a), 0.5f * static_cast<float>(j % 2)));
    }
    rings.push_back(ring(n, r, half));
    rings.push_back(ring(n, r, -half));
    for (int j = 1; j <= kCapRings; ++j) {
        float a = math::kPi * 0.5f * static_cast<float>(j) / static_cast<float>(kCapRings + 1);
        rings.push_back(ring(n, r * std::cos(a), -half - r * std::sin(a), 0.5f * static_cast<float>(j % 2)));
    }
    Vector3 top(0.0f, half + r, 0.0f);
    Vector3 bottom(0.0f, -half - r, 0.0f);
    Vector3 centre(0.0f);
    // The end rings stop short of the poles, so a fan of triangles to a single tip closes each
    // end.
    for (std::size_t k = 0; k < rings.front().size(); ++k) {
        b.face({rings.front()[k], rings.front()[(k + 1) % rings.front().size()], top},
               shadeVariant(color, random, kFaceJitter), centre);
        b.face({rings.back()[k], rings.back()[(k + 1) % rings.back().size()], bottom},
               shadeVariant(color, random, kFaceJitter), centre);
    }
    // Eight rings, three per cap and two for the straight part, give seven bands.
    for (std::size_t j = 0; j + 1 < rings.size(); ++j) {
        band(b, rings[j], rings[j + 1], color, random, kFaceJitter, centre);
    }
}

// --- FacetSphere ---

void FacetSphere::reflect(Type<FacetSphere>& type)
{
    type.base<Shape>()
        .field("radius", &FacetSphere::radius)
        .field("subdivisions", &FacetSphere::subdivisions)
        .field("squash", &FacetSphere::squash)
        .field("seed", &FacetSphere::seed);
}

uint64_t FacetSphere::fingerprint() const
{
    // The values are hashed as set, before ball() clamps them, so subdivisions 3 and 5 look alike
    // but get separate meshes.
    return ShapeHash().add(radius).add(subdivisions).add(squash).add(seed).add(color).value();
}

void FacetSphere::build(MeshBuilder& b) const
{
    // The seed shifts the shades as well as the bumps, so balls with different seeds differ in
    // both. With seed 0 the corners stay in place and only the shades vary.
    ShapeRandom shade(31 + seed);
    ball(b, Vector3(0.0f), squash * std::max(radius, 1e-3f), subdivisions, seed, 0.12f, color, shade);
}

} // namespace engine
