#pragma once

#include "engine/render/Texture.h"

namespace engine {

/// An RGBA8 render target with an optional depth buffer, drawable by a camera and sampled by a
/// material. The GL side is made on first use.
class RenderTexture : public Texture {
public:
    /// depthBits 0 (none), 16, 24 or 32.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    int depth() const { return depth_; }

    /// A render texture of that size from the pool (one released earlier when one fits), new otherwise.
    /// Give it back with `releaseTemporary`; its contents are whatever was drawn last.
    static RenderTexture* getTemporary(int width, int height, int depthBits = 0);
    static void releaseTemporary(RenderTexture* texture);

    /// The target that reads and clears go to; nullptr is the screen.
    static RenderTexture* active();
    static void setActive(RenderTexture* texture);

    bool isCreated() const { return framebuffer_ != 0; }
    /// Makes the GL side now; false without a context.
    bool create();
    /// Frees the GL side; the next use makes it again (empty).
    void release();

    unsigned bindable() override;
    /// The framebuffer to draw into, made on demand; 0 without a context. Render side only.
    unsigned framebuffer();

private:
    int depth_ = 24;
    unsigned colour_ = 0;
    unsigned depthBuffer_ = 0;
    unsigned framebuffer_ = 0;
};

} // namespace engine
