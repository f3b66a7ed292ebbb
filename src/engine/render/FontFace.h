#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One font file opened with FreeType, shared by every atlas that draws from it: its metrics in
/// font units, glyph indices, advances and kerning, and glyph images at a pixel size. Faces are read
/// from the resources folder ("fonts/NAME.ttf" or ".otf", shipped in the game's data) and kept for
/// the life of the program. Main thread only.
class FontFace {
public:
    /// How a glyph's image is made.
    enum class Image {
        Coverage,      ///< Anti-aliased coverage, hinted lightly for its pixel size (UI texts).
        DistanceField, ///< A signed distance field, sharp at any scale (text meshes).
    };

    /// A glyph's image: rows top first, one byte a pixel, with its placement from the pen in pixels.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;          ///< From the pen to the image's left edge.
        int top = 0;           ///< From the baseline up to the image's top row.
        float advance = 0.0f;  ///< Pen advance at this pixel size, in pixels.
        std::vector<uint8_t> pixels;
    };

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// The face of the game's font by name ("Comfortaa-Bold", "Quicksand-Regular"), or of the font
    /// file at a path (a name with a '/' and a font file's ending). nullptr, logged once, when there
    /// is no such font.
    static FontFace* named(std::string_view name);
    /// A face read from a font file's bytes; nullptr, logged, when they are not a scalable font.
    static std::unique_ptr<FontFace> fromBytes(std::vector<uint8_t> bytes, std::string name);

    const std::string& name() const { return name_; }
    float unitsPerEm() const { return unitsPerEm_; }
    float ascender() const { return ascender_; }
    /// Below the baseline: negative.
    float descender() const { return descender_; }
    /// Baseline to baseline, in font units.
    float lineHeight() const { return lineHeight_; }
    /// Baseline to baseline at a pixel size, as the font's own rounding for that size gives it.
    float lineHeightAt(int pixelSize);

    /// 0 for a code point the font has no glyph for.
    unsigned index(char32_t codePoint);
    /// Unscaled pen advance of a glyph, in font units.
    float advance(unsigned glyph);
    /// Extra advance between two glyphs, in font units (usually negative or 0).
    float kerning(unsigned left, unsigned right);

    /// The glyph's image at `pixelSize` pixels per em. False for a glyph that cannot be loaded;
    /// an empty glyph (a space) is true with no pixels.
    bool render(unsigned glyph, int pixelSize, Image kind, Bitmap& out);

private:
    struct Handle;
    FontFace(std::string name, std::unique_ptr<Handle> handle);
    bool setSize(int pixelSize);

    std::string name_;
    std::unique_ptr<Handle> handle_;
    float unitsPerEm_ = 1000.0f;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
    int size_ = 0;
};

} // namespace engine
