/*
 * Lays out text as textured quads in a mesh that the object's MeshRenderer draws. awake() makes
 * the mesh and hooks it up; from then on a setter stores its value and calls rebuild(), which
 * decodes the UTF-8, measures the lines and writes the geometry anew. Setters called before
 * awake() just store, as rebuild() returns while there is no mesh. The component owns the mesh and
 * deletes it in onDestroy().
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <vector>

// The numbers must match the enum's order, since rebuild() takes row and column from them by / 3
// and % 3.
REGISTER_ENUM(engine::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
              {"LowerRight", 8});
REGISTER_ENUM(engine::TextAlignment, {"Left", 0}, {"Center", 1}, {"Right", 2});
REGISTER_TYPE(engine::TextMesh);

namespace engine {

namespace {

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<uint32_t> codePoints(const std::string& text)
{
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; -1 marks a stray continuation byte or an
        // invalid lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        bool complete = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        if (!complete) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: E2 82 AC has extra = 2, so the mask is 0x0F and the
        // value goes 0x2, 0x82, 0x20AC.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = ok && (d >> 6) == 0x2;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence moves on by one byte, so good text after it survives: E2 82 41 gives
        // U+FFFD twice, then 'A'.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

} // namespace

void TextMesh::reflect(Type<TextMesh>& type)
{
    // Through the setters, values set by reflection get the same clamping and rebuild as calls
    // from code.
    type.property("text", &TextMesh::text, &TextMesh::setText)
        .property("characterSize", &TextMesh::characterSize, &TextMesh::setCharacterSize)
        .property("anchor", &TextMesh::anchor, &TextMesh::setAnchor)
        .property("alignment", &TextMesh::alignment, &TextMesh::setAlignment)
        .property("color", &TextMesh::color, &TextMesh::setColor);
}

TextMesh::~TextMesh() = default;

void TextMesh::awake()
{
    auto* r = object().getComponent<MeshRenderer>();
    if (!r) {
        r = object().addComponent<MeshRenderer>();
    }
    r->castShadows = false;
    r->receiveShadows = false;
    auto* mesh = new Mesh();
    mesh->name = "Text";
    mesh_ = mesh;
    r->mesh = mesh_;
    rebuild();
}

void TextMesh::onDestroy()
{
    delete mesh_.get();
}

void TextMesh::setText(std::string text)
{
    text_ = std::move(text);
    rebuild();
}
void TextMesh::setCharacterSize(float metres)
{
    characterSize_ = std::max(metres, 0.0f);
    rebuild();
}
void TextMesh::setAnchor(TextAnchor anchor)
{
    anchor_ = anchor;
    rebuild();
}
void TextMesh::setAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    rebuild();
}
void TextMesh::setColor(Color color)
{
    color_ = color;
    rebuild();
}
Font* TextMesh::font() const
{
    return font_ ? font_.get() : Font::defaultFont();
}
void TextMesh::setFont(Font* font)
{
    font_ = font;
    rebuild();
}
Mesh* TextMesh::mesh() const
{
    return mesh_.get();
}

void TextMesh::rebuild()
{
    Mesh* mesh = mesh_.get();
    if (!mesh) {
        return; // before the creation step
    }
    // Cleared before the font check, so that old text doesn't linger when there is no font.
    mesh->clear();
    Font* f = font();
    if (!f) {
        return;
    }
    if (auto* r = object().getComponent<MeshRenderer>()) {
        r->setSharedMaterial(f->material());
    }
    struct Line {
        std::vector<uint32_t> glyphs;
        float width = 0.0f;
    };
    // Starts with one line, so that lines.size() - 1 below is 0 for empty text rather than an
    // unsigned wrap.
    std::vector<Line> lines(1);
    for (uint32_t cp : codePoints(text_)) {
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        // Code points without a glyph are dropped here, which lets the second pass use
        // f->glyph(cp) unchecked.
        if (const Font::Glyph* g = f->glyph(cp)) {
            lines.back().glyphs.push_back(cp);
            lines.back().width += g->advance;
        }
    }
    float widest = 0.0f;
    for (const Line& l : lines) {
        widest = std::max(widest, l.width);
    }
    float lineHeight = f->lineHeight();
    float ascent = 0.8f; // of an em, near enough for the usual fonts
    // Sizes are in ems until multiplied by k. Three lines at line height 1.2 are 3.4 high: top is
    // 0 for an upper anchor, 1.7 for a middle one and 3.4 for a lower one, which puts the block's
    // bottom at 0.
    float height = lineHeight * static_cast<float>(lines.size() - 1) + 1.0f;
    int column = static_cast<int>(anchor_) % 3;
    int row = static_cast<int>(anchor_) / 3;
    float left = column == 0 ? 0.0f : column == 1 ? -widest * 0.5f : -widest;
    float top = row == 0 ? 0.0f : row == 1 ? height * 0.5f : height;

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<uint32_t> indices;
    Color32 c(color_);
    float k = characterSize_;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = left + (alignment_ == TextAlignment::Left     ? 0.0f
                          : alignment_ == TextAlignment::Center ? (widest - line.width) * 0.5f
                                                                : widest - line.width);
        float baseline = top - ascent - lineHeight * static_cast<float>(li);
        for (uint32_t cp : line.glyphs) {
            const Font::Glyph* g = f->glyph(cp);
            // Glyphs of no width, as a space may be, advance x but get no quad.
            if (g->size.x > 0.0f) {
                float x0 = (x + g->offset.x) * k;
                float y0 = (baseline + g->offset.y) * k;
                float x1 = x0 + g->size.x * k;
                float y1 = y0 + g->size.y * k;
                auto base = static_cast<uint32_t>(vertices.size());
                vertices.insert(vertices.end(),
                                {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}});
                uv.insert(uv.end(), {{g->uvMin.x, g->uvMin.y},
                                     {g->uvMin.x, g->uvMax.y},
                                     {g->uvMax.x, g->uvMax.y},
                                     {g->uvMax.x, g->uvMin.y}});
                colors.insert(colors.end(), {c, c, c, c});
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
            x += g->advance;
        }
    }
    // Built before the move below empties vertices; -z faces the side the text is read from.
    std::vector<Vector3> normals(vertices.size(), Vector3(0.0f, 0.0f, -1.0f));
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUv(std::move(uv));
    mesh->setColors(std::move(colors));
    mesh->setTriangles(std::move(indices));
}

} // namespace engine
