#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Sprite;

/// A picture in its rectangle: a sprite tinted by the colour, or a plain shape of the colour
/// without one. Simple fills
/// the rectangle; sliced keeps a sprite's borders at their size and stretches the middle; filled
/// shows `fillAmount` of it, along an axis or swept around a point.
class Image final : public Graphic, public PictureLayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    /// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the
    /// corner, 0 lower left, 1 upper left, 2 upper right, 3 lower right. Radial180: the edge it
    /// turns about, 0 bottom, 1 left, 2 top, 3 right. Radial360: the direction it starts at from the
    /// centre, 0 down, 1 right, 2 up, 3 left.
    using FillOrigin = int;

    Sprite* sprite() const;
    void setSprite(Sprite* sprite);
    Type type() const { return type_; }
    void setType(Type type);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin origin);
    /// 0 shows nothing, 1 all of it.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    /// Radial fills turn clockwise (true) or counter-clockwise.
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on);
    /// Keep the sprite's aspect ratio inside the rectangle (simple and filled).
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on);
    /// Sliced: draw the middle part too.
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool on);

    /// What of a texture the image shows: texture coordinates, its size in pixels, its borders
    /// (left, bottom, right, top, pixels) and its pixels per unit. Without a sprite: the atlas's
    /// white texel, no size, no borders.
    struct Frame {
        Rect uv;
        Vector2 size{0.0f};
        Vector4 border{0.0f};
        float pixelsPerUnit = 100.0f;
    };
    Frame frame() const;
    Texture* mainTexture() const override;

    float preferredWidth() const override;
    float preferredHeight() const override;

    static void reflect(engine::Type<Image>& type);

protected:
    void populateMesh(UIMesh& mesh, float pixelsPerUnit) override;

private:
    /// Canvas units per sprite pixel.
    float unitsPerPixel() const;

    Ref<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    FillOrigin fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
};

} // namespace engine
