/*
 * Keeps the score and time texts of a running game current and handles the pause button and two
 * test buttons. The element handlers passed in supply the text components, which are kept in
 * score_text and time_text; while one of these is null, its refresh method does nothing. One
 * long-running routine, held in timeDisplay_, redraws the time whenever its whole second changes
 * and is stopped when the panel hides. The direct refreshes write the text at once and start a
 * short pop animation. Score and time are read from the application singleton, and 0 is shown if
 * there is none.
 */
#include "game/screens/VoMainPanel.h"

#include "character/actor/VoActor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/easing/TimeEquation.h"
#include "game/app/VoApp.h"
#include "game/app/VoSceneRoot.h"
#include "game/screens/Screens.h"
#include "ui/controls/ControlHandlers.h"

#include <cmath>

REGISTER_TYPE(VoMainPanel);

namespace {
constexpr float kPopSeconds = 0.5f;
constexpr float kTrackDelay = 0.5f; ///< Seconds after a level root appears before the display tracks.
} // namespace

void VoMainPanel::reflect(engine::Type<VoMainPanel>& type)
{
    type.base<Quel::Singleton<VoMainPanel>>()
        .field("time_text", &VoMainPanel::time_text)
        .field("yellow", &VoMainPanel::yellow)
        .field("red", &VoMainPanel::red)
        .field("score_text", &VoMainPanel::score_text)
        .method("onViewLoadComplete", &VoMainPanel::onViewLoadComplete)
        .method("onPanelVisible", &VoMainPanel::onPanelVisible)
        .method("on_paused", &VoMainPanel::on_paused)
        .method("on_score_updateUI", &VoMainPanel::on_score_updateUI)
        .method("on_time_updateUI", &VoMainPanel::on_time_updateUI)
        .method("on_test_time_updateUI", &VoMainPanel::on_test_time_updateUI)
        .method("on_test_teleport_updateUI", &VoMainPanel::on_test_teleport_updateUI)
        .method("score_updateUI", &VoMainPanel::score_updateUI)
        .method("time_updateUI", &VoMainPanel::time_updateUI)
        .method("scoreTween", &VoMainPanel::scoreTween)
        .method("timeTween", &VoMainPanel::timeTween);
}

// printf's "%.0f" rounds halves to even ("2" for 2.5) and shows "-0" for -0.01.
std::string VoMainPanel::timeText(float seconds)
{
    // Clamping comes before rounding, so -0.01 turns into 0 and prints as "0", while 2.5 prints as
    // "3". The cast then drops the decimals that a float would print.
    const float shown = std::round(std::max(0.0f, seconds));
    return std::to_string(static_cast<long long>(shown));
}

void VoMainPanel::onPanelVisible(bool v)
{
    // Showing the panel does not start the routine again from here; only on_time_updateUI does.
    if (!v) {
        stopRoutine(timeDisplay_);
    }
}

engine::Routine VoMainPanel::on_paused(engine::Button* b)
{
    VoApp* app = VoApp::singleton();
    // A refused tap returns before anything has changed, so the clock runs on and the display
    // stays.
    if (!app || !app->canPause()) {
        co_return;
    }
    // The game stops at the tap, not once the pause screen is in: the clock cannot run out, nor the
    // game end, under the display's fade.
    engine::Time::setTimeScale(0.0f);
    co_await Out();
    if (Quel::UI::UIPanel* pause = gameScreen("VoPausedPanel")) {
        co_await pause->In(thisPanel());
    } else {
        // With no pause screen to set the time scale back on closing, the clock has to be released
        // here.
        engine::Time::setTimeScale(1.0f);
    }
}

void VoMainPanel::on_score_updateUI(Quel::UI::ElementHandler* e)
{
    e->object().setActive(true);
    score_text = e->getComponent<engine::Text>();
    if (score_text) {
        score_text->setText(std::to_string(VoApp::singleton() ? VoApp::singleton()->score() : 0));
    }
}

void VoMainPanel::on_time_updateUI(Quel::UI::ElementHandler* e)
{
    // Two display routines at once would both write the text and play the tick, so the old one
    // ends first.
    stopRoutine(timeDisplay_);
    timeDisplay_ = startRoutine(timeDisplayE(e));
}

