#pragma once

#include "engine/ui/UIAtlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class FontFace;

/// A TrueType or OpenType font for UI texts: its metrics for laying text out at any size, and its
/// glyphs rendered at the exact pixel size they are shown at, into the shared UI atlas.
/// Fonts are loaded once and kept for the life of the program. Main thread only.
class UIFont {
public:
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    /// A font by name: empty for the game's rounded font; "Quicksand-Bold", "Comfortaa-Regular" and
    /// the like for the game's fonts of those families (shipped in its data); else a path to a font
    /// file. nullptr,
    /// logged once, when there is no such font.
    static UIFont* named(std::string_view name);
    static UIFont* defaultFont() { return named({}); }

    const std::string& name() const { return name_; }
    /// Whether the font has a glyph for the code point.
    bool has(char32_t codePoint) const;
    /// Font units per em; all metrics below are in font units.
    float unitsPerEm() const { return unitsPerEm_; }
    float ascender() const { return ascender_; }
    /// Below the baseline: negative.
    float descender() const { return descender_; }
    /// Baseline to baseline.
    float lineHeight() const { return lineHeight_; }
    float advance(char32_t codePoint) const;
    /// Extra advance between two code points (usually negative or 0).
    float kerning(char32_t left, char32_t right) const;

    /// The glyph image at `pixelSize` pixels per em, in the UI atlas; nullptr for an empty glyph.
    const UIAtlas::Glyph* glyph(char32_t codePoint, int pixelSize) const;

private:
    UIFont(std::string name, FontFace* face);
    unsigned index(char32_t codePoint) const;

    std::string name_;
    FontFace* face_; ///< Kept for the life of the program.
    uint16_t id_ = 0;
    float unitsPerEm_ = 1000.0f;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
    mutable std::unordered_map<char32_t, unsigned> indices_;
    mutable std::unordered_map<unsigned, float> advances_;
};

} // namespace engine
