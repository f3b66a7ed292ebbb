#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderResource.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

class FontFace;
class Material;
class Texture2D;

/// A TrueType font whose glyphs are rendered on demand as distance fields into one atlas, so
/// text drawn from it stays sharp at any size.
class Font : public RenderResource {
public:
    struct Glyph {
        Vector2 uvMin; ///< Atlas corners, 0..1.
        Vector2 uvMax;
        Vector2 offset;       ///< Bottom left of the glyph's box from the pen, in ems.
        Vector2 size;         ///< In ems.
        float advance = 0.0f; ///< In ems.
    };

    ~Font() override;

    /// A font of the game's fonts by name ("Comfortaa-Bold"), or the font in a file at a path; nullptr,
    /// logged, when it cannot be read.
    static Font* load(const std::string& nameOrPath);
    /// The game's rounded font (Comfortaa, else Quicksand); nullptr, logged, when neither is there.
    static Font* defaultFont();

    /// The glyph of a code point, rendered into the atlas on first use; nullptr for none.
    const Glyph* glyph(uint32_t codePoint);
    /// Ems from one baseline to the next.
    float lineHeight() const { return lineHeight_; }
    /// Draws the atlas with the "text" shader; text meshes carry their colour in the vertices.
    Material* material() const;
    Texture2D* atlas() const;

private:
    Font() = default;
    static Font* make(FontFace* face);

    FontFace* face_ = nullptr; ///< Kept for the life of the program.
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Ref<Texture2D> atlas_;
    Ref<Material> material_;
    float lineHeight_ = 1.2f;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfHeight_ = 0;
};

} // namespace engine
