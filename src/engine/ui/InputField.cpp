/*
 * Edits a single line of text by keyboard and pointer and shows the part of it that fits. The text
 * is held as code points, with text_ as its UTF-8 copy, and anchor_ and focus_ are indices into
 * it; when they differ, the span between them is the selection. Edits pass through filtered and
 * then changed, which brings the copy, the indices and the display up to date before listeners are
 * told. refreshDisplay picks the window from drawStart_ to drawEnd_, and the caret graphic and
 * indexAt rely on drawStart_ to convert between shown and whole text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIEventFields.h"

#include <cmath>

namespace engine {

/// The caret and the selection of an input field: a graphic laid over its text, just behind it.
class InputFieldCaret final : public Graphic {
public:
    Ref<InputField> field;

protected:
    // Draws either the selection or the caret, never both, and nothing while the field is not
    // focused. The coordinates come from the text's own layout, which fits because refreshDisplay
    // copies the text's rectangle settings to this graphic.
    void populateMesh(UIMesh& mesh, float) override
    {
        InputField* f = field.get();
        Text* text = f ? f->textComponent.get() : nullptr;
        if (!f || !text || !f->focused_) {
            return;
        }
        const TextLayout& layout = text->layout();
        if (layout.lines.empty()) {
            return;
        }
        const TextLayout::Line& line = layout.lines.front();
        Vector2 white = UIAtlas::shared().whiteUV();
        auto xAt = [&](int index) {
            // The layout covers only the shown window, so with drawStart_ at 5, index 8 is
            // caretX[3]. A selection end outside the window is clamped to the edge of the shown
            // text.
            int i = std::clamp(index - f->drawStart_, 0, static_cast<int>(layout.caretX.size()) - 1);
            return layout.caretX[static_cast<std::size_t>(i)];
        };
        if (f->anchor_ != f->focus_) {
            float a = xAt(std::min(f->anchor_, f->focus_));
            float b = xAt(std::max(f->anchor_, f->focus_));
            mesh.addQuad(Vector2(a, line.bottom), Vector2(b, line.top), white, white, f->selectionColor);
        } else if (f->caretShown()) {
            float x = xAt(f->focus_);
            mesh.addQuad(Vector2(x - f->caretWidth * 0.5f, line.bottom),
                         Vector2(x + f->caretWidth * 0.5f, line.top), white, white, f->caretColor);
        }
    }
};

REGISTER_TYPE(engine::InputField);
REGISTER_ENUM(engine::InputField::CharacterValidation, {"None", 0}, {"Integer", 1}, {"Decimal", 2},
              {"Alphanumeric", 3});

// The text property writes through setTextWithoutNotify, so setting it this way does not invoke
// onValueChanged; the setText method does when the text changes.
void InputField::reflect(Type<InputField>& type)
{
    type.base<Selectable>()
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("characterValidation", &InputField::characterValidation)
        .field("readOnly", &InputField::readOnly)
        .field("caretColor", &InputField::caretColor)
        .field("selectionColor", &InputField::selectionColor)
        .field("caretBlinkRate", &InputField::caretBlinkRate)
        .field("caretWidth", &InputField::caretWidth)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .property("text", &InputField::text, &InputField::setTextWithoutNotify)
        .method("setText", &InputField::setText)
        .property("isFocused", &InputField::isFocused)
        .property("caretPosition", &InputField::caretPosition, &InputField::setCaretPosition)
        .method("setTextWithoutNotify", &InputField::setTextWithoutNotify)
        .method("activateInputField", &InputField::activateInputField)
        .method("deactivateInputField", &InputField::deactivateInputField);
}

namespace {

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}
bool isLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace

// Returns the characters of typed that may be inserted into `into` at index `at`. Refused ones are
// dropped and the rest still go in, until the character limit is reached.
std::u32string InputField::filtered(std::u32string_view typed, std::u32string_view into, int at) const
{
    std::u32string out;
    std::u32string context(into);
    // A text already over the limit makes this negative, and then nothing is accepted.
    int room = characterLimit > 0 ? characterLimit - static_cast<int>(into.size()) : 1 << 30;
    for (char32_t c : typed) {
        if (static_cast<int>(out.size()) >= room) {
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            continue; // control characters: tabs, breaks, escapes
        }
        int position = at + static_cast<int>(out.size());
        bool ok = true;
        switch (characterValidation) {
        case CharacterValidation::None:
            break;
        case CharacterValidation::Integer:
            // A minus is taken only when it would land at index 0 and there is none yet. Refused
            // characters do not count towards the position, so "a-5" gives "-5".
            ok = isDigit(c) || (c == U'-' && position == 0 && context.find(U'-') == std::u32string::npos);
            break;
        case CharacterValidation::Decimal:
            ok = isDigit(c) || (c == U'-' && position == 0 && context.find(U'-') == std::u32string::npos) ||
                 (c == U'.' && context.find(U'.') == std::u32string::npos);
            break;
        case CharacterValidation::Alphanumeric:
            ok = isDigit(c) || isLetter(c);
            break;
        }
        if (ok) {
            out.push_back(c);
            // Accepted characters join the context, so the rules also hold within one paste: as a
            // decimal, "1.2.3" becomes "1.23".
            context.insert(context.begin() + position, c);
        }
    }
    return out;
}

void InputField::setText(std::string text)
{
    std::u32string next = filtered(decodeUtf8(text), U"", 0);
    // Compared after filtering, so a text that differs only in refused characters neither redraws
    // nor notifies.
    if (next == codePoints_) {
        return;
    }
    codePoints_ = std::move(next);
    changed(true);
}

void InputField::setTextWithoutNotify(std::string text)
{
    codePoints_ = filtered(decodeUtf8(text), U"", 0);
    changed(false);
}

void InputField::changed(bool notify)
{
    text_ = encodeUtf8(codePoints_);
    int n = static_cast<int>(codePoints_.size());
    // The new text may be shorter; the display code below uses these indices unchecked.
    anchor_ = std::clamp(anchor_, 0, n);
    focus_ = std::clamp(focus_, 0, n);
    blinkStart_ = Time::unscaledTime();
    refreshDisplay();
    if (notify) {
        // Told last, so a listener that reads the field finds the text, the caret and the display
        // already updated.
        onValueChanged.invoke(text_);
    }
}

void InputField::setCaretPosition(int position)
{
    int n = static_cast<int>(codePoints_.size());
    anchor_ = focus_ = std::clamp(position, 0, n);
    blinkStart_ = Time::unscaledTime();
    refreshDisplay();
}

void InputField::replaceSelection(std::u32string_view with)
{
    int from = std::min(anchor_, focus_);
    int to = std::max(anchor_, focus_);
    std::u32string rest = codePoints_;
    rest.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    // Filtered against the text without the selection, so replaced characters make room. With a
    // limit of 5 and "ell" selected in "hello", typing "abcd" gives "habco" with the caret at 4.
    std::u32string added = filtered(with, rest, from);
    // Only an insertion of nothing with no selection stops here. With a selection, an empty
    // insertion goes on and erases it, which is how Backspace and Delete work.
    if (added.empty() && from == to) {
        return;
    }
    rest.insert(static_cast<std::size_t>(from), added);
    codePoints_ = std::move(rest);
    anchor_ = focus_ = from + static_cast<int>(added.size());
    changed(true);
}

bool InputField::caretShown() const
{
    if (caretBlinkRate <= 0.0f) {
        return true;
    }
    // The caret shows for the first half of each period: at a rate of 2, for 0.25 seconds out of
    // every 0.5. Resetting blinkStart_ therefore makes it visible at once after a move or an edit.
    double period = 1.0 / caretBlinkRate;
    return std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5;
}

void InputField::refreshDisplay()
{
    if (Graphic* p = placeholder.get()) {
        p->setEnabled(codePoints_.empty());
    }
    Text* t = textComponent.get();
    if (!t) {
        return;
    }
    // The window is chosen here, so the text component must not wrap it again.
    t->setHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    int n = static_cast<int>(codePoints_.size());
    if (!focused_) {
        drawStart_ = 0;
    }
    // The window of the text that fits the width and holds the caret.
    TextSettings s = t->settings();
    s.wrap = false;
    s.truncate = false;
    s.bestFit = false;
    s.alignment = TextAnchor::UpperLeft;
    float width = t->rectTransform().rect().width;
    // The whole text is measured on one line, without wrapping, cutting or shrinking, to give an x
    // for every index, whatever part is shown now.
    TextLayout full = layoutText(codePoints_, s, Rect{0.0f, 0.0f, width, 1e6f});
    auto x = [&](int i) { return full.caretX[static_cast<std::size_t>(i)]; };
    drawStart_ = std::clamp(drawStart_, 0, n);
    if (focused_) {
        // Scrolls no further than needed: back to a caret left of the window, or on until the
        // caret fits. With characters 10 wide, a width of 50 and the caret at the end of 8
        // characters, drawStart_ goes from 0 to 3.
        drawStart_ = std::min(drawStart_, focus_);
        while (drawStart_ < focus_ && x(focus_) - x(drawStart_) > width) {
            ++drawStart_;
        }
    }
    drawEnd_ = drawStart_;
    while (drawEnd_ < n && x(drawEnd_ + 1) - x(drawStart_) <= width) {
        ++drawEnd_;
    }
    // After a deletion at the end there may be room on the right, so earlier characters are pulled
    // back in. Cutting that text to 7 characters moves drawStart_ from 3 to 2.
    while (focused_ && drawStart_ > 0 && x(drawEnd_) - x(drawStart_ - 1) <= width) {
        --drawStart_;
    }
    t->setText(encodeUtf8(
        std::u32string_view(codePoints_)
            .substr(static_cast<std::size_t>(drawStart_), static_cast<std::size_t>(drawEnd_ - drawStart_))));
    if (Graphic* c = caret_.get()) {
        // The caret graphic must cover the same rectangle as the text, as it draws at the text's
        // own coordinates.
        RectTransform& from = t->rectTransform();
        RectTransform& to = c->rectTransform();
        to.setAnchorMin(from.anchorMin());
        to.setAnchorMax(from.anchorMax());
        to.setPivot(from.pivot());
        to.setSizeDelta(from.sizeDelta());
        to.setAnchoredPosition3D(from.anchoredPosition3D());
        c->setVerticesDirty();
    }
}

int InputField::indexAt(Vector2 screen) const
{
    Text* t = textComponent.get();
    if (!t) {
        return focus_;
    }
    std::optional<Vector2> local = t->rectTransform().screenToLocal(screen);
    if (!local) {
        return focus_;
    }
    const TextLayout& layout = t->layout();
    int best = 0;
    float bestDistance = math::kInfinity;
    // Takes the caret place nearest to the pointer, the earlier one on a tie. With places at 0, 10
    // and 20, a pointer at 14 picks 1, and drawStart_ is then added to give an index into the
    // whole text.
    for (std::size_t i = 0; i < layout.caretX.size(); ++i) {
        float d = std::abs(layout.caretX[i] - local->x);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return std::clamp(drawStart_ + best, 0, static_cast<int>(codePoints_.size()));
}

void InputField::activateInputField()
{
    if (focused_ || !isActiveAndEnabled() || !isInteractable()) {
        return;
    }
    // Tried again here because textComponent may have been unset during awake.
    ensureCaret();
    focused_ = true;
    // Kept so that Escape can bring back the text from before the edit.
    original_ = codePoints_;
    anchor_ = focus_ = static_cast<int>(codePoints_.size());
    blinkStart_ = Time::unscaledTime();
    Input::setTextInputActive(true);
    refreshDisplay();
}

void InputField::deactivateInputField()
{
    // Several paths may end the same edit; this guard lets onEndEdit fire once for it.
    if (!focused_) {
        return;
    }
    focused_ = false;
    anchor_ = focus_ = static_cast<int>(codePoints_.size());
    Input::setTextInputActive(false);
    refreshDisplay();
    onEndEdit.invoke(text_);
}

void InputField::onSelect()
{
    activateInputField();
}

void InputField::onDeselect()
{
    deactivateInputField();
}

void InputField::onPointerDown(PointerEventData& pointer)
{
    // The base goes first: should it select this field, onSelect focuses it and puts the caret at
    // the end, and the code below then moves it to the pointer.
    Selectable::onPointerDown(pointer);
    if (focused_ && pointer.button == 0) {
        anchor_ = focus_ = indexAt(pointer.position);
        blinkStart_ = Time::unscaledTime();
        refreshDisplay();
    }
}

void InputField::onBeginDrag(PointerEventData& pointer)
{
    onDrag(pointer);
}

void InputField::onDrag(PointerEventData& pointer)
{
    if (focused_ && pointer.button == 0) {
        // Only the focus follows the pointer; the anchor stays where the press put it, so the span
        // between them becomes the selection.
        focus_ = indexAt(pointer.position);
        refreshDisplay();
    }
}

void InputField::onUpdateSelected()
{
    if (!focused_) {
        return;
    }
    int n = static_cast<int>(codePoints_.size());
    bool shift = Input::key("Left Shift") || Input::key("Right Shift");
    bool ctrl = Input::key("Left Ctrl") || Input::key("Right Ctrl");
    auto move = [&](int to) {
        focus_ = std::clamp(to, 0, n);
        // With Shift held the anchor stays and the selection grows or shrinks; otherwise it
        // collapses onto the caret.
        if (!shift) {
            anchor_ = focus_;
        }
        blinkStart_ = Time::unscaledTime();
        refreshDisplay();
    };
    if (Input::keyDown("Escape")) {
        bool differs = codePoints_ != original_;
        codePoints_ = original_;
        // The old text is restored before the field is deselected, so onEndEdit receives the
        // restored text. Value listeners hear of it only if the edit had changed something.
        changed(differs);
        if (EventSystem* es = EventSystem::current()) {
            es->setSelectedGameObject(nullptr);
        }
        deactivateInputField();
        return;
    }
    if (Input::keyDown("Return") || Input::keyDown("Keypad Enter")) {
        if (EventSystem* es = EventSystem::current()) {
            es->setSelectedGameObject(nullptr);
        }
        // Deselecting normally ends the edit through onDeselect, and this call then does nothing.
        // It is needed when there is no current event system or this field was not the selected
        // object.
        deactivateInputField();
        return;
    }
    if (ctrl && Input::keyDown("A")) {
        anchor_ = 0;
        focus_ = n;
        refreshDisplay();
    }
    if (Input::keyDown("Left")) {
        // Without Shift, an arrow key first collapses a selection to its end on that side: from
        // anchor 2 and focus 5, Left goes to 2 and Right to 5.
        move(anchor_ != focus_ && !shift ? std::min(anchor_, focus_) : focus_ - 1);
    }
    if (Input::keyDown("Right")) {
        move(anchor_ != focus_ && !shift ? std::max(anchor_, focus_) : focus_ + 1);
    }
    if (Input::keyDown("Home")) {
        move(0);
    }
    if (Input::keyDown("End")) {
        move(n);
    }
    if (!readOnly) {
        if (Input::keyDown("Backspace")) {
            // With no selection, the character before the caret is selected and then erased. At
            // index 0 both ends stay equal and replaceSelection does nothing.
            if (anchor_ == focus_ && focus_ > 0) {
                anchor_ = focus_ - 1;
            }
            replaceSelection(U"");
        }
        if (Input::keyDown("Delete")) {
            // Reads the size anew, since a Backspace in the same frame may have made n too large.
            if (anchor_ == focus_ && focus_ < static_cast<int>(codePoints_.size())) {
                anchor_ = focus_ + 1;
            }
            replaceSelection(U"");
        }
        // Text arriving while Ctrl is held is ignored, so that shortcuts such as Ctrl+A type
        // nothing.
        if (!Input::text().empty() && !ctrl) {
            replaceSelection(decodeUtf8(Input::text()));
        }
    }
    bool shown = caretShown();
    // The caret is part of a cached mesh, so it is rebuilt when the blink changes phase and not
    // every frame.
    if (shown != blinkShown_) {
        blinkShown_ = shown;
        if (Graphic* c = caret_.get()) {
            c->setVerticesDirty();
        }
    }
}

void InputField::awake()
{
    Selectable::awake();
    ensureCaret();
}

void InputField::ensureCaret()
{
    Text* t = textComponent.get();
    // Makes at most one caret while the first is alive, and none before there is a text to lay it
    // over.
    if (!t || caret_) {
        return;
    }
    Object& textObject = t->object();
    Object* parent = textObject.parent();
    Object* caretObject = Object::create("caret", parent ? parent : &object());
    // Taking the text's place among its siblings puts the caret before it, and so behind it, as
    // later graphics are drawn on top.
    caretObject->setSiblingIndex(textObject.siblingIndex());
    auto* caret = caretObject->addComponent<InputFieldCaret>();
    caret->field = this;
    // Presses must pass through the caret to the graphics behind it.
    caret->raycastTarget = false;
    caret_ = caret;
}

void InputField::onEnable()
{
    Selectable::onEnable();
    // Starts again from text_, which changed keeps equal to the code points.
    codePoints_ = decodeUtf8(text_);
    refreshDisplay();
}

void InputField::onDisable()
{
    // Ends a running edit first, so that text input is switched off and onEndEdit still fires when
    // the field is disabled while focused.
    deactivateInputField();
    Selectable::onDisable();
}

} // namespace engine
