/*
 * Turns a progress value into a line of text through a small format parser, and manages the texts
 * and buttons around it. `setProgress` passes the format to `formatProgress`, which copies literal
 * text and hands each placeholder to a helper; one bad placeholder rejects the whole format.
 * References left empty are looked up once the view has loaded, and the visibility handler resets
 * the panel for its next use.
 */
#include "ui/panels/ProgressPanel.h"

#include "engine/core/Type.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/TextEx.h"

#include <charconv>

REGISTER_TYPE(Quel::UI::ProgressPanel);

namespace Quel::UI {

namespace {

/// Decimals are capped: a format from scene data must not ask for a page of digits.
constexpr int kMaxDecimals = 9;

/// One placeholder's text after the "{0", up to but without its "}": "" or ":P2".
std::optional<std::string> placeholder(std::string_view spec, float value)
{
    if (spec.empty()) {
        // The shortest text that reads back as the same value: 0.5 is "0.5".
        char buffer[64];
        // `to_chars` writes no terminating zero, so the string is built from the range up to
        // `end`.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    }
    // Rejects a lone ":" and text without a colon, such as the "1" left over from "{01}".
    if (spec.size() < 2 || spec[0] != ':') {
        return std::nullopt;
    }
    const char kind = spec[1];
    if (kind != 'P' && kind != 'p' && kind != 'F' && kind != 'f') {
        return std::nullopt;
    }
    const bool percent = kind == 'P' || kind == 'p';
    // Stays 2 when no digits follow the letter, so 0.5 with "{0:P}" becomes "50.00%".
    int decimals = 2;
    const std::string_view digits = spec.substr(2);
    if (!digits.empty()) {
        // The digits must be used up to the last one, so "P2x" is refused. `from_chars` accepts a
        // minus sign, hence the separate check for a negative count.
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), decimals);
        if (ec != std::errc() || end != digits.data() + digits.size() || decimals < 0 ||
            decimals > kMaxDecimals) {
            return std::nullopt;
        }
    }
    const double v = percent ? static_cast<double>(value) * 100.0 : static_cast<double>(value);
    // Large enough for any finite float: the largest, times 100, has 41 digits before the point,
    // and at most nine follow it.
    char buffer[128];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        return std::nullopt;
    }
    return std::string(buffer, end) + (percent ? "%" : "");
}

} // namespace

std::optional<std::string> ProgressPanel::formatProgress(std::string_view format, float value)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A "}" seen here lies outside a placeholder, since those are skipped as a whole below.
        // Only a doubled one is valid.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // For "{0:P1}" at index 0, `close` is 5 and the helper gets the three characters ":P1". An
        // empty "{}" and an index other than 0 are refused.
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos || i + 1 >= close || format[i + 1] != '0') {
            return std::nullopt;
        }
        std::optional<std::string> piece = placeholder(format.substr(i + 2, close - i - 2), value);
        if (!piece) {
            return std::nullopt;
        }
        out += *piece;
        // Continue from the closing brace; the loop's own increment then steps past it.
        i = close;
    }
    return out;
}

void ProgressPanel::reflect(engine::Type<ProgressPanel>& type)
{
    type.field("text", &ProgressPanel::text)
        .field("infoText", &ProgressPanel::infoText)
        .field("_quit", &ProgressPanel::_quit)
        .field("_next", &ProgressPanel::_next)
        .field("_back", &ProgressPanel::_back)
        .field("quit", &ProgressPanel::quit)
        .field("progressTextFormat", &ProgressPanel::progressTextFormat)
        .method("setProgress", &ProgressPanel::setProgress)
        .method("setInfo", &ProgressPanel::setInfo)
        .method("showQuitButton", &ProgressPanel::showQuitButton)
        .method("showNextButton", &ProgressPanel::showNextButton)
        .method("showBackButton", &ProgressPanel::showBackButton)
        .method("inNextPanel", &ProgressPanel::inNextPanel)
        .method("on_quit", &ProgressPanel::on_quit)
        .method("onViewLoadComplete", &ProgressPanel::onViewLoadComplete)
        .method("onPanelVisible", &ProgressPanel::onPanelVisible);
}

void ProgressPanel::setProgress(float value)
{
    // An invalid format leaves the text on screen as it was, and the error is logged again on each
    // call.
    std::optional<std::string> line = formatProgress(progressTextFormat, value);
    if (!line) {
        engine::Log::error("progressTextFormat is invalid  progressTextFormat=" + progressTextFormat, this);
        return;
    }
    if (text) {
        TextEx::autoSetText(text.get(), *line);
    }
}

void ProgressPanel::setInfo(const std::string& value)
{
    if (infoText) {
        TextEx::autoSetText(infoText.get(), value);
    }
}

void ProgressPanel::showQuitButton()
{
    if (_quit) {
        _quit->setActive(true);
    }
}

void ProgressPanel::showNextButton()
{
    if (_next) {
        _next->setActive(true);
    }
}

void ProgressPanel::showBackButton()
{
    if (_back) {
        _back->setActive(true);
    }
}

void ProgressPanel::inNextPanel()
{
    sendMessage("on_next", {}, engine::SendOptions::RequireReceiver);
}

void ProgressPanel::onViewLoadComplete()
{
    if (!text) {
        text = EntityEx::find<engine::Text>(&transform(), "view/text");
    }
    if (!infoText) {
        infoText = EntityEx::find<engine::Text>(&transform(), "view/info");
    }
    // The pairs hold pointers to the fields, so the assignment reaches the panel itself.
    // References already set are kept.
    for (auto [ref, path] :
         {std::pair{&_quit, "view/_quit"}, {&_next, "view/_next"}, {&_back, "view/_back"}}) {
        if (!*ref) {
            *ref = object().find(path);
        }
    }
}

void ProgressPanel::onPanelVisible(bool v)
{
    // Quit is hidden when the panel hides, so revealing it ahead of a showing still counts. Next
    // and back are hidden as a showing starts, so they have to be revealed after that. The early
    // return also leaves `quit` readable once the panel is gone.
    if (!v) {
        if (_quit) {
            _quit->setActive(false);
        }
        return;
    }
    for (engine::Object* o : {_next.get(), _back.get()}) {
        if (o) {
            o->setActive(false);
        }
    }
    // Goes through the format as well, so the default one shows "Loading...  0.00%".
    setProgress(0.0f);
    quit = false;
}

} // namespace Quel::UI
