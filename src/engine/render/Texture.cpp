/*
 * Records sampler settings and flags them with samplerDirty_, leaving the GL call to
 * applySampler(), which a subclass's bindable() can make when the texture is next used.
 */
#include "engine/render/Texture.h"

#include "engine/render/gl/Buffers.h"

namespace engine {

void Texture::setWrapMode(TextureWrapMode mode)
{
    wrap_ = mode;
    samplerDirty_ = true;
}

void Texture::setFilterMode(FilterMode mode)
{
    filter_ = mode;
    samplerDirty_ = true;
}

void Texture::applySampler(unsigned glTexture) const
{
    gpu::setSampler(glTexture, wrap_ == TextureWrapMode::Clamp, filter_ == FilterMode::Point);
}

} // namespace engine
