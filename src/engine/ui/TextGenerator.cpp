/*
 * Turns a string into positioned glyphs, lines and caret places inside a rectangle. breakLines
 * does the shared work: it splits the code points into lines and records pen positions, and the
 * layout, the best-fit trial and the preferred sizes all build on its result. layoutText first
 * settles the font size, then which lines are shown and where they are cut, and places glyphs
 * last, because alignment needs the final widths and height. Nothing is kept between calls.
 * Indices count code points, not UTF-8 bytes.
 */
#include "engine/ui/TextGenerator.h"

#include "engine/ui/UIFont.h"

#include <algorithm>
#include <cmath>

namespace engine {

// An incomplete or broken sequence yields U+FFFD and reading resumes at the very next byte, so no
// following character is swallowed: E2 41 gives U+FFFD and then 'A'.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits tell how many bytes follow: E2 >> 4 is E, so two. A stray
        // continuation byte (80 to BF) or F8 and above gives -1 and counts as malformed.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The last byte of the sequence must lie inside the text, or the loop below would read
        // past the end.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The value picks the length, with six bits in each continuation byte: U+20AC becomes E2 82 AC.
// Malformed bytes do not survive a round trip, since their U+FFFD is written as EF BF BD.
std::string encodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

// A line break does not count as a blank; code that skips both tests for it separately.
bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Keeps a reference to the font, so it must not outlive it.
struct Metrics {
    const UIFont& font;
    float scale; // canvas units per font unit

