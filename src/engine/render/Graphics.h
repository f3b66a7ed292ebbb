#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

/// Full-target copies and clears outside of cameras (screenshots, faders, mirrors).
class Graphics {
public:
    /// Draws `source` over all of `destination` (nullptr: the screen image) through `material`
    /// (nullptr: a plain copy), sampling at uv * scale + offset. The material's "_MainTex" is set to
    /// the source for the copy. Draws now, making the GL context when there is none.
    static void blit(Texture* source, RenderTexture* destination, Material* material = nullptr,
                     const Vector2& scale = Vector2(1.0f), const Vector2& offset = Vector2(0.0f));
    /// Clears the active render target (the screen image when none).
    static void clear(bool depth, bool colour, const Color& background);
};

} // namespace engine
