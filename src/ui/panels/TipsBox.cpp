/*
 * Shows a short text looked up by key, fading it in and out in real time, and limits how often
 * each one appears. The file reader fills the box's list line by line, and the click handler asks
 * the box for its key. The box then spends one showing, sets the text and starts a coroutine that
 * runs the fades. A new request stops the running coroutine first, so only one controls the
 * transparency at a time.
 */
#include "ui/panels/TipsBox.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Folders.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/TextEx.h"

#include <charconv>

REGISTER_TYPE(Quel::UI::TipsBox);
REGISTER_TYPE(Quel::UI::TipsBoxDateCSVFile);
REGISTER_TYPE(Quel::UI::TipsBoxHandler);

namespace Quel::UI {

// --- TipsBox ---

void TipsBox::reflect(engine::Type<TipsBox>& type)
{
    type.field("time", &TipsBox::time)
        .method("show", &TipsBox::show)
        .method("onPrepareAwake", &TipsBox::onPrepareAwake);
}

std::optional<std::string> TipsBox::getTips(std::string_view key)
{
    for (TipsInfo& info : tipsInfos) {
        if (info.key != key) {
            continue;
        }
        // The first entry with this key decides alone: once its count is 0, the search ends
        // without looking at later entries of the same key.
        if (info.count == 0) {
            return std::nullopt;
        }
        // A count of 2 allows two showings and is then 0. Negative counts are left untouched and
        // so never run out.
        if (info.count > 0) {
            --info.count;
        }
        return info.text;
    }
    return std::nullopt;
}

void TipsBox::show(const std::string& key)
{
    if (!enabled()) {
        return;
    }
    // The lookup already uses up a showing, even if the text turns out empty. That is why the
    // disabled check comes first.
    std::optional<std::string> text = getTips(key);
    if (!text || text->empty()) {
        return;
    }
    // The text sits on the child "text", so look below the box, not only on it.
    TextEx::autoSetText(static_cast<engine::Component*>(this), *text);
    stopAllRoutines();
    // `showE` switches the object off when it ends, so it has to be switched on again before a new
    // run.
    object().setActive(true);
    startRoutine(showE());
}

void TipsBox::setAlpha(float a)
{
    if (auto* group = getComponent<engine::CanvasGroup>()) {
        group->setAlpha(a);
    }
}

void TipsBox::onPrepareAwake()
{
    setAlpha(0.0f);
}

engine::Routine TipsBox::showE()
{
    setAlpha(0.0f);
    co_await engine::nextFrame();
    engine::Object* text = object().find("text");
    if (text) {
        // Off for one frame and on again, all while the box is fully transparent, so the switch is
        // not visible.
        text->setActive(false);
    }
    co_await engine::nextFrame();
    if (text) {
        text->setActive(true);
    }
    // With the default time, a showing takes 0.25 + 2 + 0.25 = 2.5 seconds, plus the two frames
    // waited above.
    for (float v : TimeEquation().outCubic().playRealtime(fadeTime)) {
        setAlpha(v);
        co_await engine::nextFrame();
    }
    co_await engine::realSeconds(time);
    for (float v : TimeEquation().outCubic().playRealtime(fadeTime)) {
        setAlpha(1.0f - v);
        co_await engine::nextFrame();
    }
    object().setActive(false);
}

// --- TipsBoxDateCSVFile ---

void TipsBoxDateCSVFile::reflect(engine::Type<TipsBoxDateCSVFile>& type)
{
    type.base<CSVFile>();
}

std::string TipsBoxDateCSVFile::filePath() const
{
    return engine::Folders::dataPath() + "/../data/tips.txt";
}

void TipsBoxDateCSVFile::onImportState(State s)
{
    if (s != State::Stream) {
        return;
    }
    // Reset for each import, so that a bad line in an earlier one does not block this one. The old
    // tips go before the first line is read.
    stopped_ = false;
    if (TipsBox* box = TipsBox::singletonForce()) {
        box->tipsInfos.clear();
    }
}

void TipsBoxDateCSVFile::readLine(const std::vector<std::string>& items)
{
    if (stopped_) {
        return;
    }
    TipsBox::TipsInfo info;
    // Needs at least one item in the line.
    info.key = items[0];
    // A line without a TAB is a key with no text: a tip that never shows.
    if (items.size() > 1) {
        info.text = items[1];
    }
    // A missing or empty third field leaves the default of one showing.
    if (items.size() > 2 && !items[2].empty()) {
        const std::string& field = items[2];
        auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), info.count);
        // The whole field has to be a number: "3x" and " 3" are refused, while "-1" is accepted
        // and means no limit.
        if (ec != std::errc() || end != field.data() + field.size()) {
            // The rest of the file is left unread; what came before stays.
            engine::Log::error("int.Parse(count) == false  count=" + field + "  key=" + info.key, this);
            stopped_ = true;
            return;
        }
    }
    if (TipsBox* box = TipsBox::singletonForce()) {
        box->tipsInfos.push_back(std::move(info));
    }
}

// --- TipsBoxHandler ---

void TipsBoxHandler::reflect(engine::Type<TipsBoxHandler>& type)
{
    type.field("key", &TipsBoxHandler::key).method("onClick", &TipsBoxHandler::onClick);
}

void TipsBoxHandler::awake()
{
    if (key.empty()) {
        engine::Object* child = object().find("text");
        auto* text = child ? child->getComponent<engine::Text>() : nullptr;
        key = text ? text->text() : std::string();
    }
    // Reached with an empty key when the child is missing, has no text component, or its text is
    // empty.
    if (key.empty()) {
        key = object().name();
    }
    if (key.empty()) {
        engine::Log::error("string.IsNullOrEmpty(key)  this=" + textForm(), this);
    }
    // A button takes precedence over a toggle on the same object. `control_` remembers which one
    // was used, so that `onDestroy` removes the listener from the same control.
    if (auto* button = getComponent<engine::Button>()) {
        control_ = button;
        listener_ = button->onClick.addListener([this] { onClick(); });
    } else if (auto* toggle = getComponent<engine::Toggle>()) {
        control_ = toggle;
        listener_ = toggle->onValueChanged.addListener([this](bool on) {
            if (on) {
                onClick();
            }
        });
    } else {
        engine::Log::error(textForm() + "  can not find button or toggle!!!", this);
    }
}

void TipsBoxHandler::onDestroy()
{
    // The listener captures `this`, so it must not outlive the handler. With no control found in
    // `awake`, neither cast succeeds and nothing is removed.
    if (auto* button = dynamic_cast<engine::Button*>(control_.get())) {
        button->onClick.removeListener(listener_);
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(control_.get())) {
        toggle->onValueChanged.removeListener(listener_);
    }
}

void TipsBoxHandler::onClick()
{
    if (!key.empty()) {
        if (TipsBox* box = TipsBox::singleton()) {
            box->show(key);
        }
    }
}

} // namespace Quel::UI
