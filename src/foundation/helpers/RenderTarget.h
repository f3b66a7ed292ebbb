#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class RenderTexture;
class Texture;
class Texture2D;
} // namespace engine

namespace Quel {

/// A temporary render texture of RGBA8 (the engine's one colour format), held while this lives.
class RenderTarget {
public:
    /// `depthBuffer`: bits of depth, 0, 16, 24 or 32.
    RenderTarget(int width, int height, const engine::Color& clear = engine::Color::clear,
                 int depthBuffer = 0);
    ~RenderTarget() { Dispose(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Gives the render texture back to the pool; it becomes none.
    void Dispose();
    engine::RenderTexture* renderTexture() const { return renderTexture_.get(); }

    void clear(const engine::Color& color);
    void blit(engine::Texture* source, float source_a);
    void blit(engine::Texture* source);
    /// A new texture of the pixels, owned by the caller.
    engine::Texture2D* getTexture2D();
    engine::Texture2D* getTexture2D(engine::Texture2D* texture);

private:
    engine::Ref<engine::RenderTexture> renderTexture_;
};

} // namespace Quel
