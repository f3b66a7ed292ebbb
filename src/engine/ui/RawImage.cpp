/*
 * Draws one quad over the rectangle, showing the chosen part of a texture, and reports that part's
 * pixel size as its preferred size. Changing the texture or the part therefore marks both the mesh
 * and the layout; setting the same value again marks nothing.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Type.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIAtlas.h"

namespace engine {

REGISTER_TYPE(engine::RawImage);

void RawImage::reflect(Type<RawImage>& type)
{
    type.base<Graphic>()
        // A field, so that copies of templates keep it; code sets it through setTexture.
        .field("texture", &RawImage::texture_)
        .property("uvRect", &RawImage::uvRectValues, &RawImage::setUVRectValues);
}

Texture* RawImage::texture() const
{
    return texture_.get();
}

Texture* RawImage::mainTexture() const
{
    return texture_.get();
}

void RawImage::setTexture(Texture* texture)
{
    if (texture != texture_.get()) {
        texture_ = texture;
        setVerticesDirty();
        setLayoutDirty();
    }
}

void RawImage::setUVRect(const Rect& r)
{
    if (!(r == uvRect_)) {
        uvRect_ = r;
        setVerticesDirty();
        setLayoutDirty();
    }
}

float RawImage::preferredWidth() const
{
    Texture* t = texture_.get();
    // A texture 256 wide with a `uvRect_` width of 0.5 prefers 128; without a texture the
    // preference is 0, not "no opinion".
    return t ? static_cast<float>(t->width()) * uvRect_.width : 0.0f;
}

float RawImage::preferredHeight() const
{
    Texture* t = texture_.get();
    return t ? static_cast<float>(t->height()) * uvRect_.height : 0.0f;
}

void RawImage::populateMesh(UIMesh& mesh, float)
{
    Rect r = rectTransform().rect();
    if (texture_) {
        mesh.addQuad(r.min(), r.max(), uvRect_.min(), uvRect_.max(), color());
    } else {
        // Both corners get the same atlas point, so the quad is a flat fill in `color()`.
        Vector2 white = UIAtlas::shared().whiteUV();
        mesh.addQuad(r.min(), r.max(), white, white, color());
    }
}

} // namespace engine
