#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Texture;

/// A texture (a render texture, a downloaded picture) in its rectangle, tinted by the colour.
class RawImage final : public Graphic, public PictureLayoutElement {
public:
    Texture* texture() const;
    void setTexture(Texture* texture);
    /// The part of the texture shown, in texture coordinates (0..1).
    Rect uvRect() const { return uvRect_; }
    void setUVRect(const Rect& r);

    Texture* mainTexture() const override;

    float preferredWidth() const override;
    float preferredHeight() const override;

    static void reflect(Type<RawImage>& type);

protected:
    void populateMesh(UIMesh& mesh, float pixelsPerUnit) override;

private:
    // Scene data writes the rectangle as [x, y, width, height].
    Vector4 uvRectValues() const { return Vector4(uvRect_.x, uvRect_.y, uvRect_.width, uvRect_.height); }
    void setUVRectValues(Vector4 v) { setUVRect(Rect{v.x, v.y, v.z, v.w}); }

    Ref<Texture> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine
