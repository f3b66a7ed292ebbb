/*
 * Lays out a string and turns it into textured quads, one for each glyph that has an image in the
 * shared atlas. Setters that change something call `changed()`, which drops the cached layout and
 * marks the mesh and the surrounding layout dirty. `populateMesh` later asks `layoutFor` for the
 * glyph positions, rebuilt if stale, and fetches images at the pixel size on screen. The finished
 * mesh depends on the atlas generation and the pixel scale, and `meshValid` checks both.
 */
#include "engine/ui/Text.h"

#include "engine/core/Type.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"

#include <cmath>

namespace engine {

REGISTER_TYPE(engine::Text);
REGISTER_ENUM(engine::Text::HorizontalWrapMode, {"Wrap", 0}, {"Overflow", 1});
REGISTER_ENUM(engine::Text::VerticalWrapMode, {"Truncate", 0}, {"Overflow", 1});

void Text::reflect(Type<Text>& type)
{
    type.base<Graphic>()
        .property("text", &Text::text, &Text::setText)
        .property("font", &Text::font, &Text::setFont)
        .property("fontSize", &Text::fontSize, &Text::setFontSize)
        .property("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing)
        .property("alignment", &Text::alignment, &Text::setAlignment)
        .property("horizontalOverflow", &Text::horizontalOverflow, &Text::setHorizontalOverflow)
        .property("verticalOverflow", &Text::verticalOverflow, &Text::setVerticalOverflow)
        .property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::setResizeTextForBestFit)
        .property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::setResizeTextMinSize)
        .property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::setResizeTextMaxSize)
        .property("ellipsis", &Text::ellipsis, &Text::setEllipsis)
        .method("setText", &Text::setText);
}

// The common end of the setters. The surrounding layout is marked too because the preferred size
// may have changed along with the look.
void Text::changed()
{
    layoutValid_ = false;
    setVerticesDirty();
    setLayoutDirty();
}

void Text::setText(std::string text)
{
    if (text != text_) {
        text_ = std::move(text);
        // Decoded once per change, so layout and measuring work on whole characters rather than
        // UTF-8 bytes. It reads `text_`, since `text` has just been moved from.
        codePoints_ = decodeUtf8(text_);
        changed();
    }
}

void Text::setFont(std::string name)
{
    if (name != font_) {
        font_ = std::move(name);
        changed();
    }
}

