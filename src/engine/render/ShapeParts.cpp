/*
 * Turns rings, balls and chamfered boxes into faces on a MeshBuilder. ring() only computes points,
 * which band() and cap() then join into faces, while ball() and bevelledBox() work out their own
 * corners. Each face goes out with a point inside the solid and a colour varied through the
 * caller's ShapeRandom, so the order of the faces decides which shade each one gets.
 */
#include "engine/render/ShapeParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>

namespace engine::shape {

namespace {

// The third index is what remains of 0 + 1 + 2, so axis and otherA must differ. axisPoint(1, 0.5,
// 2, 0.3, -0.3) gives (-0.3, 0.5, 0.3).
Vector3 axisPoint(int axis, float a, int otherA, float b, float c)
{
    Vector3 p(0.0f);
    p[axis] = a;
    p[otherA] = b;
    p[3 - axis - otherA] = c;
    return p;
}

} // namespace

std::vector<Vector3> ring(int sides, float radius, float y, float turn)
{
    std::vector<Vector3> out;
    for (int k = 0; k < sides; ++k) {
        // turn counts in steps between points: with 8 sides a step is 45 degrees, so turn 0.5
        // starts the ring at 22.5.
        float a = 2.0f * math::kPi * (static_cast<float>(k) + turn) / static_cast<float>(sides);
        out.emplace_back(std::cos(a) * radius, y, std::sin(a) * radius);
    }
    return out;
}

void band(MeshBuilder& b, const std::vector<Vector3>& upper, const std::vector<Vector3>& lower,
          const Color& color, ShapeRandom& random, float jitter, const Vector3& inside)
{
    // The count comes from upper alone and lower is indexed unchecked, so lower needs at least as
    // many points. The modulo closes the seam, joining the last point to the first.
    std::size_t n = upper.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t k1 = (k + 1) % n;
        Color32 c = shadeVariant(color, random, jitter);
        b.face({upper[k], upper[k1], lower[k1]}, c, inside);
        b.face({upper[k], lower[k1], lower[k]}, shadeVariant(color, random, jitter), inside);
    }
}

void cap(MeshBuilder& b, const std::vector<Vector3>& points, Color32 color, const Vector3& inside)
{
    b.face(std::span<const Vector3>(points.data(), points.size()), color, inside);
}

void ball(MeshBuilder& b, const Vector3& centre, const Vector3& radii, int subdivisions, uint32_t seed,
          float bumpiness, const Color& color, ShapeRandom& shade)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vector3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3& p : v) {
        p = glm::normalize(p);
    }
    std::vector<std::array<uint32_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Each pass splits every triangle in four: 20 faces become 80, 320, then 1280 at the limit of
    // 3.
    for (int s = 0; s < std::clamp(subdivisions, 0, 3); ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
        auto mid = [&](uint32_t a, uint32_t c) {
            // Neighbouring faces name their common edge in opposite directions; sorting the pair
            // makes them find the same midpoint, so no duplicate corner arises. The key holds
            // references to a and c, which is why they are taken by value and outlive it here.
            auto key = std::minmax(a, c);
            auto it = mids.find(key);
            if (it != mids.end()) {
                return it->second;
            }
            v.push_back(glm::normalize(v[a] + v[c]));
            auto index = static_cast<uint32_t>(v.size() - 1);
            mids.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (const auto& f : faces) {
            uint32_t ab = mid(f[0], f[1]);
            uint32_t bc = mid(f[1], f[2]);
            uint32_t ca = mid(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    ShapeRandom bumps(seed * 2654435761u + 1u);
    std::vector<Vector3> placed(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // One factor is drawn per corner, not per face, so faces meeting at a corner stay joined.
        // A separate generator keeps the bumps from disturbing the sequence of shades.
        float k = seed ? 1.0f + bumps.range(-bumpiness, bumpiness) : 1.0f;
        placed[i] = centre + v[i] * radii * k;
    }
    for (const auto& f : faces) {
        b.face({placed[f[0]], placed[f[1]], placed[f[2]]}, shadeVariant(color, shade, kFaceJitter), centre);
    }
}

void bevelledBox(MeshBuilder& b, Vector3 h, float bevel, const Color& color, ShapeRandom& random,
                 const std::function<Vector3(const Vector3&)>& shear)
{
    h = glm::max(h, Vector3(1e-4f));
    // Stopping short of the smallest half-size keeps every component of in above 0, so the six
    // flat sides never vanish. A half-size of 0.5 with bevel 0.08 gives flat sides reaching 0.42.
    float bv = math::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.98f);
    Vector3 in = h - Vector3(bv);
    Vector3 centre(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3;
        int v = (axis + 2) % 3;
        // Both signs list their corners in the same order, so that order cannot tell which way is
        // out; centre goes along as the inner point. shear is called again for corners that faces
        // share, so it must return the same result for the same point, and an empty function would
        // throw.
        for (float s : {-1.0f, 1.0f}) {
            b.face({shear(axisPoint(axis, s * h[axis], u, -in[u], -in[v])),
                    shear(axisPoint(axis, s * h[axis], u, -in[u], in[v])),
                    shear(axisPoint(axis, s * h[axis], u, in[u], in[v])),
                    shear(axisPoint(axis, s * h[axis], u, in[u], -in[v]))},
                   shadeVariant(color, random, kFaceJitter), centre);
        }
    }
    if (bv <= 0.0f) {
        return;
    }
    // The axis pairs (0,1), (1,2) and (2,0) with four sign choices each give the 12 edge strips.
    // Each strip reuses the corners of the two flat sides it joins.
    for (int a = 0; a < 3; ++a) {
        int c = (a + 1) % 3;
        int d = (a + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            for (float sc : {-1.0f, 1.0f}) {
                auto p = [&](float pa, float pc, float pd) {
                    Vector3 q(0.0f);
                    q[a] = pa;
                    q[c] = pc;
                    q[d] = pd;
                    return shear(q);
                };
                b.face({p(sa * h[a], sc * in[c], -in[d]), p(sa * h[a], sc * in[c], in[d]),
                        p(sa * in[a], sc * h[c], in[d]), p(sa * in[a], sc * h[c], -in[d])},
                       shadeVariant(color * 1.04f, random, kFaceJitter), centre);
            }
        }
    }
    // One triangle per corner closes the gap between three strips, making 6 + 12 + 8 = 26 faces in
    // all.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                b.face({shear(Vector3(sx * h.x, sy * in.y, sz * in.z)),
                        shear(Vector3(sx * in.x, sy * h.y, sz * in.z)),
                        shear(Vector3(sx * in.x, sy * in.y, sz * h.z))},
                       shadeVariant(color * 1.04f, random, kFaceJitter), centre);
            }
        }
    }
}

} // namespace engine::shape
