/*
 * Derives game time and fixed steps from the unscaled clock reading given for each frame, with all
 * state in one shared record. A frame runs in order: beginFrame moves the clocks, nextFixedStep is
 * called until it returns false, then endFixedSteps switches the readings back to frame values.
 * Times are computed from a base and a product, not summed up, so rounding errors do not pile up.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Slack in seconds for rounding, so a step due exactly now is not put off to the next frame.
constexpr double kStepMargin = 1e-9;

struct Clock {
    double unscaled = 0.0;
    double unscaledDelta = 0.0;
    double scaled = 0.0;
    double scaledDelta = 0.0;
    // Game time is scaledBase + scale * (unscaled - unscaledBase) until the scale changes or a frame
    // is clamped; then both bases move to the current values.
    double scaledBase = 0.0;
    double unscaledBase = 0.0;
    float scale = 1.0f;
    bool scaleChanged = false;
    float fixedDelta = 0.02f;
    double fixedBase = 0.0;
    int64_t fixedSteps = 0; ///< Steps since fixedBase.
    double fixedTime = 0.0;
    bool inFixed = false;
    float maxDelta = 1.0f / 3.0f;
    int64_t frame = 0;
    int targetFps = -1;
};

Clock gClock;

} // namespace

float Time::deltaTime()
{
    return gClock.inFixed ? gClock.fixedDelta : static_cast<float>(gClock.scaledDelta);
}
float Time::unscaledDeltaTime() { return static_cast<float>(gClock.unscaledDelta); }
double Time::time() { return gClock.inFixed ? gClock.fixedTime : gClock.scaled; }
double Time::unscaledTime() { return gClock.unscaled; }
float Time::timeScale() { return gClock.scale; }

void Time::setTimeScale(float scale)
{
    // Written as a negated test so that NaN is refused as well.
    if (!(scale >= 0.0f)) {
        Log::error("timeScale < 0  timeScale=" + std::to_string(scale));
        return;
    }
    // Rebasing keeps game time continuous. With both clocks at 10 and the scale set to 0.5,
    // unscaled 12 gives 10 + 0.5 * 2 = 11; with bases left at 0 it would fall back to 6.
    if (scale != gClock.scale) {
        gClock.scaledBase = gClock.scaled;
        gClock.unscaledBase = gClock.unscaled;
        gClock.scale = scale;
    }
}

float Time::fixedDeltaTime() { return gClock.fixedDelta; }

void Time::setFixedDeltaTime(float seconds)
{
    // Zero must not pass: the next step would never lie ahead of game time, and nextFixedStep
    // would return true for ever.
    if (!(seconds > 0.0f)) {
        Log::error("fixedDeltaTime <= 0  fixedDeltaTime=" + std::to_string(seconds));
        return;
    }
    // Steps already taken are folded into the base at their old length, so the new length applies
    // only to later ones.
    gClock.fixedBase += static_cast<double>(gClock.fixedSteps) * gClock.fixedDelta;
    gClock.fixedSteps = 0;
    gClock.fixedDelta = seconds;
}

float Time::maximumDeltaTime() { return gClock.maxDelta; }
int64_t Time::frameCount() { return gClock.frame; }
int Time::targetFrameRate() { return gClock.targetFps; }
void Time::setTargetFrameRate(int fps) { gClock.targetFps = fps; }
bool Time::inFixedStep() { return gClock.inFixed; }

void Time::reset()
{
    gClock = Clock{};
}

void Time::beginFrame(double unscaledNow)
{
    Clock& c = gClock;
    double previous = c.unscaled;
    // A reading earlier than the last one counts as no time passed.
    c.unscaled = std::max(unscaledNow, previous);
    c.unscaledDelta = c.unscaled - previous;
    ++c.frame;
    double wanted = c.scaledBase + c.scale * (c.unscaled - c.unscaledBase);
    // The limit applies to game time only: after a 2 s stall at scale 1, game time moves 1/3 s
    // while the unscaled delta stays 2.
    double limit = c.scaled + c.maxDelta;
    if (wanted > limit + kStepMargin) {
        // A long stall: game time moves by at most the maximum step, and the bases move with it.
        wanted = limit;
        c.scaledBase = wanted;
        c.unscaledBase = c.unscaled;
    }
    c.scaledDelta = wanted - c.scaled;
    c.scaled = wanted;
}

bool Time::nextFixedStep()
{
    Clock& c = gClock;
    double next = c.fixedBase + static_cast<double>(c.fixedSteps + 1) * c.fixedDelta;
    // With steps of 0.02 and game time at 0.05, the steps at 0.02 and 0.04 run and the one at 0.06
    // waits.
    if (next > c.scaled + kStepMargin) {
        return false;
    }
    ++c.fixedSteps;
    c.fixedTime = next;
    c.inFixed = true;
    return true;
}

void Time::endFixedSteps() { gClock.inFixed = false; }

} // namespace engine
