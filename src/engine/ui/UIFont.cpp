#include "engine/ui/UIFont.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <map>

namespace engine {

namespace {

// Where Debian's rounded fonts are installed (fonts-comfortaa, fonts-quicksand).
constexpr const char* kFontFolders[] = {"/usr/share/fonts/truetype/comfortaa/",
                                        "/usr/share/fonts/truetype/quicksand/"};
constexpr const char* kDefaultNames[] = {"Comfortaa-Regular", "Quicksand-Medium", "Quicksand-Regular"};
// Glyph images larger than this many pixels per em are not made (they would crowd the atlas).
constexpr int kLargestPixelSize = 512;

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::error("FT_Init_FreeType failed");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

std::string fileFor(std::string_view name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (name.find('/') != std::string_view::npos) {
        return fs::is_regular_file(fs::path(name), ec) ? std::string(name) : std::string();
    }
    for (const char* folder : kFontFolders) {
        for (const char* ending : {".ttf", ".otf"}) {
            std::string path = std::string(folder) + std::string(name) + ending;
            if (fs::is_regular_file(path, ec)) {
                return path;
            }
        }
    }
    return {};
}

} // namespace

struct UIFont::Face {
    FT_Face face = nullptr;
    ~Face()
    {
        if (face) {
            FT_Done_Face(face);
        }
    }
};

UIFont::UIFont(std::string name, std::unique_ptr<Face> face) : name_(std::move(name)), face_(std::move(face))
{
    FT_Face f = face_->face;
    unitsPerEm_ = f->units_per_EM > 0 ? static_cast<float>(f->units_per_EM) : 1000.0f;
    ascender_ = static_cast<float>(f->ascender);
    descender_ = static_cast<float>(f->descender);
    lineHeight_ = static_cast<float>(f->height);
    if (lineHeight_ <= 0.0f) {
        lineHeight_ = (ascender_ - descender_) * 1.2f;
    }
    static uint16_t nextId = 0;
    id_ = ++nextId;
}

UIFont::~UIFont() = default;

UIFont* UIFont::named(std::string_view name)
{
    static std::map<std::string, std::unique_ptr<UIFont>, std::less<>> fonts;
    static std::map<std::string, bool, std::less<>> missing;
    if (name.empty()) {
        static UIFont* fallback = [] {
            for (const char* n : kDefaultNames) {
                if (!fileFor(n).empty()) {
                    return named(n);
                }
            }
            Log::error("defaultFont == null  install fonts-comfortaa or fonts-quicksand");
            return static_cast<UIFont*>(nullptr);
        }();
        return fallback;
    }
    if (auto it = fonts.find(name); it != fonts.end()) {
        return it->second.get();
    }
    if (missing.count(name)) {
        return nullptr;
    }
    std::string path = fileFor(name);
    FT_Library lib = library();
    FT_Face face = nullptr;
    if (path.empty() || !lib || FT_New_Face(lib, path.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face) {
            FT_Done_Face(face);
        }
        Log::error("font == null  name=" + std::string(name));
        missing.emplace(std::string(name), true);
        return nullptr;
    }
    auto held = std::make_unique<Face>();
    held->face = face;
    auto font = std::unique_ptr<UIFont>(new UIFont(std::string(name), std::move(held)));
    UIFont* out = font.get();
    fonts.emplace(std::string(name), std::move(font));
    return out;
}

unsigned UIFont::index(char32_t codePoint) const
{
    if (auto it = indices_.find(codePoint); it != indices_.end()) {
        return it->second;
    }
    unsigned i = FT_Get_Char_Index(face_->face, codePoint);
    indices_.emplace(codePoint, i);
    return i;
}

bool UIFont::has(char32_t codePoint) const
{
    return index(codePoint) != 0;
}

float UIFont::advance(char32_t codePoint) const
{
    unsigned i = index(codePoint);
    if (auto it = advances_.find(i); it != advances_.end()) {
        return it->second;
    }
    float a = 0.0f;
    if (FT_Load_Glyph(face_->face, i, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        a = static_cast<float>(face_->face->glyph->advance.x);
    }
    advances_.emplace(i, a);
    return a;
}

float UIFont::kerning(char32_t left, char32_t right) const
{
    if (!FT_HAS_KERNING(face_->face)) {
        return 0.0f;
    }
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face_->face, index(left), index(right), FT_KERNING_UNSCALED, &k) != 0) {
        return 0.0f;
    }
    return static_cast<float>(k.x);
}

const UIAtlas::Glyph* UIFont::glyph(char32_t codePoint, int pixelSize) const
{
    if (pixelSize <= 0 || pixelSize > kLargestPixelSize) {
        return nullptr;
    }
    unsigned i = index(codePoint);
    uint64_t key = (static_cast<uint64_t>(id_) << 48) | (static_cast<uint64_t>(pixelSize) << 32) | i;
    return UIAtlas::shared().glyph(key, [&](UIAtlas::Bitmap& out) {
        FT_Face f = face_->face;
        if (sizeSet_ != pixelSize) {
            if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
                return false;
            }
            sizeSet_ = pixelSize;
        }
        if (FT_Load_Glyph(f, i, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            return false;
        }
        const FT_Bitmap& b = f->glyph->bitmap;
        if (b.width == 0 || b.rows == 0 || b.pixel_mode != FT_PIXEL_MODE_GRAY) {
            return false;
        }
        out.width = static_cast<int>(b.width);
        out.height = static_cast<int>(b.rows);
        out.left = f->glyph->bitmap_left;
        out.top = f->glyph->bitmap_top;
        out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int row = 0; row < out.height; ++row) {
            const unsigned char* src = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
            std::copy(src, src + out.width,
                      out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
        }
        return true;
    });
}

} // namespace engine
