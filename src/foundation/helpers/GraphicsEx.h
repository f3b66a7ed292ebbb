#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class RenderTexture;
class Texture;
class Texture2D;
} // namespace engine

namespace Quel {

/// Copies between textures: aspect-fitted, with an opacity, mirrored.
class GraphicsEx {
public:
    /// The material of the opacity copy; its float "_alpha" is the opacity. Made on first use with
    /// the engine's "ui" shader, whose tint carries the opacity (its alpha) into the blend.
    static engine::Ref<engine::Material> blitMaterial;

    /// `source` over `dest`, centred, keeping its aspect: a portrait source spans the height, a
    /// landscape one the width, a square one is stretched. Along the other axis the source's wrap mode
    /// fills the bands, or the source is cut.
    static void blit(engine::Texture* source, engine::RenderTexture* dest);
    /// `source` blended over `dest` at opacity source_a (0..1). A copy onto itself is refused
    /// ("from == to").
    static void blit(engine::Texture* source, float source_a, engine::RenderTexture* dest);
    /// The texture coordinates' scale and offset of the aspect-fitted copy.
    static void fit(int sourceWidth, int sourceHeight, int destWidth, int destHeight, engine::Vector2& scale,
                    engine::Vector2& offset);

    /// Mirrored left to right (isHorizon) or upside down.
    static void mirror(engine::Texture* source, engine::RenderTexture* dest, bool isHorizon);
    static void mirror(engine::RenderTexture* source, bool isHorizon);
    static void mirror(engine::Texture2D* source, bool isHorizon);

private:
    static engine::Material* material();
};

} // namespace Quel
