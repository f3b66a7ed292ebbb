/*
 * Keeps one font object per name and answers glyph questions through it. Code points are first
 * turned into glyph indices by index(), and advances, kerning and images all go by that index.
 * Index and advance lookups are remembered after the first one, while images are requested from
 * the shared atlas under a key that also holds the font's id and the pixel size.
 */
#include "engine/ui/UIFont.h"

#include "engine/core/Log.h"
#include "engine/render/FontFace.h"

#include <map>

namespace engine {

namespace {

// The game's rounded faces for UI texts, in order of preference.
constexpr const char* kDefaultNames[] = {"Comfortaa-Regular", "Quicksand-Medium", "Quicksand-Regular"};
// Glyph images larger than this many pixels per em are not made (they would crowd the atlas).
constexpr int kLargestPixelSize = 512;

} // namespace

UIFont::UIFont(std::string name, FontFace* face) : name_(std::move(name)), face_(face)
{
    unitsPerEm_ = face_->unitsPerEm();
    ascender_ = face_->ascender();
    descender_ = face_->descender();
    lineHeight_ = face_->lineHeight();
    static uint16_t nextId = 0;
    id_ = ++nextId;
}

UIFont::~UIFont() = default;

UIFont* UIFont::named(std::string_view name)
{
    static std::map<std::string, std::unique_ptr<UIFont>, std::less<>> fonts;
    if (name.empty()) {
        // Runs once, at the first empty name, and its result is kept even when it is nullptr. The
        // inner calls pass non-empty names, so they never re-enter this initialisation.
        static UIFont* fallback = [] {
            for (const char* n : kDefaultNames) {
                if (UIFont* font = named(n)) {
                    return font;
                }
            }
            Log::error("defaultFont == null  the game's fonts (Comfortaa, Quicksand) are missing");
            return static_cast<UIFont*>(nullptr);
        }();
        return fallback;
    }
    if (auto it = fonts.find(name); it != fonts.end()) {
        return it->second.get();
    }
    FontFace* face = FontFace::named(name);
    if (!face) {
        Log::error("font == null  name=" + std::string(name));
    }
    // A failed load is stored as a null entry, so later calls for that name return nullptr from
    // the lookup above without trying or logging again.
    auto font = face ? std::unique_ptr<UIFont>(new UIFont(std::string(name), face)) : nullptr;
    return fonts.emplace(std::string(name), std::move(font)).first->second.get();
}

unsigned UIFont::index(char32_t codePoint) const
{
    if (auto it = indices_.find(codePoint); it != indices_.end()) {
        return it->second;
    }
    unsigned i = face_->index(codePoint);
    indices_.emplace(codePoint, i);
    return i;
}

bool UIFont::has(char32_t codePoint) const
{
    // Index 0 is the missing-glyph entry in TrueType and OpenType fonts.
    return index(codePoint) != 0;
}

float UIFont::advance(char32_t codePoint) const
{
    unsigned i = index(codePoint);
    if (auto it = advances_.find(i); it != advances_.end()) {
        return it->second;
    }
    float a = face_->advance(i);
    advances_.emplace(i, a);
    return a;
}

float UIFont::kerning(char32_t left, char32_t right) const
{
    return face_->kerning(index(left), index(right));
}

const UIAtlas::Glyph* UIFont::glyph(char32_t codePoint, int pixelSize) const
{
    if (pixelSize <= 0 || pixelSize > kLargestPixelSize) {
        return nullptr;
    }
    unsigned i = index(codePoint);
    // Font id in the top 16 bits, pixel size in the next 16, glyph index in the low 32: id 2, size
    // 32, index 5 give 0x0002002000000005. The size limit above keeps the fields from overlapping.
    uint64_t key = (static_cast<uint64_t>(id_) << 48) | (static_cast<uint64_t>(pixelSize) << 32) | i;
    return UIAtlas::shared().glyph(key, [&](UIAtlas::Bitmap& out) {
        FontFace::Bitmap image;
        if (!face_->render(i, pixelSize, FontFace::Image::Coverage, image) || image.pixels.empty()) {
            return false;
        }
        out.width = image.width;
        out.height = image.height;
        out.left = image.left;
        out.top = image.top;
        out.coverage = std::move(image.pixels);
        return true;
    });
}

} // namespace engine
