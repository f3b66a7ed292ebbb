#include "engine/render/FontFace.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>

namespace engine {

namespace {

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::error("FontFace: FreeType did not start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

constexpr const char* kFontEndings[] = {".ttf", ".otf"};

bool isPath(std::string_view name)
{
    return name.find('/') != std::string_view::npos &&
           (name.ends_with(".ttf") || name.ends_with(".otf") || name.ends_with(".ttc"));
}

} // namespace

struct FontFace::Handle {
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes; ///< FreeType reads the file from here while the face lives.
    ~Handle()
    {
        if (face) {
            FT_Done_Face(face);
        }
    }
};

FontFace::FontFace(std::string name, std::unique_ptr<Handle> handle)
    : name_(std::move(name)), handle_(std::move(handle))
{
    FT_Face f = handle_->face;
    unitsPerEm_ = f->units_per_EM > 0 ? static_cast<float>(f->units_per_EM) : 1000.0f;
    ascender_ = static_cast<float>(f->ascender);
    descender_ = static_cast<float>(f->descender);
    lineHeight_ = static_cast<float>(f->height);
    if (lineHeight_ <= 0.0f) {
        lineHeight_ = (ascender_ - descender_) * 1.2f;
    }
}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::fromBytes(std::vector<uint8_t> bytes, std::string name)
{
    FT_Library lib = library();
    if (!lib) {
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->bytes = std::move(bytes);
    if (FT_New_Memory_Face(lib, handle->bytes.data(), static_cast<FT_Long>(handle->bytes.size()), 0,
                           &handle->face) != 0) {
        handle->face = nullptr;
        Log::error("FontFace: not a font name=" + name);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(handle->face)) {
        Log::error("FontFace: not a scalable font name=" + name);
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(std::move(name), std::move(handle)));
}

FontFace* FontFace::named(std::string_view name)
{
    static std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces;
    if (auto it = faces.find(name); it != faces.end()) {
        return it->second.get();
    }
    std::unique_ptr<FontFace> face;
    if (isPath(name)) {
        if (auto bytes = files::readBytes(std::string(name))) {
            face = fromBytes(std::move(*bytes), std::string(name.substr(name.find_last_of('/') + 1)));
        } else {
            Log::error("FontFace: cannot read path=" + std::string(name));
        }
    } else if (!name.empty() && name.find('/') == std::string_view::npos) {
        // Read from the resources' fonts folder directly, not through the world's resource cache: a
        // face outlives every world.
        std::string stem = Resources::folder() + "/fonts/" + std::string(name);
        bool read = false;
        for (const char* ending : kFontEndings) {
            if (files::exists(stem + ending)) {
                if (auto bytes = files::readBytes(stem + ending)) {
                    face = fromBytes(std::move(*bytes), std::string(name));
                    read = true;
                    break;
                }
            }
        }
        if (!read) {
            Log::error("FontFace: no such font in the game's fonts name=" + std::string(name));
        }
    } else {
        Log::error("FontFace: no font name=" + std::string(name));
    }
    // A name that failed stays failed: it is logged once, not at every text that asks.
    return faces.emplace(std::string(name), std::move(face)).first->second.get();
}

bool FontFace::setSize(int pixelSize)
{
    if (size_ == pixelSize) {
        return true;
    }
    if (FT_Set_Pixel_Sizes(handle_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return false;
    }
    size_ = pixelSize;
    return true;
}

float FontFace::lineHeightAt(int pixelSize)
{
    if (pixelSize <= 0 || !setSize(pixelSize)) {
        return 0.0f;
    }
    return static_cast<float>(handle_->face->size->metrics.height) / 64.0f;
}

unsigned FontFace::index(char32_t codePoint)
{
    return FT_Get_Char_Index(handle_->face, codePoint);
}

float FontFace::advance(unsigned glyph)
{
    if (FT_Load_Glyph(handle_->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
        return 0.0f;
    }
    return static_cast<float>(handle_->face->glyph->advance.x);
}

float FontFace::kerning(unsigned left, unsigned right)
{
    if (!FT_HAS_KERNING(handle_->face)) {
        return 0.0f;
    }
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(handle_->face, left, right, FT_KERNING_UNSCALED, &k) != 0) {
        return 0.0f;
    }
    return static_cast<float>(k.x);
}

bool FontFace::render(unsigned glyph, int pixelSize, Image kind, Bitmap& out)
{
    out = Bitmap();
    if (pixelSize <= 0 || !setSize(pixelSize)) {
        return false;
    }
    FT_Face f = handle_->face;
    FT_Int32 flags = kind == Image::Coverage ? FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT : FT_LOAD_DEFAULT;
    if (FT_Load_Glyph(f, glyph, flags) != 0) {
        return false;
    }
    out.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    bool drawn = kind == Image::Coverage
                     ? f->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY
                     : f->glyph->format == FT_GLYPH_FORMAT_BITMAP ||
                           (f->glyph->outline.n_points > 0 && FT_Render_Glyph(f->glyph, FT_RENDER_MODE_SDF) == 0);
    const FT_Bitmap& b = f->glyph->bitmap;
    if (!drawn || b.width == 0 || b.rows == 0) {
        return true;
    }
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        const unsigned char* src = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
        std::copy(src, src + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    }
    return true;
}

} // namespace engine
