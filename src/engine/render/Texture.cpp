#include "engine/render/Texture.h"

#include "engine/render/internal/Gpu.h"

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
    glBindTexture(GL_TEXTURE_2D, glTexture);
    GLint wrap = wrap_ == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GLint filter = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

} // namespace engine
