/*
 * Turns a sprite, or a plain white texel, into the quads and triangles of a simple, sliced or
 * partly filled picture. The setters store a value and dirty the mesh only when it really changes;
 * populateMesh later reads them all together. Both the mesh and the preferred size start from
 * frame(), which describes the visible part of the texture, and from unitsPerPixel(), which
 * converts its pixels to canvas units. Radial fills share one routine, addSweep, and differ only
 * in centre, start angle and sweep.
 */
#include "engine/ui/Image.h"

#include "engine/core/Type.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_TYPE(engine::Image);
REGISTER_ENUM(engine::Image::Type, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2});
REGISTER_ENUM(engine::Image::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2},
              {"Radial180", 3}, {"Radial360", 4});

// engine::Type is written out because inside Image the plain name Type means the nested enum.
void Image::reflect(engine::Type<Image>& type)
{
    type.base<Graphic>()
        // A field, so that copies of templates keep it; code sets it through setSprite.
        .field("sprite", &Image::sprite_)
        .property("type", &Image::type, &Image::setType)
        .property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise)
        .property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect)
        .property("fillCenter", &Image::fillCenter, &Image::setFillCenter);
}

namespace {

// Stores the value and tells whether it was new, so that setters can skip the rebuild for a
// repeated value.
template <class T>
bool differs(T& field, T value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

// Maps a point of r to the same relative place in uv. The lower bound on the divisors keeps an
// empty rectangle from dividing by zero, and a uv of no size, as for the white texel, gives one
// coordinate everywhere.
Vector2 uvAt(const Rect& r, const Rect& uv, Vector2 p)
{
    Vector2 t((p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f));
    return uv.min() + uv.size() * t;
}

UIVertex vertexAt(const Rect& r, const Rect& uv, Vector2 p, const Color& color)
{
    return UIVertex{Vector3(p, 0.0f), uvAt(r, uv, p), color};
}

// Where the ray from `c` (inside or on the rectangle) at `angle` radians leaves the rectangle.
Vector2 exitPoint(const Rect& r, Vector2 c, float angle)
{
    // Each axis gives the distance to the wall the ray heads for, and the nearer wall wins. In a
    // 100 by 50 rectangle, from the centre at 45 degrees, the side is about 70.7 away and the top
    // 35.4, so the ray leaves at (75, 50). An axis the ray hardly moves along is skipped, as its
    // division would blow up.
    Vector2 d(std::cos(angle), std::sin(angle));
    float t = math::kInfinity;
    if (d.x > 1e-6f) {
        t = std::min(t, (r.xMax() - c.x) / d.x);
    } else if (d.x < -1e-6f) {
        t = std::min(t, (r.xMin() - c.x) / d.x);
    }
    if (d.y > 1e-6f) {
        t = std::min(t, (r.yMax() - c.y) / d.y);
    } else if (d.y < -1e-6f) {
        t = std::min(t, (r.yMin() - c.y) / d.y);
    }
    // Rounding can put c a hair outside the rectangle; the clamp keeps the ray from running
    // backwards.
    return c + d * std::max(t, 0.0f);
}

// A fan about `c` from `start` through `sweep` radians (positive: counter-clockwise), clipped to the
// rectangle: one triangle between each pair of consecutive boundary points, with the corners that
// the sweep passes in between.
void addSweep(UIMesh& mesh, const Rect& r, const Rect& uv, Vector2 c, float start, float sweep,
              const Color& color)
{
    if (std::abs(sweep) < 1e-6f) {
        return;
    }
    std::vector<float> angles{start};
    const Vector2 corners[] = {r.min(), Vector2(r.xMax(), r.yMin()), r.max(), Vector2(r.xMin(), r.yMax())};
    std::vector<float> between;
    for (const Vector2& k : corners) {
        Vector2 d = k - c;
        // When the fan turns about a corner, that corner has no direction from the centre.
        if (glm::dot(d, d) < 1e-10f) {
            continue;
        }
        float a = std::atan2(d.y, d.x);
        // The corner's angle as a distance along the sweep from its start, in [0, 2 pi).
        float along = sweep > 0.0f ? a - start : start - a;
        along = math::repeat(along, 2.0f * math::kPi);
        // Corners at either end of the sweep are left out, since both end angles are added anyway
        // and would make empty triangles. In a square turned about its centre, a start of -90
        // degrees and a sweep of -180 find corners 45 and 135 degrees along, which gives three
        // triangles.
        if (along > 1e-5f && along < std::abs(sweep) - 1e-5f) {
            between.push_back(along);
        }
    }
    // The corners were visited in a fixed order; the fan needs them in the order the sweep meets
    // them.
    std::sort(between.begin(), between.end());
    for (float along : between) {
        angles.push_back(sweep > 0.0f ? start + along : start - along);
    }
    angles.push_back(start + sweep);
    UIVertex centre = vertexAt(r, uv, c, color);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        mesh.addTriangle(centre, vertexAt(r, uv, exitPoint(r, c, angles[i]), color),
                         vertexAt(r, uv, exitPoint(r, c, angles[i + 1]), color));
    }
}

} // namespace