// Not a mere test: when the values differ it also stores the new one. With 32 in the field, 32
// gives false, while 40 is written and gives true.
template <class T>
static bool differs(T& field, T value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

void Text::setFontSize(int size)
{
    // Negative sizes become 0 before the comparison, so -5 on a text of size 0 changes nothing.
    if (differs(fontSize_, std::max(size, 0))) {
        changed();
    }
}
void Text::setLineSpacing(float spacing)
{
    if (differs(lineSpacing_, spacing)) {
        changed();
    }
}
void Text::setAlignment(TextAnchor anchor)
{
    if (differs(alignment_, anchor)) {
        changed();
    }
}
void Text::setHorizontalOverflow(HorizontalWrapMode mode)
{
    if (differs(horizontalOverflow_, mode)) {
        changed();
    }
}
void Text::setVerticalOverflow(VerticalWrapMode mode)
{
    if (differs(verticalOverflow_, mode)) {
        changed();
    }
}
void Text::setResizeTextForBestFit(bool on)
{
    if (differs(bestFit_, on)) {
        changed();
    }
}
void Text::setResizeTextMinSize(int size)
{
    if (differs(minSize_, size)) {
        changed();
    }
}
void Text::setResizeTextMaxSize(int size)
{
    if (differs(maxSize_, size)) {
        changed();
    }
}
void Text::setEllipsis(bool on)
{
    if (differs(ellipsis_, on)) {
        changed();
    }
}

UIFont* Text::resolvedFont() const
{
    // An unknown name falls back to the default font. The result may still be null, which
    // `populateMesh` checks.
    UIFont* f = UIFont::named(font_);
    return f ? f : UIFont::defaultFont();
}

TextSettings Text::settings() const
{
    // Drawing and the preferred sizes both take their settings from here, so a text is measured by
    // the same rules it is laid out with.
    TextSettings s;
    s.font = resolvedFont();
    s.fontSize = static_cast<float>(fontSize_);
    s.lineSpacing = lineSpacing_;
    s.alignment = alignment_;
    s.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow_ == VerticalWrapMode::Truncate;
    s.ellipsis = ellipsis_;
    s.bestFit = bestFit_;
    s.minSize = minSize_;
    s.maxSize = maxSize_;
    return s;
}

const TextLayout& Text::layoutFor(float pixelsPerUnit)
{
    // The cached layout belongs to one pixel scale. The rectangle is not compared here, so
    // whatever changes it has to clear `layoutValid_`. The returned reference is to the member,
    // whose contents a later call may replace.
    if (!layoutValid_ || pixelsPerUnit != layoutPixelsPerUnit_) {
        layout_ = layoutText(codePoints_, settings(), rectTransform().rect(), pixelsPerUnit);
        layoutValid_ = true;
        layoutPixelsPerUnit_ = pixelsPerUnit;
    }
    return layout_;
}

const TextLayout& Text::layout()
{
    Canvas* c = canvas();
    // Without a canvas, one unit counts as one pixel.
    return layoutFor(c ? c->pixelsPerUnit() : 1.0f);
}

float Text::preferredWidth() const
{
    return preferredTextWidth(codePoints_, settings());
}

float Text::preferredHeight() const
{
    // Wraps at the current width, so the width has to be settled before the height is asked for.
    return preferredTextHeight(codePoints_, settings(), rectTransform().rect().width);
}

void Text::onRectTransformDimensionsChange()
{
    // Glyph positions depend on the rectangle, and `layoutFor` would otherwise go on returning
    // those of the old size.
    layoutValid_ = false;
    Graphic::onRectTransformDimensionsChange();
}

bool Text::meshValid(float pixelsPerUnit) const
{
    // The quads hold atlas coordinates, which mean nothing once the atlas has been cleared and
    // refilled, and their glyph images were made for one pixel scale.
    return atlasGeneration_ == UIAtlas::shared().generation() && pixelsPerUnit == meshPixelsPerUnit();
}

void Text::populateMesh(UIMesh& mesh, float pixelsPerUnit)
{
    UIFont* font = resolvedFont();
    // Also keeps the division by `pixelsPerUnit` below away from zero.
    if (!font || pixelsPerUnit <= 0.0f) {
        return;
    }
    UIAtlas& atlas = UIAtlas::shared();
    // A glyph that fills the atlas clears it; then the glyphs placed before it are gone, so go again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        mesh.clear();
        // Taken before the first glyph is requested, so a clear during this pass shows as a
        // difference at the end.
        uint32_t generation = atlas.generation();
        const TextLayout& l = layoutFor(pixelsPerUnit);
        // Uses the size the layout settled on, which best fit may make different from `fontSize_`.
        // A size of 32 at 1.5 pixels a unit is rendered at 48 pixels, and an image 30 pixels wide
        // then covers 20 units.
        int pixelSize = static_cast<int>(std::lround(l.fontSize * pixelsPerUnit));
        float unit = 1.0f / pixelsPerUnit;
        for (const TextLayout::Glyph& g : l.glyphs) {
            const UIAtlas::Glyph* image = font->glyph(g.codePoint, pixelSize);
            // A character without an image adds no quad; the others keep their places, since the
            // pen positions come from the layout.
            if (!image) {
                continue;
            }
            Vector2 min = g.pen + image->offset * unit;
            mesh.addQuad(min, min + image->size * unit, image->uvMin, image->uvMax, color());
        }
        atlasGeneration_ = atlas.generation();
        // An equal generation means the atlas was not cleared during this pass, so the quads'
        // coordinates still hold. If it went from 4 to 5 midway, the next pass starts at 5 and
        // builds the mesh from nothing.
        if (atlasGeneration_ == generation) {
            return;
        }
    }
}

} // namespace engine
