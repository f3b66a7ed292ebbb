#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextGenerator.h"

#include <string>

namespace engine {

class UIFont;

/// Plain text in its rectangle (no markup), from a FreeType font rendered at the exact pixel size
/// it is shown at. Lines break at blanks when wrapping; `\n` breaks a line always.
class Text final : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    const std::string& text() const { return text_; }
    void setText(std::string text);
    /// A font name for `UIFont::named`; empty for the game's rounded font.
    const std::string& font() const { return font_; }
    void setFont(std::string name);
    /// Em size, canvas units.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor anchor);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void setHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void setVerticalOverflow(VerticalWrapMode mode);
    /// Shrink or grow the size within [min, max] to fill the rectangle.
    bool resizeTextForBestFit() const { return bestFit_; }
    void setResizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return minSize_; }
    void setResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return maxSize_; }
    void setResizeTextMaxSize(int size);
    /// End a text that does not fit with "…".
    bool ellipsis() const { return ellipsis_; }
    void setEllipsis(bool on);

    UIFont* resolvedFont() const;
    TextSettings settings() const;
    /// The layout in the current rectangle.
    const TextLayout& layout();
    /// The width and height the text wants (unwrapped width; height wrapped at the current width).
    float preferredWidth() const override;
    float preferredHeight() const override;

    void calculateLayoutInputHorizontal() override {}
    void calculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 0; }

    void onRectTransformDimensionsChange() override;

    static void reflect(Type<Text>& type);

protected:
    void populateMesh(UIMesh& mesh, float pixelsPerUnit) override;
    bool meshValid(float pixelsPerUnit) const override;

private:
    void changed();
    const TextLayout& layoutFor(float pixelsPerUnit);

    std::string text_;
    std::u32string codePoints_;
    std::string font_;
    int fontSize_ = 32;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    bool ellipsis_ = false;

    TextLayout layout_;
    bool layoutValid_ = false;
    float layoutPixelsPerUnit_ = -1.0f;
    uint32_t atlasGeneration_ = 0;
};

} // namespace engine
