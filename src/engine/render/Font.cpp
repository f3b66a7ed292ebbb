#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace engine {

namespace {
constexpr int kPixelsPerEm = 48; ///< Atlas resolution; the distance field keeps edges sharp far beyond it.
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::error("Font: FreeType did not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}
} // namespace

struct Font::Face {
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes; ///< FreeType reads the file from here while the face lives.
    ~Face()
    {
        if (face) {
            FT_Done_Face(face);
        }
    }
};

Font::~Font()
{
    delete atlas_.get();
    delete material_.get();
}

Font* Font::load(const std::string& path)
{
    FT_Library lib = library();
    if (!lib) {
        return nullptr;
    }
    auto bytes = files::readBytes(path);
    if (!bytes) {
        Log::error("Font: cannot read path=" + path);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->bytes = std::move(*bytes);
    if (FT_New_Memory_Face(lib, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                           &face->face) != 0 ||
        FT_Set_Pixel_Sizes(face->face, 0, kPixelsPerEm) != 0) {
        face->face = nullptr;
        Log::error("Font: not a font path=" + path);
        return nullptr;
    }
    auto* font = new Font();
    font->name = path.substr(path.find_last_of('/') + 1);
    font->lineHeight_ = static_cast<float>(face->face->size->metrics.height) / 64.0f / kPixelsPerEm;
    font->face_ = std::move(face);
    auto* atlas = new Texture2D(kAtlasSize, kAtlasSize);
    atlas->name = font->name + " atlas";
    atlas->setWrapMode(TextureWrapMode::Clamp);
    std::vector<Color32> clear(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, Color32(255, 255, 255, 0));
    atlas->setPixels32(clear);
    atlas->apply();
    font->atlas_ = atlas;
    auto* material = new Material("text");
    material->name = font->name;
    material->setMainTexture(atlas);
    font->material_ = material;
    return font;
}

Font* Font::defaultFont()
{
    static Ref<Font> loaded;
    if (!loaded) {
        for (const char* path : {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                 "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"}) {
            if (files::exists(path)) {
                loaded = load(path);
                break;
            }
        }
        if (!loaded) {
            Log::error("Font: neither Comfortaa nor Quicksand is installed");
        }
    }
    return loaded.get();
}

Material* Font::material() const
{
    return material_.get();
}
Texture2D* Font::atlas() const
{
    return atlas_.get();
}

const Font::Glyph* Font::glyph(uint32_t codePoint)
{
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) {
        return &it->second;
    }
    Texture2D* atlas = atlas_.get();
    FT_Face face = face_ ? face_->face : nullptr;
    if (!face || !atlas) {
        return nullptr;
    }
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
        return nullptr;
    }
    Glyph g;
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f / kPixelsPerEm;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    bool drawn = face->glyph->format == FT_GLYPH_FORMAT_BITMAP ||
                 (face->glyph->outline.n_points > 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0);
    int w = drawn ? static_cast<int>(bitmap.width) : 0;
    int h = drawn ? static_cast<int>(bitmap.rows) : 0;
    if (w > 0 && h > 0) {
        if (shelfX_ + w + kPadding > kAtlasSize) {
            shelfX_ = kPadding;
            shelfY_ += shelfHeight_ + kPadding;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + kPadding > kAtlasSize) {
            Log::warning("Font: the glyph atlas is full", this);
            return nullptr;
        }
        // Rows come top first; the atlas is stored bottom row first.
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            for (int x = 0; x < w; ++x) {
                atlas->setPixel32(shelfX_ + x, shelfY_ + (h - 1 - y), Color32(255, 255, 255, row[x]));
            }
        }
        atlas->apply();
        float em = static_cast<float>(kPixelsPerEm);
        g.uvMin = Vector2(static_cast<float>(shelfX_), static_cast<float>(shelfY_)) /
                  static_cast<float>(kAtlasSize);
        g.uvMax = Vector2(static_cast<float>(shelfX_ + w), static_cast<float>(shelfY_ + h)) /
                  static_cast<float>(kAtlasSize);
        g.offset = Vector2(static_cast<float>(face->glyph->bitmap_left),
                           static_cast<float>(face->glyph->bitmap_top - h)) /
                   em;
        g.size = Vector2(static_cast<float>(w), static_cast<float>(h)) / em;
        shelfX_ += w + kPadding;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    return &glyphs_.emplace(codePoint, g).first->second;
}

} // namespace engine
