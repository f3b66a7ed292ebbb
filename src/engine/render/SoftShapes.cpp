/*
 * Builds smooth capsules and ellipsoids as surfaces of revolution. build() clamps the shape's
 * fields and writes a profile of (radius, height) points with normals, bottom pole to top; lathe()
 * turns it around y into vertices and triangles in the MeshBuilder. fingerprint() hashes the
 * fields that build() reads, so a field added to one belongs in the other too.
 */
#include "engine/render/SoftShapes.h"

#include "engine/core/Type.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

REGISTER_TYPE(engine::SoftCapsule);
REGISTER_TYPE(engine::SoftBall);

namespace engine {

namespace {

uint64_t mix(uint64_t h, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Hashes raw bytes, left to right, each mix() going on from the last result. Types with padding
// don't belong here: equal values could differ in those bytes.
template <class... T>
uint64_t hashOf(const T&... values)
{
    uint64_t h = 1469598103934665603ull;
    ((h = mix(h, &values, sizeof(values))), ...);
    // 0 is kept out of the results and so stays free as a marker.
    return h == 0 ? 1 : h;
}

// Rings of `sides` vertices, given as (position, normal) per ring and angle, stitched into bands,
// with a single vertex closing each end.
void lathe(MeshBuilder& b, int sides, const std::vector<std::pair<Vector2, Vector2>>& profile,
           const Vector3& scale, Color32 color)
{
    // profile: (radius, y) and the normal's (outward, up) parts, bottom pole first, top pole last.
    std::vector<uint32_t> previous;
    std::vector<uint32_t> current;
    for (std::size_t r = 0; r < profile.size(); ++r) {
        const auto& [at, normal] = profile[r];
        current.clear();
        bool pole = at.x <= 1e-6f;
        int count = pole ? 1 : sides;
        for (int k = 0; k < count; ++k) {
            float a = 2.0f * math::kPi * static_cast<float>(k) / static_cast<float>(sides);
            Vector3 dir(std::cos(a), 0.0f, std::sin(a));
            Vector3 p = Vector3(dir.x * at.x, at.y, dir.z * at.x) * scale;
            // Dividing by the scale keeps normals perpendicular to a stretched surface: with scale
            // (2, 1, 1) the normal (0.7, 0.7) becomes (0.35, 0.7), leaning towards y as the
            // flatter slope does. No part of the scale may be 0.
            Vector3 n = Vector3(dir.x * normal.x, normal.y, dir.z * normal.x) / scale;
            current.push_back(b.vertex(p, n, color));
        }
        if (!previous.empty()) {
            for (int k = 0; k < sides; ++k) {
                // k + 1 reaches `sides` on the last step and wraps to vertex 0, closing the band;
                // a pole gives its one vertex for any k.
                auto at = [&](const std::vector<uint32_t>& ring, int i) {
                    return ring[ring.size() == 1 ? 0 : i % sides];
                };
                uint32_t p0 = at(previous, k);
                uint32_t p1 = at(previous, k + 1);
                uint32_t c0 = at(current, k);
                uint32_t c1 = at(current, k + 1);
                // Next to a pole one half of the quad has two equal corners and is left out: p0 ==
                // p1 above a bottom pole, c0 == c1 below a top one. Two poles in a row give no
                // triangles.
                if (previous.size() > 1) {
                    b.triangle(p0, p1, c1);
                }
                if (current.size() > 1) {
                    b.triangle(p0, c1, c0);
                }
            }
        }
        std::swap(previous, current);
    }
}

} // namespace

// --- SoftCapsule ---

void SoftCapsule::reflect(Type<SoftCapsule>& type)
{
    type.base<Shape>()
        .field("radius", &SoftCapsule::radius)
        .field("topRadius", &SoftCapsule::topRadius)
        .field("length", &SoftCapsule::length)
        .field("sides", &SoftCapsule::sides)
        .field("rings", &SoftCapsule::rings);
}

uint64_t SoftCapsule::fingerprint() const
{
    return hashOf(radius, topRadius, length, sides, rings, color);
}

void SoftCapsule::build(MeshBuilder& b) const
{
    const int n = std::clamp(sides, 6, 64);
    const int capRings = std::clamp(rings, 2, 16);
    const float r0 = std::max(radius, 1e-3f);
    const float r1 = std::max(topRadius, 1e-3f);
    const float half = std::max(length, 0.0f) * 0.5f;
    // The cone touches both balls where their normals make the angle phi with the waist's plane;
    // a ball that swallows the other leaves just the bigger ball.
    const float gap = 2.0f * half;
    // With radii 0.3 and 0.1 and length 0.4, phi = asin(0.2 / 0.4) = 30 degrees: the bottom ball
    // runs from -90 to 30, the top one from 30 to 90. If one ball holds the other, phi is 90 or
    // -90 degrees, so the smaller ball's points shrink to its pole and add no triangles.
    const float phi = gap > std::fabs(r0 - r1) ? std::asin((r0 - r1) / std::max(gap, 1e-6f))
                                               : (r0 > r1 ? math::kPi * 0.5f : -math::kPi * 0.5f);
    std::vector<std::pair<Vector2, Vector2>> profile;
    // The bottom ball from its pole up to the tangent, then the top ball from the tangent to its pole.
    for (int i = 0; i <= capRings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(capRings);
        float theta = -math::kPi * 0.5f + t * (phi + math::kPi * 0.5f);
        Vector2 normal(std::cos(theta), std::sin(theta));
        profile.emplace_back(Vector2(r0 * normal.x, -half + r0 * normal.y), normal);
    }
    // Starts at the angle where the bottom ball ended, so both rings share one normal; the band
    // that lathe() stitches between them is the cone, with no crease at its edges.
    for (int i = 0; i <= capRings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(capRings);
        float theta = phi + t * (math::kPi * 0.5f - phi);
        Vector2 normal(std::cos(theta), std::sin(theta));
        profile.emplace_back(Vector2(r1 * normal.x, half + r1 * normal.y), normal);
    }
    // Poles exactly on the axis.
    profile.front().first.x = 0.0f;
    // The cosine of a rounded quarter turn is not exactly 0, and times a large radius it could
    // miss lathe()'s pole test.
    profile.back().first.x = 0.0f;
    lathe(b, n, profile, Vector3(1.0f), Color32(color));
}

// --- SoftBall ---

void SoftBall::reflect(Type<SoftBall>& type)
{
    type.base<Shape>()
        .field("radii", &SoftBall::radii)
        .field("sides", &SoftBall::sides)
        .field("rings", &SoftBall::rings);
}

uint64_t SoftBall::fingerprint() const
{
    return hashOf(radii, sides, rings, color);
}

void SoftBall::build(MeshBuilder& b) const
{
    const int n = std::clamp(sides, 6, 64);
    const int m = std::clamp(rings, 3, 32);
    std::vector<std::pair<Vector2, Vector2>> profile;
    for (int i = 0; i <= m; ++i) {
        float theta = -math::kPi * 0.5f + math::kPi * static_cast<float>(i) / static_cast<float>(m);
        Vector2 normal(std::cos(theta), std::sin(theta));
        profile.emplace_back(i == 0 || i == m ? Vector2(0.0f, normal.y) : normal, normal);
    }
    // The floor keeps lathe() from dividing normals by 0 when a radius is 0 or negative.
    Vector3 scale = glm::max(radii, Vector3(1e-3f));
    lathe(b, n, profile, scale, Color32(color));
}

} // namespace engine
