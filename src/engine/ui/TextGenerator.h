#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UIFont;

/// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

/// How a text is to be laid out in a rectangle. Sizes are canvas units.
struct TextSettings {
    const UIFont* font = nullptr;
    float fontSize = 32.0f;   ///< Em size.
    float lineSpacing = 1.0f; ///< Times the font's line height.
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      ///< Break lines at the rectangle's width (at spaces, else anywhere).
    bool truncate = true;  ///< Drop the lines that do not fit the rectangle's height.
    bool ellipsis = false; ///< End a cut text with "…".
    bool bestFit = false;  ///< Take the largest whole size in [minSize, maxSize] that fits.
    int minSize = 10;
    int maxSize = 40;
};

/// Where each character of a text went.
struct TextLayout {
    struct Glyph {
        char32_t codePoint;
        Vector2 pen;   ///< The glyph's origin on the baseline, in the rectangle's space.
        int character; ///< Index into the code points.
    };
    struct Line {
        int first = 0;      ///< First code point.
        int end = 0;        ///< One past the last, trailing blanks and the break included.
        float width = 0.0f; ///< Without trailing blanks.
        float baseline = 0.0f;
        float top = 0.0f; ///< The line's box, for carets and selections.
        float bottom = 0.0f;
    };

    std::vector<Glyph> glyphs; ///< Visible glyphs only (no blanks, no breaks).
    std::vector<Line> lines;   ///< Lines shown.
    /// The pen's x before each code point and after the last one of its line (size: count + 1);
    /// for carets. Code points past the shown lines get the end of the last line.
    std::vector<float> caretX;
    std::vector<int> caretLine;
    float fontSize = 0.0f;  ///< The size used (best fit chooses it).
    bool truncated = false; ///< Lines or characters were left out.
    Vector2 extents{0.0f};  ///< Widest line, and the height from the first line's top to the last's bottom.
};

/// Lays `text` out in `rect` (in the rectangle's own space, y up). `pixelsPerUnit` snaps pens to
/// whole screen pixels (0: no snapping).
TextLayout layoutText(std::u32string_view text, const TextSettings& settings, const Rect& rect,
                      float pixelsPerUnit = 0.0f);

/// The width of the longest line without wrapping, and the height when wrapped at `width`.
float preferredTextWidth(std::u32string_view text, const TextSettings& settings);
float preferredTextHeight(std::u32string_view text, const TextSettings& settings, float width);

} // namespace engine
