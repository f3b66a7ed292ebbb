#pragma once

#include <string>
#include <vector>

namespace engine {

/// What one quality level asks of the renderer.
struct QualityLevel {
    std::string name;
    float resolutionScale = 1.0f; ///< Of the screen size, 0.25..1; the image is scaled up to the screen.
    int shadowMapSize = 2048;     ///< Texels along one side of the sun's shadow map.
    float shadowDistance = 40.0f; ///< Metres from the camera that get sun shadows.
    bool softShadows = true;      ///< Filtered edges; hard ones take one sample.
    int antiAliasing = 0;         ///< Multisamples: 0 (none), 2, 4 or 8.
};

/// The quality levels, low to high, and the one in force. Every level keeps the sun's shadow on,
/// fitted to the view, so the climber's shadow reads at all of them.
class QualitySettings {
public:
    static std::vector<std::string> names();
    static int count();
    /// Index into names(); "Medium" (1) at start.
    static int level();
    /// Out-of-range levels are clamped.
    static void setLevel(int level);
    static const QualityLevel& current();
    /// A level's settings, to tune them (clamped index).
    static QualityLevel& settings(int level);
};

} // namespace engine