// Shows the time straight away, waits for a level root and a short delay, then makes one pass per
// change of the whole second. With 9.4 s left, last is 9, the text reads "9", turns red and pops,
// and the inner loop waits until the floor is no longer 9. The routine has no end of its own once
// it tracks; stopRoutine ends it.
engine::Routine VoMainPanel::timeDisplayE(Ref<Quel::UI::ElementHandler> e)
{
    if (!e) {
        co_return;
    }
    if (engine::Object* parent = e->object().parent()) {
        parent->setActive(true);
    }
    time_text = e->getComponent<engine::Text>();
    Ref<engine::AudioSource> tick = e->getComponent<engine::AudioSource>();
    const auto timeLeft = [] { return VoApp::singleton() ? VoApp::singleton()->time() : 0.0f; };
    if (time_text) {
        time_text->setText(timeText(timeLeft()));
        time_text->setColor(yellow);
    }
    co_await engine::until([] { return VoSceneRoot::singleton() != nullptr; });
    co_await engine::seconds(kTrackDelay);
    for (;;) {
        // The second shown now: a change during the pop below is seen as soon as the pop is over.
        const float last = std::floor(timeLeft());
        if (time_text) {
            // The pass starts when the floor changes but the text is rounded, so just after the
            // time drops below 10, at 9.98, it reads "10".
            time_text->setText(timeText(timeLeft()));
        }
        // The comparison is strict: at exactly 10 s the text is still yellow and silent.
        if (timeLeft() < kWarningTime) {
            if (time_text) {
                time_text->setColor(red);
            }
            if (tick) {
                tick->play();
            }
            co_await popE(time_text);
        } else if (time_text) {
            time_text->setColor(yellow);
        }
        // A rise of the time ends this wait as well as a fall, so a time set back above the
        // warning limit turns yellow again on the next pass.
        while (std::floor(timeLeft()) == last) {
            co_await engine::nextFrame();
        }
    }
}

// The test buttons answer only in test mode.
void VoMainPanel::on_test_time_updateUI(Quel::UI::ElementHandler* e)
{
    auto* button = e->getComponent<engine::Button>();
    if (!button) {
        button = e->object().addComponent<engine::Button>();
    }
    // Clearing first means that setting up the same button twice still leaves one listener, so a
    // click acts once.
    button->onClick.removeAllListeners();
    button->onClick.addListener([] {
        if (VoApp* app = VoApp::singleton(); app && app->testMode) {
            // The display loop compares the time every frame while it waits, so it shows the new
            // value without being told.
            app->setTimeWithoutRefresh(kTestTime);
        }
    });
}

void VoMainPanel::on_test_teleport_updateUI(Quel::UI::ElementHandler* e)
{
    auto* button = e->getComponent<engine::Button>();
    if (!button) {
        button = e->object().addComponent<engine::Button>();
    }
    button->onClick.removeAllListeners();
    button->onClick.addListener([] {
        // Both singletons are looked up at the click and not captured, so the listener keeps no
        // pointer to a level that has since been replaced.
        VoApp* app = VoApp::singleton();
        VoSceneRoot* root = VoSceneRoot::singleton();
        if (app && app->testMode && root && app->mainActor) {
            if (engine::Transform* point = root->spawning_test_PointT()) {
                app->mainActor->teleport(point->position());
            }
            // The joints are reset even when the level has no test point and the actor stays where
            // it is.
            root->resetSceneJoints();
        }
    });
}

void VoMainPanel::score_updateUI()
{
    if (!score_text) {
        return;
    }
    score_text->setText(std::to_string(VoApp::singleton() ? VoApp::singleton()->score() : 0));
    startRoutine(scoreTween());
}

// Rewrites the number and pops it, but leaves the colour to timeDisplayE().
void VoMainPanel::time_updateUI()
{
    if (!time_text) {
        return;
    }
    time_text->setText(timeText(VoApp::singleton() ? VoApp::singleton()->time() : 0.0f));
    startRoutine(timeTween());
}

engine::Routine VoMainPanel::scoreTween()
{
    co_await popE(score_text);
}

engine::Routine VoMainPanel::timeTween()
{
    co_await popE(time_text);
}

// Grows from nothing, overshoots and settles at exactly full size.
engine::Routine VoMainPanel::popE(Ref<engine::Text> text)
{
    for (float v : Quel::TimeEquation().outBack2().play(kPopSeconds)) {
        // Tested again on every frame, because the text can be destroyed while the routine is
        // waiting for the next one.
        if (!text) {
            co_return;
        }
        text->transform().setLocalScale(engine::Vector3(v));
        co_await engine::nextFrame();
    }
}
