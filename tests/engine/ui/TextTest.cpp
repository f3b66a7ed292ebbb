/*
 * Checks text layout for wrapping, ellipsis, alignment and best fit, and then the glyph meshes a
 * Text component builds for the screen. Most tests call layoutText directly with settings from the
 * fixture and inspect the lines and glyphs it returns. Box widths are measured with the same font
 * and settings as the layout, so the expected breaks do not depend on fixed glyph widths. The mesh
 * test needs a canvas, a layout pass and a draw list update before it asks for a mesh.
 */
#include "UITest.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIFont.h"

using namespace engine;

class Texts : public UITest {
protected:
    // Sets only the font and the size. Other fields keep their defaults, which the wrapping test
    // relies on.
    TextSettings settings(float size = 20.0f)
    {
        TextSettings s;
        s.font = UIFont::defaultFont();
        s.fontSize = size;
        return s;
    }
    float width(std::u32string_view text, float size = 20.0f)
    {
        return preferredTextWidth(text, settings(size));
    }

    /// The shown lines as text, an ellipsis written as "~".
    static std::vector<std::u32string> lines(std::u32string_view text, const TextLayout& l)
    {
        std::vector<std::u32string> out;
        for (const auto& line : l.lines) {
            std::u32string s;
            for (const auto& g : l.glyphs) {
                // Glyphs are matched to lines by exact float equality, so this needs a layout that
                // gives a line's glyphs the very value stored as its baseline. A rounding
                // difference would leave the line empty.
                if (g.pen.y == line.baseline) {
                    s += g.codePoint == U'\u2026' ? U'~' : g.codePoint;
                }
            }
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(Texts, TheRoundedFontIsInstalled)
{
    ASSERT_NE(UIFont::defaultFont(), nullptr);
    EXPECT_TRUE(UIFont::defaultFont()->has(U'A'));
    // An unknown name gives null and does not fall back to the default font.
    EXPECT_EQ(UIFont::named("NoSuchFont-Regular"), nullptr);
}

TEST_F(Texts, WrapAtBlanksElseAnywhereAndAtLineBreaks)
{
    struct Case {
        std::u32string text;
        float width;
        std::vector<std::u32string> expected;
    };
    // Expected lines hold no blanks because blanks leave no glyph. The small margins on the widths
    // let the measured text fit but not the next word or letter: "abcdefghij" has no blank to
    // break at, so it splits after the fifth letter.
    const Case cases[] = {
        {U"one two three one two three", width(U"one two three") + 1.0f, {U"onetwothree", U"onetwothree"}},
        {U"abcdefghij", width(U"abcde") + 0.5f, {U"abcde", U"fghij"}},
        {U"a\nb", 500.0f, {U"a", U"b"}},
        {U"short", 500.0f, {U"short"}},
    };
    for (const Case& c : cases) {
        TextLayout l = layoutText(c.text, settings(), Rect{0, 0, c.width, 500});
        EXPECT_EQ(lines(c.text, l), c.expected) << encodeUtf8(c.text);
        EXPECT_FALSE(l.truncated);
        for (const auto& line : l.lines) {
            EXPECT_LE(line.width, c.width);
        }
    }
}

TEST_F(Texts, EllipsisEndsTheLastShownLineOrAnOverlongUnwrappedLine)
{
    TextSettings s = settings();
    s.ellipsis = true;
    // The descender is subtracted, as it is measured downwards from the baseline as a negative
    // number. The 20 must match the default size in settings().
    float lineHeight = (UIFont::defaultFont()->ascender() - UIFont::defaultFont()->descender()) * 20.0f /
                       UIFont::defaultFont()->unitsPerEm();
    float w = width(U"one two three") + 1.0f;
    // The box is one line high, while the text needs two lines at this width, so the second is
    // dropped and the first must make room for the ellipsis.
    TextLayout wrapped = layoutText(U"one two three one two three", s, Rect{0, 0, w, lineHeight + 1.0f});
    ASSERT_EQ(wrapped.lines.size(), 1u);
    EXPECT_TRUE(wrapped.truncated);
    EXPECT_EQ(wrapped.glyphs.back().codePoint, U'\u2026');
    EXPECT_LE(wrapped.lines[0].width, w);

    s.wrap = false;
    // Without wrapping it is the width that cuts the text. The ellipsis has to fit into the room
    // of "a very" as well.
    float narrow = width(U"a very");
    TextLayout single = layoutText(U"a very long label", s, Rect{0, 0, narrow, 100});
    ASSERT_EQ(single.lines.size(), 1u);
    EXPECT_EQ(single.glyphs.back().codePoint, U'\u2026');
    EXPECT_LE(single.lines[0].width, narrow + 1e-3f);
    // The full label has 14 visible letters. The ellipsis counts as a glyph, so at least two
    // letters must have gone.
    EXPECT_LT(single.glyphs.size(), std::u32string(U"averylonglabel").size());

    s.ellipsis = false;
    TextLayout cut = layoutText(U"one two three one two three", s, Rect{0, 0, w, lineHeight + 1.0f});
    EXPECT_NE(cut.glyphs.back().codePoint, U'\u2026');
}

TEST_F(Texts, AlignmentPlacesLinesInTheRectangle)
{
    Rect r{-100, -50, 200, 100};
    struct Case {
        TextAnchor anchor;
        float left; // of the line, relative to the rectangle's left edge, as a share of the free width
        int row;    // 0 top edge, 1 centred, 2 bottom edge
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 0},
        {TextAnchor::MiddleCenter, 0.5f, 1},
        {TextAnchor::LowerRight, 1.0f, 2},
    };
    for (const Case& c : cases) {
        TextSettings s = settings();
        s.alignment = c.anchor;
        TextLayout l = layoutText(U"Hi", s, r);
        ASSERT_EQ(l.lines.size(), 1u);
        const auto& line = l.lines[0];
        EXPECT_NEAR(l.caretX[0], r.xMin() + (r.width - line.width) * c.left, 1e-3f);
        // With y up and a text 24 high, the top is at 50, 12 or -26 for the three rows.
        float expectedTop = c.row == 0   ? r.yMax()
                            : c.row == 1 ? (r.yMax() + r.yMin() + l.extents.y) * 0.5f
                                         : r.yMin() + l.extents.y;
        EXPECT_NEAR(line.top, expectedTop, 1e-3f);
    }
}

TEST_F(Texts, BestFitTakesTheLargestSizeThatFits)
{
    TextSettings s = settings();
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 200;
    Rect r{0, 0, 200, 50};
    TextLayout l = layoutText(U"Play", s, r);
    float size = l.fontSize;
    // Strictly between the limits, so the size comes from the fit and not from a clamp at either
    // end.
    EXPECT_GT(size, 10.0f);
    EXPECT_LT(size, 200.0f);
    EXPECT_LE(width(U"Play", size), 200.0f);
    EXPECT_LE(l.extents.y, 50.0f);
    // One size more would not fit either way.
    TextSettings bigger = settings(size + 1.0f);
    TextLayout over = layoutText(U"Play", bigger, r);
    // One failure is enough: too wide, cut off or too high. Which of them occurs depends on the
    // font's proportions.
    EXPECT_TRUE(width(U"Play", size + 1.0f) > 200.0f || over.truncated || over.extents.y > 50.0f);
}

TEST_F(Texts, GlyphsAreRenderedAtTheScreenPixelSize)
{
    Object* canvas = makeCanvas();
    Object* label = makeRect(canvas, "label", Vector2(400.0f, 100.0f));
    auto* text = label->addComponent<Text>();
    text->setText("Hg");
    text->setFontSize(40);
    layout();
    UISystem::of().drawList().update(UISystem::of());
    const UIMesh& small = text->mesh(1.0f);
    ASSERT_EQ(small.vertices.size(), 8u); // two quads
    // Vertices 0 and 1 are the ends of a vertical side of the first glyph's quad. The height is
    // copied out before the next mesh call, so the comparison does not depend on what that call
    // does to the first mesh.
    float h1 = small.vertices[1].position.y - small.vertices[0].position.y;
    // The same text on a canvas twice as dense in pixels has glyph images twice as many pixels high,
    // which take the same canvas units.
    const UIMesh& dense = text->mesh(2.0f);
    float uvh = dense.vertices[1].uv.y - dense.vertices[0].uv.y;
    EXPECT_NEAR(dense.vertices[1].position.y - dense.vertices[0].position.y, h1, 1.0f);
    // Texture coordinates are shares of the atlas, so multiplying by its size gives pixels. A
    // glyph 30 units high should take about 60 atlas pixels, with 2 allowed for rounding to whole
    // pixels.
    EXPECT_NEAR(uvh * static_cast<float>(UIAtlas::shared().size()), 2.0f * h1, 2.0f);
    EXPECT_EQ(text->preferredWidth(), preferredTextWidth(U"Hg", text->settings()));
}
