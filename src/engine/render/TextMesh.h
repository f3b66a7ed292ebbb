#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/TextAnchor.h"

#include <string>

namespace engine {

class Font;
class Mesh;

enum class TextAlignment { Left, Center, Right };

/// Text in the world: one quad a glyph in the object's xy plane, read from its -z side, drawn by
/// the MeshRenderer on its object (added when missing) with the font's distance-field atlas.
class TextMesh : public Component {
public:
    ~TextMesh() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    /// Metres per em (about the height of a capital plus descenders).
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float metres);
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    Color color() const { return color_; }
    void setColor(Color color);
    /// None: the default font.
    Font* font() const;
    void setFont(Font* font);

    Mesh* mesh() const;

    static void reflect(Type<TextMesh>& type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void rebuild();

    std::string text_;
    float characterSize_ = 0.25f;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;
    Color color_ = Color::white;
    Ref<Font> font_;
    Ref<Mesh> mesh_;
};

} // namespace engine