    float advance(char32_t c) const { return c == U'\n' ? 0.0f : font.advance(c) * scale; }
    float kerning(char32_t a, char32_t b) const { return font.kerning(a, b) * scale; }
    float ascender() const { return font.ascender() * scale; }
    // The sign is flipped so that a descender below zero becomes a positive depth, which
    // linesHeight adds.
    float descender() const { return -font.descender() * scale; }
};

// The range [first, end) includes trailing blanks and the break, while `width` leaves them out.
// Lines leave no gaps: the end of one is the first of the next.
struct RawLine {
    int first = 0;
    int end = 0;
    float width = 0.0f;
};

// Breaks the text into lines no wider than `maxWidth` (at blanks, else between characters) and
// gives each code point its pen x within its line (xs has one entry more than the text).
std::vector<RawLine> breakLines(std::u32string_view text, const Metrics& m, float maxWidth,
                                std::vector<float>& xs)
{
    // With characters 10 wide, no kerning and maxWidth 40, "ab cd" places c at 30, but d would end
    // at 50. The line breaks after the blank as {0, 3, width 20}, c moves back to 0 and d lands at
    // 10, giving {3, 5, width 20}.
    std::vector<RawLine> lines;
    int n = static_cast<int>(text.size());
    xs.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    int start = 0;
    float x = 0.0f;
    float contentEnd = 0.0f; // x after the line's last visible character
    int lastBlank = -1;
    float widthAtBlank = 0.0f;
    // Sees the current `start`, so a character's step can change once a new line begins: the first
    // one of a line gets no kerning.
    auto stepOf = [&](int i) {
        float a = m.advance(text[static_cast<std::size_t>(i)]);
        if (i > start) {
            a += m.kerning(text[static_cast<std::size_t>(i) - 1], text[static_cast<std::size_t>(i)]);
        }
        return a;
    };
    for (int i = 0; i < n; ++i) {
        char32_t c = text[static_cast<std::size_t>(i)];
        if (c == U'\n') {
            xs[static_cast<std::size_t>(i)] = x;
            lines.push_back(RawLine{start, i + 1, contentEnd});
            start = i + 1;
            x = contentEnd = 0.0f;
            lastBlank = -1;
            continue;
        }
        float step = stepOf(i);
        // Blanks never cause a wrap; they hang past the edge. `i > start` keeps at least one
        // character on a line, so a width smaller than a character still makes progress.
        if (!isBlank(c) && x + step > maxWidth && i > start) {
            if (lastBlank >= start) {
                lines.push_back(RawLine{start, lastBlank + 1, widthAtBlank});
                start = lastBlank + 1;
                x = contentEnd = 0.0f;
                // The characters after the blank were placed on the old line, so their pens are
                // computed again from 0. None of them is a blank, hence contentEnd follows x.
                for (int j = start; j < i; ++j) {
                    xs[static_cast<std::size_t>(j)] = x;
                    x += stepOf(j);
                    contentEnd = x;
                }
            } else {
                lines.push_back(RawLine{start, i, contentEnd});
                start = i;
                x = contentEnd = 0.0f;
            }
            lastBlank = -1;
            // Measured again because `start` has moved and i may now be the first of its line.
            step = stepOf(i);
        }
        if (isBlank(c)) {
            // In a run of blanks the width is taken before the first, while lastBlank moves on to
            // the last, so the whole run stays on the upper line.
            if (lastBlank != i - 1 || lastBlank < start) {
                widthAtBlank = contentEnd;
            }
            lastBlank = i;
        }
        xs[static_cast<std::size_t>(i)] = x;
        x += step;
        if (!isBlank(c)) {
            contentEnd = x;
        }
    }
    xs[static_cast<std::size_t>(n)] = x;
    // Added even when nothing is left: an empty text has one empty line, and "a\n" has two.
    lines.push_back(RawLine{start, n, contentEnd});
    return lines;
}

// Line steps lie only between baselines: three lines with step 12, ascender 8 and descender 2 are
// 2 * 12 + 8 + 2 = 34 high.
float linesHeight(int count, const Metrics& m, float lineStep)
{
    return count <= 0 ? 0.0f : static_cast<float>(count - 1) * lineStep + m.ascender() + m.descender();
}

// May return 0 when not even one line fits. The small tolerance keeps rounding errors from
// dropping a line that fits exactly.
int fittingLines(int total, const Metrics& m, float lineStep, float height)
{
    int k = total;
    while (k > 0 && linesHeight(k, m, lineStep) > height + 1e-3f) {
        --k;
    }
    return k;
}

bool fits(std::u32string_view text, const TextSettings& s, float size, const Rect& rect)
{
    Metrics m{*s.font, size / s.font->unitsPerEm()};
    std::vector<float> xs;
    auto lines = breakLines(text, m, s.wrap ? rect.width : math::kInfinity, xs);
    float lineStep = s.font->lineHeight() * m.scale * s.lineSpacing;
    if (linesHeight(static_cast<int>(lines.size()), m, lineStep) > rect.height + 1e-3f) {
        return false;
    }
    // Matters for wrapped text too: a single character wider than the rectangle still stands on a
    // line of its own.
    return std::all_of(lines.begin(), lines.end(),
                       [&](const RawLine& l) { return l.width <= rect.width + 1e-3f; });
}

// At 2 pixels per unit, 10.3 becomes round(20.6) / 2 = 10.5.
float snap(float v, float pixelsPerUnit)
{
    return pixelsPerUnit > 0.0f ? std::round(v * pixelsPerUnit) / pixelsPerUnit : v;
}

} // namespace

