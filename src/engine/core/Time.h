#pragma once

#include <cstdint>

namespace engine {

/// The world's clocks, read anywhere on the main thread. Unscaled time comes from a clock the world is
/// given (real in the game, exactly 1/fps a frame in the runner); game time is rebuilt from it each
/// frame, so neither drifts however long the game runs.
class Time {
public:
    /// Seconds of game time this frame (inside a fixed step: the fixed step).
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Game time since start, in seconds (inside a fixed step: the time of that step).
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    /// Game seconds per real second. 0 freezes game time, scaled waits and fixed steps; a negative
    /// value is refused (logged) and never applied.
    static float timeScale();
    static void setTimeScale(float scale);
    /// Seconds per fixed step, 0.02 by default.
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    /// Longest game-time step one frame may take, 1/3 s by default.
    static float maximumDeltaTime();
    static int64_t frameCount();
    /// Frames a second the game aims at; -1 for as fast as the display allows.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static bool inFixedStep();

    // --- driven by the world ---

    /// Starts the clocks again from zero.
    static void reset();
    /// Begins a new frame whose unscaled clock reads `unscaledNow` seconds.
    static void beginFrame(double unscaledNow);
    /// The next fixed step due in this frame, if any: moves the fixed clock on and returns true.
    static bool nextFixedStep();
    static void endFixedSteps();
};

} // namespace engine
