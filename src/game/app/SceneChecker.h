#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

/// Checks a scene against what the game's code expects of it, once, when the scene loads, and logs
/// every missing item at once: the boot scene's long-lived objects (the application object with the
/// climber, the camera rig, the key light, the UI root and its screens) and a level's content (its
/// root and required children, exactly one exit, set references, geometry above the floor of the
/// world). The code then need not check each of these where it uses them: a level that passes
/// plays, and one that does not says why in the log.
///
/// Classes are named as scene files name them, so a class that is not built into this program
/// counts as missing.
class SceneChecker {
public:
    SceneChecker() = delete;

    /// World y below which props are put back: nothing of a level may rest lower.
    static constexpr float kWorldFloor = -50.0f;

    /// One line per missing item, in scene order; empty when the scene is complete.
    static std::vector<std::string> checkBoot(const engine::Scene& scene);
    static std::vector<std::string> checkLevel(const engine::Scene& scene);
    /// The boot scene's check for build index 0, the level check for the others.
    static std::vector<std::string> check(const engine::Scene& scene);

    /// Logs each finding of `check` as an error naming the scene; true when there was none.
    static bool report(const engine::Scene& scene);
    /// From now on every scene that loads while the application object exists is reported (once a
    /// process; later calls do nothing).
    static void install();
};
