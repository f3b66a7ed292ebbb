#include "engine/render/Shapes.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Type.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

REGISTER_ENUM(engine::TreeStyle, {"Pine", 0}, {"Round", 1});
REGISTER_TYPE(engine::BevelBox);
REGISTER_TYPE(engine::Rock);
REGISTER_TYPE(engine::TurfLip);
REGISTER_TYPE(engine::Cylinder);
REGISTER_TYPE(engine::Plank);
REGISTER_TYPE(engine::Capsule);
REGISTER_TYPE(engine::Sphere);
REGISTER_TYPE(engine::Rope);
REGISTER_TYPE(engine::Tree);
REGISTER_TYPE(engine::Tuft);
REGISTER_TYPE(engine::FlatQuad);

namespace engine {

namespace {

constexpr float kFaceJitter = 0.035f; ///< Brightness spread between neighbouring faces.

/// FNV-1a over the bytes of each value.
class Hasher {
public:
    template <class T>
    Hasher& add(const T& v)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) {
            h_ ^= b;
            h_ *= 1099511628211ull;
        }
        return *this;
    }
    uint64_t value() const { return h_ == 0 ? 1 : h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

Vector3 axisPoint(int axis, float a, int otherA, float b, float c)
{
    Vector3 p(0.0f);
    p[axis] = a;
    p[otherA] = b;
    p[3 - axis - otherA] = c;
    return p;
}

// A chamfered box of half-size `h`; `shear(p)` moves points afterwards (plank ends).
template <class Shear>
void bevelledBox(MeshBuilder& b, Vector3 h, float bevel, const Color& color, ShapeRandom& random, Shear shear)
{
    h = glm::max(h, Vector3(1e-4f));
    float bv = math::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.98f);
    Vector3 in = h - Vector3(bv);
    Vector3 centre(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3;
        int v = (axis + 2) % 3;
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

// The outline shared by a rock's top and its turf lip.
std::vector<Vector2> islandOutline(uint32_t seed, int sides, float radius)
{
    ShapeRandom random(seed * 7919u + 17u);
    std::vector<Vector2> out;
    float step = 2.0f * math::kPi / static_cast<float>(sides);
    for (int k = 0; k < sides; ++k) {
        float a = step * (static_cast<float>(k) + random.range(-0.22f, 0.22f));
        float r = radius * random.range(0.84f, 1.08f);
        out.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return out;
}

Vector3 at(const Vector2& xz, float y)
{
    return Vector3(xz.x, y, xz.y);
}

// A ring of points around the y axis.
std::vector<Vector3> ring(int sides, float radius, float y, float turn = 0.0f)
{
    std::vector<Vector3> out;
    for (int k = 0; k < sides; ++k) {
        float a = 2.0f * math::kPi * (static_cast<float>(k) + turn) / static_cast<float>(sides);
        out.emplace_back(std::cos(a) * radius, y, std::sin(a) * radius);
    }
    return out;
}

// Quads between two rings of equal size, each split along a diagonal so warped ones stay flat.
void band(MeshBuilder& b, const std::vector<Vector3>& upper, const std::vector<Vector3>& lower,
          const Color& color, ShapeRandom& random, float jitter, const Vector3& inside)
{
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

// A subdivided icosahedron around `centre`, scaled per axis, corners optionally pushed about.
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
    for (int s = 0; s < std::clamp(subdivisions, 0, 3); ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
        auto mid = [&](uint32_t a, uint32_t c) {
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
        float k = seed ? 1.0f + bumps.range(-bumpiness, bumpiness) : 1.0f;
        placed[i] = centre + v[i] * radii * k;
    }
    for (const auto& f : faces) {
        b.face({placed[f[0]], placed[f[1]], placed[f[2]]}, shadeVariant(color, shade, kFaceJitter), centre);
    }
}

} // namespace

// --- BevelBox ---

void BevelBox::reflect(Type<BevelBox>& type)
{
    type.base<Shape>().field("size", &BevelBox::size).field("bevel", &BevelBox::bevel);
}

uint64_t BevelBox::fingerprint() const
{
    return Hasher().add(size).add(bevel).add(color).value();
}

void BevelBox::build(MeshBuilder& b) const
{
    ShapeRandom random(11);
    bevelledBox(b, size * 0.5f, bevel, color, random, [](const Vector3& p) { return p; });
}

// --- FlatQuad ---

void FlatQuad::reflect(Type<FlatQuad>& type)
{
    type.base<Shape>().field("size", &FlatQuad::size);
}

uint64_t FlatQuad::fingerprint() const
{
    return Hasher().add(size).add(color).value();
}

void FlatQuad::build(MeshBuilder& b) const
{
    Vector2 h = glm::max(size, Vector2(1e-4f)) * 0.5f;
    Vector3 normal(0.0f, 0.0f, -1.0f);
    Color32 c(color);
    uint32_t lowerLeft = b.vertex(Vector3(-h.x, -h.y, 0.0f), normal, c, Vector2(0.0f, 0.0f));
    uint32_t lowerRight = b.vertex(Vector3(h.x, -h.y, 0.0f), normal, c, Vector2(1.0f, 0.0f));
    uint32_t upperRight = b.vertex(Vector3(h.x, h.y, 0.0f), normal, c, Vector2(1.0f, 1.0f));
    uint32_t upperLeft = b.vertex(Vector3(-h.x, h.y, 0.0f), normal, c, Vector2(0.0f, 1.0f));
    b.triangle(lowerLeft, lowerRight, upperRight);
    b.triangle(lowerLeft, upperRight, upperLeft);
}

// --- Rock ---

void Rock::reflect(Type<Rock>& type)
{
    type.base<Shape>()
        .field("radius", &Rock::radius)
        .field("depth", &Rock::depth)
        .field("sides", &Rock::sides)
        .field("rings", &Rock::rings)
        .field("seed", &Rock::seed)
        .field("topColor", &Rock::topColor);
}

uint64_t Rock::fingerprint() const
{
    return Hasher().add(radius).add(depth).add(sides).add(rings).add(seed).add(color).add(topColor).value();
}

void Rock::build(MeshBuilder& b) const
{
    int n = std::clamp(sides, 3, 32);
    int bands = std::clamp(rings, 1, 8);
    float r = std::max(radius, 0.05f);
    float d = std::max(depth, 0.05f);
    ShapeRandom random(seed * 104729u + 3u);
    std::vector<Vector2> outline = islandOutline(seed, n, r);

    std::vector<std::vector<Vector3>> levels;
    std::vector<Vector3> top;
    for (const Vector2& p : outline) {
        top.push_back(at(p, 0.0f));
    }
    levels.push_back(top);
    Vector2 drift(0.0f);
    for (int j = 1; j <= bands; ++j) {
        float t = static_cast<float>(j) / static_cast<float>(bands + 1);
        // Wide under the top, then narrowing quickly: the bulb of rock islands in the sky.
        float y = -d * std::pow(t, 1.15f);
        float scale = std::pow(1.0f - t, 0.9f) * (j == 1 ? 1.02f : 1.0f);
        drift += Vector2(random.range(-0.08f, 0.08f), random.range(-0.08f, 0.08f)) * r;
        float twist = random.range(-0.18f, 0.18f);
        std::vector<Vector3> level;
        for (int k = 0; k < n; ++k) {
            Vector2 p = outline[static_cast<std::size_t>(k)];
            float c = std::cos(twist);
            float s = std::sin(twist);
            Vector2 q(p.x * c - p.y * s, p.x * s + p.y * c);
            q *= scale * random.range(0.85f, 1.1f);
            level.push_back(at(q + drift * t, y * random.range(0.94f, 1.06f)));
        }
        levels.push_back(level);
    }
    Vector3 tip(drift.x + random.range(-0.1f, 0.1f) * r, -d, drift.y + random.range(-0.1f, 0.1f) * r);

    cap(b, levels[0], shadeVariant(topColor, random, 0.02f), Vector3(0.0f, -1.0f, 0.0f));
    for (std::size_t j = 0; j + 1 < levels.size(); ++j) {
        float t = static_cast<float>(j) / static_cast<float>(levels.size());
        Color shade = math::lerp(color, color * 0.72f, t);
        shade.a = 1.0f;
        float y = (levels[j][0].y + levels[j + 1][0].y) * 0.5f;
        band(b, levels[j], levels[j + 1], shade, random, 0.07f, Vector3(drift.x * 0.5f, y, drift.y * 0.5f));
    }
    const std::vector<Vector3>& last = levels.back();
    Color bottom = color * 0.66f;
    bottom.a = 1.0f;
    for (std::size_t k = 0; k < last.size(); ++k) {
        const Vector3& a = last[k];
        const Vector3& c = last[(k + 1) % last.size()];
        Vector3 axis(drift.x, (last[0].y + tip.y) * 0.5f, drift.y);
        b.face({a, c, tip}, shadeVariant(bottom, random, 0.07f), axis);
    }
}

// --- TurfLip ---

void TurfLip::reflect(Type<TurfLip>& type)
{
    type.base<Shape>()
        .field("radius", &TurfLip::radius)
        .field("sides", &TurfLip::sides)
        .field("seed", &TurfLip::seed)
        .field("thickness", &TurfLip::thickness)
        .field("overhang", &TurfLip::overhang)
        .field("drip", &TurfLip::drip);
}

uint64_t TurfLip::fingerprint() const
{
    return Hasher()
        .add(radius)
        .add(sides)
        .add(seed)
        .add(thickness)
        .add(overhang)
        .add(drip)
        .add(color)
        .value();
}

void TurfLip::build(MeshBuilder& b) const
{
    int n = std::clamp(sides, 3, 32);
    float r = std::max(radius, 0.05f);
    std::vector<Vector2> outline = islandOutline(seed, n, r);
    ShapeRandom random(seed * 15485863u + 5u);
    // Two points a side, so the lip's hem can wave.
    std::vector<Vector2> fine;
    for (int k = 0; k < n; ++k) {
        Vector2 a = outline[static_cast<std::size_t>(k)];
        Vector2 c = outline[static_cast<std::size_t>((k + 1) % n)];
        fine.push_back(a);
        fine.push_back((a + c) * 0.5f);
    }
    auto grow = [&](const Vector2& p, float metres) { return p * (1.0f + metres / r); };
    std::vector<Vector3> top;
    std::vector<Vector3> shoulder;
    std::vector<Vector3> hem;
    std::vector<Vector3> inner;
    for (std::size_t k = 0; k < fine.size(); ++k) {
        const Vector2& p = fine[k];
        top.push_back(at(grow(p, overhang * 0.3f), thickness));
        shoulder.push_back(at(grow(p, overhang), thickness * 0.45f));
        float hang = drip * ((k % 2 == 0) ? random.range(0.6f, 1.5f) : random.range(0.3f, 1.0f));
        hem.push_back(at(grow(p, overhang * 0.55f - hang * 0.25f), -hang));
        inner.push_back(at(grow(p, -0.05f - hang * 0.3f), -hang));
    }
    // The top as a low fan of facets around a slightly raised middle, each its own shade.
    Vector3 middle(0.0f, thickness + std::min(r * 0.015f, 0.08f), 0.0f);
    for (std::size_t k = 0; k < top.size(); ++k) {
        b.face({top[k], top[(k + 1) % top.size()], middle}, shadeVariant(color, random, 0.035f),
               Vector3(0.0f, -1.0f, 0.0f));
    }
    Color side = color * 0.9f;
    side.a = 1.0f;
    Color under = color * 0.7f;
    under.a = 1.0f;
    band(b, top, shoulder, color, random, 0.04f, Vector3(0.0f, thickness * 0.5f, 0.0f));
    band(b, shoulder, hem, side, random, 0.05f, Vector3(0.0f, 0.0f, 0.0f));
    band(b, hem, inner, under, random, 0.05f, Vector3(0.0f, thickness * 3.0f, 0.0f));
}

// --- Cylinder ---

void Cylinder::reflect(Type<Cylinder>& type)
{
    type.base<Shape>()
        .field("radius", &Cylinder::radius)
        .field("height", &Cylinder::height)
        .field("sides", &Cylinder::sides)
        .field("bevel", &Cylinder::bevel);
}

uint64_t Cylinder::fingerprint() const
{
    return Hasher().add(radius).add(height).add(sides).add(bevel).add(color).value();
}

void Cylinder::build(MeshBuilder& b) const
{
    int n = std::clamp(sides, 3, 48);
    float r = std::max(radius, 1e-3f);
    float h = std::max(height, 1e-3f) * 0.5f;
    float bv = math::clamp(bevel, 0.0f, std::min(r, h) * 0.9f);
    ShapeRandom random(23);
    std::vector<Vector3> topCap = ring(n, r - bv, h);
    std::vector<Vector3> upper = ring(n, r, h - bv);
    std::vector<Vector3> lower = ring(n, r, -h + bv);
    std::vector<Vector3> bottomCap = ring(n, r - bv, -h);
    Vector3 centre(0.0f);
    cap(b, topCap, shadeVariant(color * 1.05f, random, 0.02f), centre);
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

// --- Plank ---

void Plank::reflect(Type<Plank>& type)
{
    type.base<Shape>()
        .field("length", &Plank::length)
        .field("width", &Plank::width)
        .field("thickness", &Plank::thickness)
        .field("seed", &Plank::seed);
}

uint64_t Plank::fingerprint() const
{
    return Hasher().add(length).add(width).add(thickness).add(seed).add(color).value();
}

void Plank::build(MeshBuilder& b) const
{
    ShapeRandom random(seed * 48271u + 7u);
    float slopeLeft = random.range(-0.12f, 0.12f);
    float slopeRight = random.range(-0.12f, 0.12f);
    Vector3 half(std::max(length, 1e-3f) * 0.5f, std::max(thickness, 1e-3f) * 0.5f,
                 std::max(width, 1e-3f) * 0.5f);
    float bevel = std::min(half.y, half.z) * 0.35f;
    Color wood = color * random.range(0.92f, 1.06f);
    wood.a = 1.0f;
    // The ends are sawn a little off square.
    bevelledBox(b, half, bevel, wood, random, [&](const Vector3& p) {
        Vector3 q = p;
        q.x += (p.x > 0.0f ? slopeRight : slopeLeft) * p.z;
        return q;
    });
}

// --- Capsule ---

void Capsule::reflect(Type<Capsule>& type)
{
    type.base<Shape>()
        .field("radius", &Capsule::radius)
        .field("height", &Capsule::height)
        .field("sides", &Capsule::sides);
}

uint64_t Capsule::fingerprint() const
{
    return Hasher().add(radius).add(height).add(sides).add(color).value();
}

void Capsule::build(MeshBuilder& b) const
{
    int n = std::clamp(sides, 4, 48);
    float r = std::max(radius, 1e-3f);
    float half = std::max(height * 0.5f - r, 0.0f);
    constexpr int kCapRings = 3;
    ShapeRandom random(29);
    std::vector<std::vector<Vector3>> rings;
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
    for (std::size_t k = 0; k < rings.front().size(); ++k) {
        b.face({rings.front()[k], rings.front()[(k + 1) % rings.front().size()], top},
               shadeVariant(color, random, kFaceJitter), centre);
        b.face({rings.back()[k], rings.back()[(k + 1) % rings.back().size()], bottom},
               shadeVariant(color, random, kFaceJitter), centre);
    }
    for (std::size_t j = 0; j + 1 < rings.size(); ++j) {
        band(b, rings[j], rings[j + 1], color, random, kFaceJitter, centre);
    }
}

// --- Sphere ---

void Sphere::reflect(Type<Sphere>& type)
{
    type.base<Shape>()
        .field("radius", &Sphere::radius)
        .field("subdivisions", &Sphere::subdivisions)
        .field("squash", &Sphere::squash)
        .field("seed", &Sphere::seed);
}

uint64_t Sphere::fingerprint() const
{
    return Hasher().add(radius).add(subdivisions).add(squash).add(seed).add(color).value();
}

void Sphere::build(MeshBuilder& b) const
{
    ShapeRandom shade(31 + seed);
    ball(b, Vector3(0.0f), squash * std::max(radius, 1e-3f), subdivisions, seed, 0.12f, color, shade);
}

// --- Rope ---

void Rope::reflect(Type<Rope>& type)
{
    type.base<Shape>()
        .field("start", &Rope::start)
        .field("end", &Rope::end)
        .field("radius", &Rope::radius)
        .field("sag", &Rope::sag)
        .field("segments", &Rope::segments);
}

uint64_t Rope::fingerprint() const
{
    return Hasher().add(start).add(end).add(radius).add(sag).add(segments).add(color).value();
}

void Rope::build(MeshBuilder& b) const
{
    constexpr int kSides = 5;
    int n = std::clamp(segments, 1, 64);
    float r = std::max(radius, 1e-4f);
    ShapeRandom random(37);
    std::vector<Vector3> path;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        path.push_back(math::lerp(start, end, t) + Vector3(0.0f, -sag * 4.0f * t * (1.0f - t), 0.0f));
    }
    std::vector<std::vector<Vector3>> rings;
    for (int i = 0; i <= n; ++i) {
        Vector3 along = math::normalizeSafe(path[static_cast<std::size_t>(std::min(i + 1, n))] -
                                            path[static_cast<std::size_t>(std::max(i - 1, 0))]);
        if (math::lengthSquared(along) == 0.0f) {
            along = math::kRight;
        }
        Quaternion q = math::lookRotation(along, math::kUp);
        std::vector<Vector3> ringPoints;
        for (int k = 0; k < kSides; ++k) {
            // Twisted a little per segment: the strands of a laid rope.
            float a = 2.0f * math::kPi * (static_cast<float>(k) + 0.35f * static_cast<float>(i)) / kSides;
            ringPoints.push_back(path[static_cast<std::size_t>(i)] +
                                 q * Vector3(std::cos(a) * r, std::sin(a) * r, 0.0f));
        }
        rings.push_back(ringPoints);
    }
    for (int i = 0; i < n; ++i) {
        Vector3 inside = (path[static_cast<std::size_t>(i)] + path[static_cast<std::size_t>(i + 1)]) * 0.5f;
        band(b, rings[static_cast<std::size_t>(i)], rings[static_cast<std::size_t>(i + 1)], color, random,
             0.06f, inside);
    }
}

// --- Tree ---

void Tree::reflect(Type<Tree>& type)
{
    type.base<Shape>()
        .field("style", &Tree::style)
        .field("height", &Tree::height)
        .field("trunkRadius", &Tree::trunkRadius)
        .field("crownRadius", &Tree::crownRadius)
        .field("layers", &Tree::layers)
        .field("seed", &Tree::seed)
        .field("trunkColor", &Tree::trunkColor);
}

uint64_t Tree::fingerprint() const
{
    return Hasher()
        .add(style)
        .add(height)
        .add(trunkRadius)
        .add(crownRadius)
        .add(layers)
        .add(seed)
        .add(color)
        .add(trunkColor)
        .value();
}

void Tree::build(MeshBuilder& b) const
{
    ShapeRandom random(seed * 69069u + 13u);
    float h = std::max(height, 0.1f);
    int count = std::clamp(layers, 1, 6);
    float trunkTop = style == TreeStyle::Pine ? h * 0.4f : h * 0.6f;
    {
        std::vector<Vector3> base = ring(6, trunkRadius, 0.0f);
        std::vector<Vector3> top = ring(6, trunkRadius * 0.7f, trunkTop);
        Vector3 inside(0.0f, trunkTop * 0.5f, 0.0f);
        band(b, top, base, trunkColor, random, 0.05f, inside);
    }
    if (style == TreeStyle::Pine) {
        for (int k = 0; k < count; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(count);
            float baseY = h * (0.22f + 0.55f * t);
            float coneHeight = h * (0.42f - 0.1f * t);
            float r = crownRadius * (1.0f - 0.5f * t) * random.range(0.92f, 1.05f);
            std::vector<Vector3> base = ring(7, r, baseY, random.next());
            for (Vector3& p : base) {
                p *= Vector3(random.range(0.9f, 1.1f), 1.0f, random.range(0.9f, 1.1f));
                p.y += random.range(-0.04f, 0.04f) * h;
            }
            Vector3 apex(random.range(-0.03f, 0.03f) * h, baseY + coneHeight,
                         random.range(-0.03f, 0.03f) * h);
            Color leaf = color * (1.0f + 0.06f * t);
            leaf.a = 1.0f;
            Vector3 inside(0.0f, baseY + coneHeight * 0.3f, 0.0f);
            for (std::size_t i = 0; i < base.size(); ++i) {
                b.face({base[i], base[(i + 1) % base.size()], apex}, shadeVariant(leaf, random, 0.06f),
                       inside);
            }
            Color under = color * 0.7f;
            under.a = 1.0f;
            cap(b, base, shadeVariant(under, random, 0.03f), inside);
        }
    } else {
        for (int k = 0; k < count; ++k) {
            float a = 2.0f * math::kPi * static_cast<float>(k) / static_cast<float>(count) +
                      random.range(0.0f, 1.0f);
            float spread = count == 1 ? 0.0f : crownRadius * 0.45f;
            Vector3 centre(std::cos(a) * spread, trunkTop + crownRadius * random.range(0.2f, 0.6f),
                           std::sin(a) * spread);
            if (k == 0) {
                centre = Vector3(0.0f, trunkTop + crownRadius * 0.55f, 0.0f);
            }
            float r = crownRadius * (k == 0 ? 1.0f : random.range(0.55f, 0.75f));
            Color leaf = color * random.range(0.94f, 1.08f);
            leaf.a = 1.0f;
            ball(b, centre, Vector3(r, r * 0.85f, r), 1, seed * 31u + static_cast<uint32_t>(k) + 1u, 0.1f,
                 leaf, random);
        }
    }
}

// --- Tuft ---

void Tuft::reflect(Type<Tuft>& type)
{
    type.base<Shape>()
        .field("blades", &Tuft::blades)
        .field("height", &Tuft::height)
        .field("radius", &Tuft::radius)
        .field("seed", &Tuft::seed);
}

uint64_t Tuft::fingerprint() const
{
    return Hasher().add(blades).add(height).add(radius).add(seed).add(color).value();
}

void Tuft::build(MeshBuilder& b) const
{
    ShapeRandom random(seed * 16807u + 19u);
    int n = std::clamp(blades, 1, 64);
    for (int i = 0; i < n; ++i) {
        float a =
            2.0f * math::kPi * (static_cast<float>(i) + random.range(-0.3f, 0.3f)) / static_cast<float>(n);
        float d = radius * random.range(0.2f, 1.0f);
        Vector3 foot(std::cos(a) * d, 0.0f, std::sin(a) * d);
        Vector3 side(-std::sin(a), 0.0f, std::cos(a));
        float w = std::max(radius * 0.25f, 0.01f);
        Vector3 tip = foot * 1.8f + Vector3(0.0f, height * random.range(0.6f, 1.1f), 0.0f);
        Color blade = color * random.range(0.85f, 1.12f);
        blade.a = 1.0f;
        b.twoSided({foot - side * w, tip, foot + side * w}, Color32(blade));
    }
}

} // namespace engine
