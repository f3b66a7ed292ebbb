/*
 * Borrows a pooled render texture for the object's lifetime and forwards drawing and reading to
 * GraphicsEx and TextureEx with the held pointer. After Dispose that pointer is null, and
 * getTexture2D would read its size through it.
 */
#include "foundation/helpers/RenderTarget.h"

#include "foundation/helpers/GraphicsEx.h"
#include "foundation/helpers/TextureEx.h"

#include "engine/render/RenderTexture.h"

namespace Quel {

RenderTarget::RenderTarget(int width, int height, const engine::Color& clearColor, int depthBuffer)
    : renderTexture_(engine::RenderTexture::getTemporary(width, height, depthBuffer))
{
    // A pooled texture can still hold an earlier user's pixels. Only colour is cleared here, not
    // depth.
    clear(clearColor);
}

void RenderTarget::Dispose()
{
    if (engine::RenderTexture* target = renderTexture_.get()) {
        engine::RenderTexture::releaseTemporary(target);
    }
    // Makes a second Dispose, such as the destructor's, skip the release.
    renderTexture_ = nullptr;
}

void RenderTarget::clear(const engine::Color& color)
{
    TextureEx::clear(renderTexture(), color);
}

void RenderTarget::blit(engine::Texture* source, float source_a)
{
    GraphicsEx::blit(source, source_a, renderTexture());
}

void RenderTarget::blit(engine::Texture* source)
{
    GraphicsEx::blit(source, renderTexture());
}

engine::Texture2D* RenderTarget::getTexture2D()
{
    return TextureEx::getTexture2D(renderTexture());
}

engine::Texture2D* RenderTarget::getTexture2D(engine::Texture2D* texture)
{
    return TextureEx::getTexture2D(renderTexture(), texture);
}

} // namespace Quel
