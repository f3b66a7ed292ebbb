#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

/// Lines drawn over the main camera's view for tuning (ragdoll bodies, casts, limits). A line lasts
/// `seconds` of game time, or one drawn frame when 0.
class DebugDraw {
public:
    static void line(const Vector3& from, const Vector3& to, const Color& color = Color::white,
                     float seconds = 0.0f);
    static void ray(const Vector3& from, const Vector3& direction, const Color& color = Color::white,
                    float seconds = 0.0f)
    {
        line(from, from + direction, color, seconds);
    }

    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
        double until; ///< Game time it goes at.
    };
    /// The live lines (renderer side).
    static std::vector<Line>& lines();
    /// Drops the lines whose time is over.
    static void expire(double now);
};

} // namespace engine
