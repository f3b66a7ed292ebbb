#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace engine {

class Graphic;
class Text;

/// One line of editable text. A press focuses it (and asks for the on-screen keyboard); then typed
/// text goes in at the caret, Backspace, Delete, Left, Right, Home and End edit and move it (with
/// Shift they select, Ctrl+A selects all), a drag selects, Return ends the editing and Escape ends
/// it putting the text back as it was. `onValueChanged` announces every change of the text,
/// `onEndEdit` the end of an editing.
class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IUpdateSelectedHandler {
public:
    enum class CharacterValidation { None, Integer, Decimal, Alphanumeric };

    /// Shows the text (wrapping off; the field scrolls it to keep the caret in view).
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    /// Code points at most; 0 for no limit.
    int characterLimit = 0;
    CharacterValidation characterValidation = CharacterValidation::None;
    bool readOnly = false;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};
    /// Blinks a second; 0 keeps the caret on.
    float caretBlinkRate = 0.85f;
    /// Canvas units.
    float caretWidth = 2.0f;
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    /// Scene data and the runner's `set` write it without announcing it.
    const std::string& text() const { return text_; }
    /// Sets the text (limited and filtered like typing) and announces a change.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    /// Positions are code point indices, 0 before the first.
    int caretPosition() const { return focus_; }
    void setCaretPosition(int position);
    int selectionAnchorPosition() const { return anchor_; }
    int selectionFocusPosition() const { return focus_; }
    void activateInputField();
    void deactivateInputField();

    void onSelect() override;
    void onDeselect() override;
    void onPointerDown(PointerEventData& pointer) override;
    void onPointerClick(PointerEventData&) override {}
    void onBeginDrag(PointerEventData& pointer) override;
    void onDrag(PointerEventData& pointer) override;
    void onEndDrag(PointerEventData&) override {}
    void onUpdateSelected() override;

    static void reflect(Type<InputField>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class InputFieldCaret;
    std::u32string filtered(std::u32string_view typed, std::u32string_view into, int at) const;
    void replaceSelection(std::u32string_view with);
    void changed(bool notify);
    void refreshDisplay();
    int indexAt(Vector2 screen) const;
    bool caretShown() const;
    void ensureCaret();

    std::string text_;
    std::u32string codePoints_;
    std::u32string original_;
    bool focused_ = false;
    int anchor_ = 0;
    int focus_ = 0;
    int drawStart_ = 0;
    int drawEnd_ = 0;
    double blinkStart_ = 0.0;
    bool blinkShown_ = true;
    Ref<Graphic> caret_;
};

} // namespace engine
