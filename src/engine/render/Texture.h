#pragma once

#include "engine/render/RenderResource.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

/// What a material samples: a CPU-side `Texture2D` or a `RenderTexture`.
class Texture : public RenderResource {
public:
    int width() const { return width_; }
    int height() const { return height_; }

    TextureWrapMode wrapMode() const { return wrap_; }
    void setWrapMode(TextureWrapMode mode);
    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode mode);

    /// The GL texture to sample, made or brought up to date; 0 without a context. Render side only.
    virtual unsigned bindable() = 0;

protected:
    void applySampler(unsigned glTexture) const;

    int width_ = 0;
    int height_ = 0;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    FilterMode filter_ = FilterMode::Bilinear;
    bool samplerDirty_ = true;
};

} // namespace engine
