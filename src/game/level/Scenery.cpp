/*
 * Builds faceted level art from a few parameters per shape. Each build clamps its counts, seeds
 * its own random stream, derives points from the fields and hands the facets to the mesh builder,
 * while fingerprint hashes the fields that build reads. The order of the random draws is part of
 * the look: a draw added, removed or moved changes those after it in the stream. Rock and TurfLip
 * meet without a gap because both take their edge from islandOutline with the same seed, sides and
 * radius.
 */
#include "game/level/Scenery.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Type.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ShapeParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The numbers repeat the declaration order of the enum, so a style inserted before Round has to be
// renumbered here as well.
REGISTER_ENUM(Quel::Level::TreeStyle, {"Pine", 0}, {"Round", 1});
REGISTER_TYPE(Quel::Level::Rock);
REGISTER_TYPE(Quel::Level::TurfLip);
REGISTER_TYPE(Quel::Level::Plank);
REGISTER_TYPE(Quel::Level::Rope);
REGISTER_TYPE(Quel::Level::Tree);
REGISTER_TYPE(Quel::Level::Tuft);

namespace Quel::Level {

using engine::Color;
using engine::Color32;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Shape;
using engine::ShapeHash;
using engine::ShapeRandom;
using engine::Type;
using engine::Vector2;
using engine::Vector3;
using engine::shadeVariant;
using engine::shape::ball;
using engine::shape::band;
using engine::shape::bevelledBox;
using engine::shape::cap;
using engine::shape::ring;
namespace math = engine::math;

namespace {

// The outline shared by a rock's top and its turf lip.
std::vector<Vector2> islandOutline(uint32_t seed, int sides, float radius)
{
    // The outline has a stream of its own, so Rock and TurfLip get the same corners although their
    // other draws differ. The unsigned product may wrap, which is well defined.
    ShapeRandom random(seed * 7919u + 17u);
    std::vector<Vector2> out;
    float step = 2.0f * math::kPi / static_cast<float>(sides);
    for (int k = 0; k < sides; ++k) {
        // Jitter of at most 0.22 of a step leaves neighbours at least 0.56 of a step apart, so
        // corners keep their order round the centre. With 7 sides a step is about 51 degrees and
        // the smallest gap about 29.
        float a = step * (static_cast<float>(k) + random.range(-0.22f, 0.22f));
        // A radius of 3 puts the corners between 2.52 and 3.24 m from the centre.
        float r = radius * random.range(0.84f, 1.08f);
        out.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return out;
}

Vector3 at(const Vector2& xz, float y)
{
    return Vector3(xz.x, y, xz.y);
}

} // namespace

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

// Covers each field that build reads, the inherited `color` included. A new parameter that alters
// the mesh belongs here too, or two different rocks would give the same hash.
uint64_t Rock::fingerprint() const
{
    return ShapeHash().add(radius).add(depth).add(sides).add(rings).add(seed).add(color).add(topColor).value();
}

void Rock::build(MeshBuilder& b) const
{
    // Three corners are the fewest that enclose an area; the upper bounds keep the facet count
    // small whatever a scene file holds.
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
        // Dividing by one more than the number of bands keeps the last ring short of the point: 3
        // bands give t = 0.25, 0.5 and 0.75, and the tip stands at 1.
        float t = static_cast<float>(j) / static_cast<float>(bands + 1);
        // Wide under the top, then narrowing quickly: the bulb of rock islands in the sky.
        float y = -d * std::pow(t, 1.15f);
        // For 3 bands the rings shrink to about 0.79, 0.54 and 0.29 of the outline before jitter,
        // while a depth of 4 sets them about 0.81, 1.80 and 2.87 m down.
        float scale = std::pow(1.0f - t, 0.9f) * (j == 1 ? 1.02f : 1.0f);
        // The drift adds up from ring to ring, so the rock leans as a whole instead of wobbling
        // about its axis. Rings take it times t, which leaves those near the top almost centred
        // under the turf.
        drift += Vector2(random.range(-0.08f, 0.08f), random.range(-0.08f, 0.08f)) * r;
        // One angle for the whole ring, up to about 10 degrees either way, so the edges between
        // rings run askew while the corners keep their order.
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

    // The last argument is a point on the inner side; lying below the flat top, it makes the cap
    // face up.
    cap(b, levels[0], shadeVariant(topColor, random, 0.02f), Vector3(0.0f, -1.0f, 0.0f));
    for (std::size_t j = 0; j + 1 < levels.size(); ++j) {
        float t = static_cast<float>(j) / static_cast<float>(levels.size());
        // Bands darken downwards: with 4 levels t is 0, 0.25 and 0.5, so the lowest band has 86%
        // of the colour's brightness and the facets at the point 66%.
        Color shade = math::lerp(color, color * 0.72f, t);
        // Alpha is set back to 1 because the scaled colour would otherwise carry a scaled alpha.
        shade.a = 1.0f;
        float y = (levels[j][0].y + levels[j + 1][0].y) * 0.5f;
        band(b, levels[j], levels[j + 1], shade, random, 0.07f, Vector3(drift.x * 0.5f, y, drift.y * 0.5f));
    }
    const std::vector<Vector3>& last = levels.back();
    Color bottom = color * 0.66f;
    bottom.a = 1.0f;
    // The last ring closes in a fan to the tip; the modulo joins the final corner to the first.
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
    return ShapeHash()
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
    // Midpoints lie on the straight edges between corners, so the doubled outline still follows
    // the rock. Even indices are corners and odd ones midpoints, which the hem below relies on.
    for (int k = 0; k < n; ++k) {
        Vector2 a = outline[static_cast<std::size_t>(k)];
        Vector2 c = outline[static_cast<std::size_t>((k + 1) % n)];
        fine.push_back(a);
        fine.push_back((a + c) * 0.5f);
    }
    // Moves a point outwards by scaling about the centre, so the distance is exact only at radius
    // r. With r = 3 and 0.15 m the factor is 1.05, and a corner at 2.52 m moves 0.126 m.
    auto grow = [&](const Vector2& p, float metres) { return p * (1.0f + metres / r); };
    std::vector<Vector3> top;
    std::vector<Vector3> shoulder;
    std::vector<Vector3> hem;
    std::vector<Vector3> inner;
    for (std::size_t k = 0; k < fine.size(); ++k) {
        const Vector2& p = fine[k];
        // Each outline point yields one point in four rings, from the top over the widest shoulder
        // down to the hem and in under it. Equal indices in the rings belong together when the
        // bands join them.
        top.push_back(at(grow(p, overhang * 0.3f), thickness));
        shoulder.push_back(at(grow(p, overhang), thickness * 0.45f));
        // Corners hang lower than midpoints on the whole, which makes the wave: a drip of 0.3
        // gives 0.18 to 0.45 m at corners and 0.09 to 0.30 m between them.
        float hang = drip * ((k % 2 == 0) ? random.range(0.6f, 1.5f) : random.range(0.3f, 1.0f));
        // The further a point hangs, the more it is drawn in, following the rock as it narrows
        // below its top.
        hem.push_back(at(grow(p, overhang * 0.55f - hang * 0.25f), -hang));
        // Level with the hem but inside the outline, so the underside runs back towards the rock
        // instead of ending in a bare edge.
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
    // The bands share their rings, so the surface has no gaps between them. The last one takes its
    // inner point from above the lip, which turns the underside downwards.
    band(b, top, shoulder, color, random, 0.04f, Vector3(0.0f, thickness * 0.5f, 0.0f));
    band(b, shoulder, hem, side, random, 0.05f, Vector3(0.0f, 0.0f, 0.0f));
    band(b, hem, inner, under, random, 0.05f, Vector3(0.0f, thickness * 3.0f, 0.0f));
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
    return ShapeHash().add(length).add(width).add(thickness).add(seed).add(color).value();
}

void Plank::build(MeshBuilder& b) const
{
    ShapeRandom random(seed * 48271u + 7u);
    // One slope per end, drawn once, keeps each sawn end a flat plane; a draw per corner would
    // twist it.
    float slopeLeft = random.range(-0.12f, 0.12f);
    float slopeRight = random.range(-0.12f, 0.12f);
    Vector3 half(std::max(length, 1e-3f) * 0.5f, std::max(thickness, 1e-3f) * 0.5f,
                 std::max(width, 1e-3f) * 0.5f);
    // At 35% of the smaller half size, the chamfers of opposite edges cannot meet. The default
    // plank gets 0.35 * 0.03 = 0.0105 m.
    float bevel = std::min(half.y, half.z) * 0.35f;
    Color wood = color * random.range(0.92f, 1.06f);
    wood.a = 1.0f;
    // The ends are sawn a little off square.
    bevelledBox(b, half, bevel, wood, random, [&](const Vector3& p) {
        Vector3 q = p;
        // Shifts each end along x in proportion to z: at z = 0.15 and a slope of 0.12 the corner
        // moves 0.018 m.
        q.x += (p.x > 0.0f ? slopeRight : slopeLeft) * p.z;
        return q;
    });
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
    return ShapeHash().add(start).add(end).add(radius).add(sag).add(segments).add(color).value();
}

void Rope::build(MeshBuilder& b) const
{
    constexpr int kSides = 5;
    int n = std::clamp(segments, 1, 64);
    float r = std::max(radius, 1e-4f);
    // A rope has no seed field; the fixed seed only varies the facet shades.
    ShapeRandom random(37);
    std::vector<Vector3> path;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        // The parabola 4t(1 - t) is 0 at both ends and 1 in the middle, so the ends stay fixed: a
        // sag of 0.2 lowers t = 0.25 by 0.15 and t = 0.5 by 0.2.
        path.push_back(math::lerp(start, end, t) + Vector3(0.0f, -sag * 4.0f * t * (1.0f - t), 0.0f));
    }
    std::vector<std::vector<Vector3>> rings;
    for (int i = 0; i <= n; ++i) {
        // The direction runs between both neighbours, which tilts the ring evenly at a bend; the
        // clamped indices leave the end points with one neighbour and themselves.
        Vector3 along = math::normalizeSafe(path[static_cast<std::size_t>(std::min(i + 1, n))] -
                                            path[static_cast<std::size_t>(std::max(i - 1, 0))]);
        // Neighbours can coincide, as when start equals end, and a rotation needs some direction
        // to look along.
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
    return ShapeHash()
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
    // The trunk ends inside the foliage. At a height of 2.5 a pine's trunk reaches 1.0 m while its
    // lowest cone starts near 0.55 m.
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
            // Each cone starts below the apex of the one before, so the layers overlap. With 3
            // layers and a height of 2.5 the bases lie near 0.55, 1.01 and 1.47 m and the apexes
            // near 1.60, 1.98 and 2.35 m.
            float baseY = h * (0.22f + 0.55f * t);
            float coneHeight = h * (0.42f - 0.1f * t);
            float r = crownRadius * (1.0f - 0.5f * t) * random.range(0.92f, 1.05f);
            std::vector<Vector3> base = ring(7, r, baseY, random.next());
            for (Vector3& p : base) {
                // Height is left out of the scaling and shifted on its own by up to 4% of the
                // tree's height, so upper cones are not jittered more than lower ones.
                p *= Vector3(random.range(0.9f, 1.1f), 1.0f, random.range(0.9f, 1.1f));
                p.y += random.range(-0.04f, 0.04f) * h;
            }
            Vector3 apex(random.range(-0.03f, 0.03f) * h, baseY + coneHeight,
                         random.range(-0.03f, 0.03f) * h);
            Color leaf = color * (1.0f + 0.06f * t);
            leaf.a = 1.0f;
            // Above the base and below the apex, this point serves as the inner side for both the
            // slopes and the underside.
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
            // The first ball sits centred over the trunk at full size and hides its end. Its angle
            // and height draws are made all the same, so they remain part of the stream.
            if (k == 0) {
                centre = Vector3(0.0f, trunkTop + crownRadius * 0.55f, 0.0f);
            }
            float r = crownRadius * (k == 0 ? 1.0f : random.range(0.55f, 0.75f));
            Color leaf = color * random.range(0.94f, 1.08f);
            leaf.a = 1.0f;
            // Each ball gets its own seed. A tree seed of 1 gives 32, 33, 34 and so on; steps of
            // 31 with at most 6 balls keep neighbouring tree seeds from sharing one.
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
    return ShapeHash().add(blades).add(height).add(radius).add(seed).add(color).value();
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
        // At right angles to the direction from the centre, so each blade turns its flat face
        // outwards.
        Vector3 side(-std::sin(a), 0.0f, std::cos(a));
        float w = std::max(radius * 0.25f, 0.01f);
        // The tip lies 1.8 times as far out as the foot, so the blades fan open: a foot at 0.10 m
        // has its tip at 0.18 m.
        Vector3 tip = foot * 1.8f + Vector3(0.0f, height * random.range(0.6f, 1.1f), 0.0f);
        Color blade = color * random.range(0.85f, 1.12f);
        blade.a = 1.0f;
        // A blade is one flat triangle with no back of its own, so it is added for both sides.
        b.twoSided({foot - side * w, tip, foot + side * w}, Color32(blade));
    }
}

} // namespace Quel::Level
