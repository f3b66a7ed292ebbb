/*
 * Shows an overlay for as long as jobs hold tokens. A token enters the overlay's list when it is
 * built and leaves it when disposed or destroyed; each change restarts the one fade routine, which
 * aims at full alpha while the list has entries and at zero once it is empty. The fixed update
 * rewrites the text, so progress set on a token appears without further calls. The list holds
 * plain pointers, so a token must leave it before its memory goes.
 */
#include "ui/panels/MiniLoading.h"

#include "engine/core/Type.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/TextEx.h"
#include "ui/panels/UIManager.h"

#include <algorithm>
#include <cmath>

REGISTER_TYPE(Quel::UI::MiniLoading);

namespace Quel::UI {

MiniLoading::Using::Using(std::string text_, bool lockScreen) : text(std::move(text_)), lockScreen_(lockScreen)
{
    // With no overlay the token only holds its text, and its destructor does nothing. Otherwise
    // the list keeps this very address, which is why tokens cannot be copied.
    if (MiniLoading* overlay = MiniLoading::singleton()) {
        overlay_ = overlay;
        registered_ = true;
        overlay->visible(this, true);
    }
}

MiniLoading::Using::~Using()
{
    // Already false after `Dispose` or `clear`, so the token is not removed twice.
    if (registered_) {
        Dispose();
    }
}

void MiniLoading::Using::setProgress(float value)
{
    // Rounding NaN or infinity to an integer has no defined result, so both count as 0. Other
    // values are rounded but not clamped: 0.256 gives "26%" and 1.5 gives "150%".
    if (!std::isfinite(value)) {
        value = 0.0f;
    }
    _progress = std::to_string(static_cast<long long>(std::lround(static_cast<double>(value) * 100.0))) + "%";
}

void MiniLoading::Using::Dispose()
{
    registered_ = false;
    // The overlay may have been destroyed before the token.
    if (overlay_) {
        overlay_->visible(this, false);
    }
}

std::string MiniLoading::Using::textForm() const { return "MiniLoading.Using(" + text + ")"; }

void MiniLoading::reflect(engine::Type<MiniLoading>& type)
{
    type.property("allText", &MiniLoading::allText)
        .property("allLockScreen", &MiniLoading::allLockScreen)
        .property("count", &MiniLoading::count)
        .method("onPrepareAwake", &MiniLoading::onPrepareAwake)
        .method("test", &MiniLoading::test);
}

engine::CanvasGroup* MiniLoading::group()
{
    auto* g = getComponent<engine::CanvasGroup>();
    return g ? g : object().addComponent<engine::CanvasGroup>();
}

void MiniLoading::onPrepareAwake()
{
    object().setActive(false);
    // Drops the position given in the scene and puts the overlay at its parent's origin.
    transform().setLocalPosition(engine::Vector3(0.0f));
    group()->setAlpha(0.0f);
}

void MiniLoading::visible(Using* u, bool v)
{
    if (v) {
        usings.push_back(u);
    } else {
        auto it = std::find(usings.begin(), usings.end(), u);
        if (it == usings.end()) {
            // An unknown token is only logged; the show routine restarts all the same.
            engine::Log::error("loadingObjects.Remove(o) == false  u=" + (u ? u->textForm() : std::string("null")),
                               this);
        } else {
            usings.erase(it);
        }
    }
    // Two fades must not write the alpha by turns, so the old one ends before the new one starts.
    stopAllRoutines();
    // Needed for the last token's removal too, as the fade-out runs on this object.
    object().setActive(true);
    startRoutine(showE());
}

void MiniLoading::clear(const std::string& text)
{
    auto it = std::find_if(usings.begin(), usings.end(), [&](const Using* u) { return u->text == text; });
    if (it != usings.end()) {
        Using* u = *it;
        // Unregistered here: its own disposal later finds it gone and says nothing.
        u->overlay_ = nullptr;
        u->registered_ = false;
        visible(u, false);
    }
}

void MiniLoading::setText(const std::string& value)
{
    // Without this child no text is written; with it, an empty text hides the background as well.
    if (engine::Object* bg = object().find("textBG")) {
        TextEx::autoSetText(this, "textBG/text", std::string_view(value));
        bg->setActive(!value.empty());
    }
}

void MiniLoading::setLockScreen(bool on)
{
    if (engine::Object* lock = object().find("lockScreen")) {
        lock->setActive(on);
    }
}

std::string MiniLoading::allText() const
{
    // One line per token: "Load" at 50% and "Save" without progress give "Load  50%\nSave". A
    // single token with no text gives an empty string.
    std::string out;
    for (const Using* u : usings) {
        out += u->text;
        if (!u->progressText().empty()) {
            out += "  " + u->progressText();
        }
        out += "\n";
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

bool MiniLoading::allLockScreen() const
{
    return std::any_of(usings.begin(), usings.end(), [](const Using* u) { return u->lockScreen(); });
}

// Only the text is refreshed here. The blocker is set in `showE`, so a lock changed on a live
// token waits for the next restart.
void MiniLoading::fixedUpdate() { setText(allText()); }

engine::Routine MiniLoading::showE()
{
    const bool wanted = !usings.empty();
    // With no token left, this routine leaves the text and the blocker as they were, and the
    // overlay fades out with them.
    setEnabled(wanted);
    if (wanted) {
        setLockScreen(allLockScreen());
        setText(allText());
        // Fitted after the text is set, so that the height follows the new lines.
        if (auto* fitter = object().getComponentInChildren<engine::ContentSizeFitter>(true)) {
            fitter->setLayoutVertical();
        }
    }
    engine::CanvasGroup* g = group();
    // A job that arrives during a fade-out at alpha 0.4 climbs from 0.4.
    const float from = g->alpha();
    const float to = wanted ? 1.0f : 0.0f;
    for (float v : TimeEquation().outCubic().playRealtime(fadeTime)) {
        g->setAlpha(from + (to - from) * v);
        co_await engine::nextFrame();
    }
    // Reached only when no token came or went during the fade, since each change stops this
    // routine.
    if (usings.empty()) {
        object().setActive(false);
    }
}

void MiniLoading::test()
{
    if (UIManager* m = UIManager::singleton()) {
        // Must not run on the overlay itself: the token's registration stops all routines there,
        // and this one would end with them.
        m->startRoutine(testE());
    }
}

engine::Routine MiniLoading::testE()
{
    Using token("test...\n..............", true);
    for (int i = 0; i <= 100; ++i) {
        token.setProgress(static_cast<float>(i) / 100.0f);
        // Eight frames for each step and one for the last, 801 in all; the token then leaves with
        // the routine's frame.
        for (int f = 0; f < (i < 100 ? 8 : 1); ++f) {
            co_await engine::nextFrame();
        }
    }
}

} // namespace Quel::UI