TextLayout layoutText(std::u32string_view text, const TextSettings& s, const Rect& rect, float pixelsPerUnit)
{
    TextLayout out;
    if (!s.font) {
        // Without a font even the caret arrays stay empty, so they cannot be indexed by character.
        return out;
    }
    float size = s.fontSize;
    if (s.bestFit) {
        int lo = std::max(1, s.minSize);
        int hi = std::max(lo, s.maxSize);
        int best = lo;
        // Binary search, relying on smaller sizes fitting whenever a larger one does. From 10 to
        // 40 with 23 the largest that fits, it tries 25, 17, 21, 23 and 24. When nothing fits,
        // `best` stays at the lower limit.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(text, s, static_cast<float>(mid), rect)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    out.fontSize = size;
    Metrics m{*s.font, size / s.font->unitsPerEm()};
    std::vector<float> xs;
    std::vector<RawLine> lines = breakLines(text, m, s.wrap ? rect.width : math::kInfinity, xs);
    float lineStep = s.font->lineHeight() * m.scale * s.lineSpacing;
    int shown = static_cast<int>(lines.size());
    if (s.truncate) {
        shown = fittingLines(shown, m, lineStep, rect.height);
    }
    out.truncated = shown < static_cast<int>(lines.size());

    // Ellipses: on the last shown line when lines were dropped, and on every line too wide for an
    // unwrapped text. `cut[i]` is where line i's characters end; -1 when it is whole.
    std::vector<int> cut(lines.size(), -1);
    std::u32string ellipsis = s.font->has(U'\u2026') ? std::u32string(U"\u2026") : std::u32string(U"...");
    float ellipsisWidth = 0.0f;
    for (char32_t c : ellipsis) {
        ellipsisWidth += m.advance(c);
    }
    // Starts from the line's full range each time, so a second call for the same line simply
    // replaces the first cut.
    auto cutLine = [&](int i, bool always) {
        RawLine& l = lines[static_cast<std::size_t>(i)];
        int e = l.end;
        auto widthTo = [&](int end) {
            // The line's width up to `end`, without trailing blanks and breaks.
            int k = end;
            while (k > l.first && (isBlank(text[static_cast<std::size_t>(k) - 1]) ||
                                   text[static_cast<std::size_t>(k) - 1] == U'\n')) {
                --k;
            }
            return std::pair{k, k > l.first ? xs[static_cast<std::size_t>(k) - 1] +
                                                  m.advance(text[static_cast<std::size_t>(k) - 1])
                                            : 0.0f};
        };
        auto [k, w] = widthTo(e);
        if (!always && w <= rect.width + 1e-3f) {
            return;
        }
        // With characters and ellipsis 10 wide and a rectangle of 40, "abcdef" is cut to k = 3,
        // since 30 + 10 just fits. If nothing fits, the ellipsis stands alone.
        while (k > l.first && w + ellipsisWidth > rect.width + 1e-3f) {
            std::tie(k, w) = widthTo(k - 1);
        }
        cut[static_cast<std::size_t>(i)] = k;
        // The alignment below uses this width, so the line is placed together with its ellipsis.
        l.width = w + ellipsisWidth;
        out.truncated = true;
    };
    if (s.ellipsis) {
        if (!s.wrap) {
            for (int i = 0; i < shown; ++i) {
                cutLine(i, false);
            }
        }
        if (shown > 0 && shown < static_cast<int>(lines.size())) {
            cutLine(shown - 1, true);
        }
    }

    float height = linesHeight(shown, m, lineStep);
    float row = alignmentOnAxis(s.alignment, 1);
    float column = alignmentOnAxis(s.alignment, 0);
    // Row 0 keeps the top edge and 1 puts the last line at the bottom. For a height of 100 with
    // text 40 high, 0.5 lowers the top by 30.
    float top = rect.yMax() - (rect.height - height) * row;
    int n = static_cast<int>(text.size());
    out.caretX.assign(static_cast<std::size_t>(n) + 1, rect.xMin() + (rect.width) * column);
    out.caretLine.assign(static_cast<std::size_t>(n) + 1, std::max(0, shown - 1));
    for (int i = 0; i < shown; ++i) {
        const RawLine& l = lines[static_cast<std::size_t>(i)];
        float baseline = snap(top - m.ascender() - static_cast<float>(i) * lineStep, pixelsPerUnit);
        float x0 = snap(rect.xMin() + (rect.width - l.width) * column, pixelsPerUnit);
        TextLayout::Line line;
        line.first = l.first;
        line.end = l.end;
        line.width = l.width;
        line.baseline = baseline;
        line.top = baseline + m.ascender();
        line.bottom = baseline - m.descender();
        out.lines.push_back(line);
        out.extents.x = std::max(out.extents.x, l.width);
        int end = cut[static_cast<std::size_t>(i)] >= 0 ? cut[static_cast<std::size_t>(i)] : l.end;
        // Blanks, breaks and characters behind a cut get a caret but no glyph.
        for (int j = l.first; j < l.end; ++j) {
            out.caretX[static_cast<std::size_t>(j)] = x0 + xs[static_cast<std::size_t>(j)];
            out.caretLine[static_cast<std::size_t>(j)] = i;
            char32_t c = text[static_cast<std::size_t>(j)];
            if (j < end && !isBlank(c) && c != U'\n') {
                out.glyphs.push_back(TextLayout::Glyph{
                    c, Vector2(snap(x0 + xs[static_cast<std::size_t>(j)], pixelsPerUnit), baseline), j});
            }
        }
        if (cut[static_cast<std::size_t>(i)] >= 0) {
            int k = cut[static_cast<std::size_t>(i)];
            float x = k > l.first ? xs[static_cast<std::size_t>(k) - 1] +
                                        m.advance(text[static_cast<std::size_t>(k) - 1])
                                  : 0.0f;
            for (char32_t c : ellipsis) {
                // Every ellipsis glyph carries k, the index of the first code point left out.
                out.glyphs.push_back(TextLayout::Glyph{c, Vector2(snap(x0 + x, pixelsPerUnit), baseline), k});
                x += m.advance(c);
            }
        }
        // The caret after the line's last character.
        int after = l.end;
        float afterX = 0.0f;
        if (after > l.first && text[static_cast<std::size_t>(after) - 1] == U'\n') {
            after -= 1;
            afterX = xs[static_cast<std::size_t>(after)];
        } else if (after > l.first) {
            afterX = xs[static_cast<std::size_t>(after) - 1] +
                     m.advance(text[static_cast<std::size_t>(after) - 1]);
        }
        if (after == n || i == shown - 1) {
            out.caretX[static_cast<std::size_t>(after)] = x0 + afterX;
            out.caretLine[static_cast<std::size_t>(after)] = i;
        }
    }
    // Characters of dropped lines put the caret at the end of the last shown line.
    if (shown > 0) {
        const TextLayout::Line& last = out.lines.back();
        float endX = out.caretX[static_cast<std::size_t>(std::min(last.end, n))];
        for (int j = lines[static_cast<std::size_t>(shown) - 1].end; j <= n; ++j) {
            out.caretX[static_cast<std::size_t>(j)] = endX;
            out.caretLine[static_cast<std::size_t>(j)] = shown - 1;
        }
    }
    out.extents.y = height;
    return out;
}

// Uses fontSize as it is, even with bestFit. The infinite width leaves only explicit breaks.
float preferredTextWidth(std::u32string_view text, const TextSettings& s)
{
    if (!s.font) {
        return 0.0f;
    }
    Metrics m{*s.font, s.fontSize / s.font->unitsPerEm()};
    std::vector<float> xs;
    float w = 0.0f;
    for (const RawLine& l : breakLines(text, m, math::kInfinity, xs)) {
        w = std::max(w, l.width);
    }
    return w;
}

// Counts all lines, whatever `truncate` says; an empty text is still one line high.
float preferredTextHeight(std::u32string_view text, const TextSettings& s, float width)
{
    if (!s.font) {
        return 0.0f;
    }
    Metrics m{*s.font, s.fontSize / s.font->unitsPerEm()};
    std::vector<float> xs;
    auto lines = breakLines(text, m, s.wrap ? width : math::kInfinity, xs);
    return linesHeight(static_cast<int>(lines.size()), m, s.font->lineHeight() * m.scale * s.lineSpacing);
}

} // namespace engine
