#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/render/FontFace.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kPixelsPerEm = 48; ///< Atlas resolution; the distance field keeps edges sharp far beyond it.
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;
/// The game's rounded font, else its sister.
constexpr const char* kDefaultFaces[] = {"Comfortaa-Bold", "Quicksand-Bold"};
} // namespace

Font::~Font()
{
    delete atlas_.get();
    delete material_.get();
}

Font* Font::load(const std::string& path)
{
    return make(FontFace::named(path));
}

Font* Font::make(FontFace* face)
{
    if (!face) {
        return nullptr;
    }
    auto* font = new Font();
    font->name = face->name();
    font->lineHeight_ = face->lineHeightAt(kPixelsPerEm) / kPixelsPerEm;
    font->face_ = face;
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
        for (const char* name : kDefaultFaces) {
            if (FontFace* face = FontFace::named(name)) {
                loaded = make(face);
                break;
            }
        }
        if (!loaded) {
            Log::error("Font: neither Comfortaa nor Quicksand is in the game's fonts");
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
    if (!face_ || !atlas) {
        return nullptr;
    }
    unsigned index = face_->index(codePoint);
    FontFace::Bitmap bitmap;
    if (index == 0 || !face_->render(index, kPixelsPerEm, FontFace::Image::DistanceField, bitmap)) {
        return nullptr;
    }
    Glyph g;
    g.advance = bitmap.advance / kPixelsPerEm;
    int w = bitmap.width;
    int h = bitmap.height;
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
            const uint8_t* row = bitmap.pixels.data() + static_cast<std::ptrdiff_t>(y) * w;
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
        g.offset = Vector2(static_cast<float>(bitmap.left), static_cast<float>(bitmap.top - h)) /
                   em;
        g.size = Vector2(static_cast<float>(w), static_cast<float>(h)) / em;
        shelfX_ += w + kPadding;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    return &glyphs_.emplace(codePoint, g).first->second;
}

} // namespace engine
