/*
 * Writes and reads the text of whichever text component is found on or below an object, with
 * numbers converted on the way. The component and path forms meet in setOn and getFrom, which do
 * the search and log a failure. Number setters format first and then use the text setter, while
 * number getters read the text and hand it to parse.
 */
#include "foundation/helpers/TextEx.h"

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/ChildPath.h"
#include "foundation/helpers/StringEx.h"

#include <charconv>
#include <stdexcept>

namespace Quel {

namespace {

// The text components are looked for on the object and everything below it, inactive ones included.
void setOn(engine::Object& o, std::string_view text, const engine::Instance* context)
{
    // The UI text is tried first and the search stops at the first hit, so a 3D text beside it
    // stays unchanged.
    if (auto* ui = o.getComponentInChildren<engine::Text>(true)) {
        ui->setText(std::string(text));
        return;
    }
    if (auto* mesh = o.getComponentInChildren<engine::TextMesh>(true)) {
        mesh->setText(std::string(text));
        return;
    }
    engine::Log::error("can not find text component!", context);
}

std::string getFrom(engine::Object& o, const engine::Instance* context)
{
    // The order is the reverse of setOn: with both kinds present, a text just set on the UI text
    // is not the one read back here.
    if (auto* mesh = o.getComponentInChildren<engine::TextMesh>(true)) {
        return mesh->text();
    }
    if (auto* ui = o.getComponentInChildren<engine::Text>(true)) {
        return ui->text();
    }
    engine::Log::error("can not find text component!", context);
    return {};
}

// Accepts one number with optional blanks around it and nothing else. " 42 " gives 42, while
// "12px", "1.5" read as int, blank text and a value out of range all throw.
template <class N>
N parse(const std::string& text)
{
    std::size_t from = text.find_first_not_of(" \t\r\n");
    std::size_t to = text.find_last_not_of(" \t\r\n");
    N value{};
    if (from != std::string::npos) {
        const char* first = text.data() + from;
        const char* last = text.data() + to + 1;
        // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over.
        if (*first == '+') {
            ++first;
        }
        auto [end, error] = std::from_chars(first, last, value);
        // Checking `end` matters because from_chars succeeds on a numeric prefix: for "12px" it
        // stops at the p without an error.
        if (error == std::errc() && end == last) {
            return value;
        }
    }
    throw std::invalid_argument("text is no number: \"" + text + "\"");
}

} // namespace

void TextEx::autoSetText(engine::Text* tm, std::string_view text)
{
    if (tm) {
        tm->setText(std::string(text));
    }
}

void TextEx::autoSetText(engine::TextMesh* tm, std::string_view text)
{
    if (tm) {
        tm->setText(std::string(text));
    }
}

void TextEx::autoSetText(engine::Component* tm, std::string_view text)
{
    if (tm) {
        setOn(tm->object(), text, tm);
    }
}

void TextEx::autoSetText(engine::Component* tm, int i)
{
    // The temporary string lives until the call returns, so the view into it stays valid.
    autoSetText(tm, std::string_view(std::to_string(i)));
}

void TextEx::autoSetText(engine::Component* tm, float f)
{
    autoSetText(tm, std::string_view(StringEx::floatText(f)));
}

std::string TextEx::autoGetTextString(engine::Component* tm)
{
    return tm ? getFrom(tm->object(), tm) : std::string();
}

// A null component or a missing text component gives the empty text, which parse rejects, so both
// cases throw.
int TextEx::autoGetText2Int(engine::Component* tm)
{
    return parse<int>(autoGetTextString(tm));
}

float TextEx::autoGetText2Float(engine::Component* tm)
{
    return parse<float>(autoGetTextString(tm));
}

void TextEx::autoSetText(engine::Component* c, std::string_view hierarchy, std::string_view text)
{
    if (engine::Object* child = childAtPath(c, hierarchy)) {
        setOn(*child, text, child);
    }
}

void TextEx::autoSetText(engine::Component* c, std::string_view hierarchy, int i)
{
    autoSetText(c, hierarchy, std::string_view(std::to_string(i)));
}

void TextEx::autoSetText(engine::Component* c, std::string_view hierarchy, float f)
{
    autoSetText(c, hierarchy, std::string_view(StringEx::floatText(f)));
}

std::string TextEx::autoGetTextString(engine::Component* c, std::string_view hierarchy)
{
    engine::Object* child = childAtPath(c, hierarchy);
    return child ? getFrom(*child, child) : std::string();
}

int TextEx::autoGetText2Int(engine::Component* c, std::string_view hierarchy)
{
    engine::Object* child = childAtPath(c, hierarchy);
    // Only a missing child gives 0. A child that has no text component, or whose text is no
    // number, still ends in the exception from parse.
    return child ? parse<int>(getFrom(*child, child)) : 0;
}

float TextEx::autoGetText2Float(engine::Component* c, std::string_view hierarchy)
{
    engine::Object* child = childAtPath(c, hierarchy);
    return child ? parse<float>(getFrom(*child, child)) : 0.0f;
}

void TextEx::autoSetTexts(engine::Component* c, const std::vector<std::string>& texts)
{
    engine::Log::error("//todo...", c);
}

std::vector<std::string> TextEx::autoGetTexts(engine::Component* c)
{
    engine::Log::error("//todo...", c);
    return {};
}

} // namespace Quel
