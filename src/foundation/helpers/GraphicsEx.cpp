/*
 * Draws one texture into another through the engine's blit, varying the texture-coordinate scale
 * and offset or the material. The aspect-fitted copy takes scale and offset from `fit`, the
 * opacity copy goes through one shared material, and the mirrored copies run the coordinates
 * backwards. The two in-place mirrors go through a temporary texture or target and reuse the
 * three-argument `mirror`.
 */
#include "foundation/helpers/GraphicsEx.h"

#include "foundation/core/AutoDelectObject.h"
#include "foundation/helpers/RenderTarget.h"
#include "foundation/helpers/TextureEx.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace Quel {

using engine::Vector2;

engine::Ref<engine::Material> GraphicsEx::blitMaterial;

engine::Material* GraphicsEx::material()
{
    // The material is shared and keeps its last values, so the opacity copy sets both the float
    // and the tint before each draw.
    if (!blitMaterial) {
        auto* m = new engine::Material("ui");
        m->name = "GraphicsEx.blitMaterial";
        m->setFloat("_alpha", 1.0f);
        blitMaterial = m;
    }
    return blitMaterial.get();
}

void GraphicsEx::fit(int sourceWidth, int sourceHeight, int destWidth, int destHeight, Vector2& scale,
                     Vector2& offset)
{
    scale = Vector2(1.0f);
    offset = Vector2(0.0f);
    const float sw = static_cast<float>(sourceWidth);
    const float sh = static_cast<float>(sourceHeight);
    const float dw = static_cast<float>(destWidth);
    const float dh = static_cast<float>(destHeight);
    // A size of zero or less leaves the plain full copy and keeps the divisions below from meeting
    // a zero.
    if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) {
        return;
    }
    if (sourceWidth < sourceHeight) {
        // A 100x200 source into 400x400 gives scale 2 and offset -0.5: u runs from -0.5 to 1.5, so
        // the image fills the middle half of the width.
        scale.x = (sh / sw) * (dw / dh);
        offset.x = 0.5f - scale.x / 2.0f;
    } else if (sourceWidth > sourceHeight) {
        scale.y = (sw / sh) * (dh / dw);
        offset.y = 0.5f - scale.y / 2.0f;
    }
}

void GraphicsEx::blit(engine::Texture* source, engine::RenderTexture* dest)
{
    Vector2 scale;
    Vector2 offset;
    fit(source->width(), source->height(), dest->width(), dest->height(), scale, offset);
    engine::Graphics::blit(source, dest, nullptr, scale, offset);
}

void GraphicsEx::blit(engine::Texture* source, float source_a, engine::RenderTexture* dest)
{
    if (source == dest) {
        engine::Log::error("from == to", source);
        return;
    }
    engine::Material* m = material();
    m->setFloat("_alpha", source_a);
    m->setColor(engine::Color(1.0f, 1.0f, 1.0f, m->getFloat("_alpha")));
    engine::Graphics::blit(source, dest, m);
}

void GraphicsEx::mirror(engine::Texture* source, engine::RenderTexture* dest, bool isHorizon)
{
    // A scale of -1 with an offset of 1 turns u into 1 - u, so 0.25 reads from 0.75.
    engine::Graphics::blit(source, dest, nullptr, isHorizon ? Vector2(-1.0f, 1.0f) : Vector2(1.0f, -1.0f),
                           isHorizon ? Vector2(1.0f, 0.0f) : Vector2(0.0f, 1.0f));
}

void GraphicsEx::mirror(engine::RenderTexture* source, bool isHorizon)
{
    // The source is also the destination, so its pixels are taken into a separate texture first;
    // the guard disposes of that texture on return.
    engine::Texture2D* temp = TextureEx::getTexture2D(source);
    AutoDelectObject guard(temp);
    mirror(temp, source, isHorizon);
}

void GraphicsEx::mirror(engine::Texture2D* source, bool isHorizon)
{
    RenderTarget target(source->width(), source->height());
    mirror(source, target.renderTexture(), isHorizon);
    target.getTexture2D(source);
}

} // namespace Quel