Sprite* Image::sprite() const
{
    return sprite_.get();
}

void Image::setSprite(Sprite* sprite)
{
    if (sprite != sprite_.get()) {
        sprite_ = sprite;
        // The sprite also sets the preferred size, so unlike the other setters this one dirties
        // the layout too.
        setVerticesDirty();
        setLayoutDirty();
    }
}

Texture* Image::mainTexture() const
{
    Sprite* s = sprite_.get();
    return s ? s->texture() : nullptr;
}

void Image::setType(Type type)
{
    if (differs(type_, type)) {
        setVerticesDirty();
    }
}
void Image::setFillMethod(FillMethod method)
{
    if (differs(fillMethod_, method)) {
        setVerticesDirty();
    }
}
void Image::setFillOrigin(FillOrigin origin)
{
    if (differs(fillOrigin_, origin)) {
        setVerticesDirty();
    }
}
void Image::setFillAmount(float amount)
{
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing.
    if (differs(fillAmount_, math::clamp01(amount))) {
        setVerticesDirty();
    }
}
void Image::setFillClockwise(bool on)
{
    if (differs(fillClockwise_, on)) {
        setVerticesDirty();
    }
}
void Image::setPreserveAspect(bool on)
{
    if (differs(preserveAspect_, on)) {
        setVerticesDirty();
    }
}
void Image::setFillCenter(bool on)
{
    if (differs(fillCenter_, on)) {
        setVerticesDirty();
    }
}

Image::Frame Image::frame() const
{
    Frame f;
    // A sprite without a texture is treated like no sprite, which agrees with mainTexture
    // returning nullptr for the atlas in both cases.
    if (Sprite* s = sprite_.get(); s && s->texture()) {
        f.uv = s->textureRect();
        f.size = s->rect().size();
        f.border = s->border();
        f.pixelsPerUnit = s->pixelsPerUnit();
        return f;
    }
    Vector2 white = UIAtlas::shared().whiteUV();
    f.uv = Rect{white.x, white.y, 0.0f, 0.0f};
    return f;
}

float Image::unitsPerPixel() const
{
    Canvas* c = canvas();
    float reference = c ? c->rootCanvas()->referencePixelsPerUnit : 100.0f;
    Frame f = frame();
    // With a reference of 100 and a sprite of 50 pixels per unit, a pixel is 2 units, so a 32
    // pixel sprite prefers a width of 64.
    return f.pixelsPerUnit > 0.0f ? reference / f.pixelsPerUnit : 1.0f;
}

float Image::preferredWidth() const
{
    return frame().size.x * unitsPerPixel();
}

float Image::preferredHeight() const
{
    return frame().size.y * unitsPerPixel();
}

void Image::populateMesh(UIMesh& mesh, float)
{
    Rect r = rectTransform().rect();
    Frame f = frame();
    Color c = color();
    // Without a sprite the size is zero and there is no ratio to keep.
    if (preserveAspect_ && type_ != Type::Sliced && f.size.x > 0.0f && f.size.y > 0.0f) {
        float aspect = f.size.x / f.size.y;
        Vector2 pivot = rectTransform().pivot();
        // The longer side is cut and the pivot shares out the space left over. A square sprite in
        // a 200 by 100 rectangle becomes 100 wide, and a pivot of 0.5 moves it right by 50.
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    // A sliced image without borders is drawn as one plain quad further down.
    bool sliced = type_ == Type::Sliced && f.border != Vector4(0.0f);
    if (sliced) {
        // Borders at their size in canvas units, shrunk together when the rectangle is too small.
        float k = unitsPerPixel();
        Vector4 b = f.border * k;
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to about 20 each. The texture
        // coordinates below keep the full borders, so the border picture shrinks and is not
        // cropped.
        float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
        float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
        b.x *= sx;
        b.z *= sx;
        b.y *= sy;
        b.w *= sy;
        const float xs[] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
        const float ys[] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
        Vector2 uvPerPixel = f.size.x > 0.0f && f.size.y > 0.0f ? f.uv.size() / f.size : Vector2(0.0f);
        const float us[] = {f.uv.xMin(), f.uv.xMin() + f.border.x * uvPerPixel.x,
                            f.uv.xMax() - f.border.z * uvPerPixel.x, f.uv.xMax()};
        const float vs[] = {f.uv.yMin(), f.uv.yMin() + f.border.y * uvPerPixel.y,
                            f.uv.yMax() - f.border.w * uvPerPixel.y, f.uv.yMax()};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Skips the cells that borders of zero or a rectangle without room for a middle
                // leave empty.
                if ((x == 1 && y == 1 && !fillCenter_) || xs[x] >= xs[x + 1] || ys[y] >= ys[y + 1]) {
                    continue;
                }
                mesh.addQuad(Vector2(xs[x], ys[y]), Vector2(xs[x + 1], ys[y + 1]), Vector2(us[x], vs[y]),
                             Vector2(us[x + 1], vs[y + 1]), c);
            }
        }
        return;
    }
    if (type_ != Type::Filled || fillAmount_ >= 1.0f) {
        mesh.addQuad(r.min(), r.max(), f.uv.min(), f.uv.max(), c);
        return;
    }
    if (fillAmount_ <= 0.0f) {
        return;
    }
    float amount = fillAmount_;
    int origin = fillOrigin_;
    switch (fillMethod_) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical: {
        int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        Vector2 min = r.min();
        Vector2 max = r.max();
        // The texture is cropped along with the quad, not squeezed into it. From 0 to 200 with
        // amount 0.25 and origin 1, the quad spans 150 to 200 and shows the last quarter of the
        // picture.
        float length = r.size()[axis] * amount;
        if (origin == 1) {
            min[axis] = max[axis] - length;
        } else {
            max[axis] = min[axis] + length;
        }
        mesh.addQuad(min, max, uvAt(r, f.uv, min), uvAt(r, f.uv, max), c);
        return;
    }
    case FillMethod::Radial90: {
        const Vector2 corner[] = {r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())};
        // The counter-clockwise-most direction of each corner's quadrant, in quarter turns.
        const float lower[] = {0.0f, -0.5f * math::kPi, math::kPi, 0.5f * math::kPi};
        // Wraps any origin into 0 to 3, negative ones included: 5 becomes 1 and -1 becomes 3.
        int o = ((origin % 4) + 4) % 4;
        float sweep = 0.5f * math::kPi * amount;
        // A counter-clockwise fill starts at lower[o]; a clockwise one starts a quarter turn
        // further on and sweeps back. At the lower left with amount 0.5 they cover 0 to 45 degrees
        // and 90 down to 45.
        float start = fillClockwise_ ? lower[o] + 0.5f * math::kPi : lower[o];
        addSweep(mesh, r, f.uv, corner[o], start, fillClockwise_ ? -sweep : sweep, c);
        return;
    }
    case FillMethod::Radial180: {
        const Vector2 edge[] = {Vector2(r.center().x, r.yMin()), Vector2(r.xMin(), r.center().y),
                                Vector2(r.center().x, r.yMax()), Vector2(r.xMax(), r.center().y)};
        // The direction into the rectangle from each edge.
        const float inward[] = {0.5f * math::kPi, 0.0f, -0.5f * math::kPi, math::kPi};
        int o = ((origin % 4) + 4) % 4;
        float sweep = math::kPi * amount;
        // The start lies along the edge, a quarter turn from the inward direction. From the
        // bottom, clockwise at amount 0.5, the sweep runs from 180 to 90 degrees and shows the
        // left half.
        float start = fillClockwise_ ? inward[o] + 0.5f * math::kPi : inward[o] - 0.5f * math::kPi;
        addSweep(mesh, r, f.uv, edge[o], start, fillClockwise_ ? -sweep : sweep, c);
        return;
    }
    case FillMethod::Radial360: {
        const float direction[] = {-0.5f * math::kPi, 0.0f, 0.5f * math::kPi, math::kPi};
        int o = ((origin % 4) + 4) % 4;
        float sweep = 2.0f * math::kPi * amount;
        addSweep(mesh, r, f.uv, r.center(), direction[o], fillClockwise_ ? -sweep : sweep, c);
        return;
    }
    }
}

} // namespace engine
