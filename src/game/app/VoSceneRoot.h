#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "foundation/core/Singleton.h"

namespace engine {
class Material;
template <class T>
class Type;
} // namespace engine

/// The root of one level scene: its spawn marker, kill height, checkpoint target and test points.
/// When the level starts it drops the player in under the cloud, watches for falls out of the level,
/// and blends the fog and the sky's ground colour from the previous level's look to its own. The
/// level's own camera and sun only serve for editing it alone and are switched off at creation.
///
/// Children (the level content contract): "_points/spawning" (required), "_points/spawningBottom",
/// "_points/spawning_test/*", "Main Camera" (required), "Directional Light", "rbs", "rigidbodyHitFx".
class VoSceneRoot : public Quel::Singleton<VoSceneRoot> {
public:
    /// Metres above the spawn marker at which the player is dropped.
    static constexpr float TeleportHighOffset = 20.0f;
    /// Metres below the spawn marker that count as fallen out, without "_points/spawningBottom".
    static constexpr float kDefaultFallDepth = 10.0f;

    bool tutorial = false; ///< No countdown, and the exit adds no time.
    int stIndex = 0;       ///< The next test point to hand out.

    /// The run's one copy of the sky material, and the fog of the level that started last.
    static inline Ref<engine::Material> skybox;
    static inline engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};

    engine::Transform* spawningPointT() const;
    /// Where the player is dropped: the spawn marker plus `TeleportHighOffset` up.
    engine::Vector3 spawningPoint() const;
    /// World y below which the player has fallen out.
    float respawningBottom() const;
    /// The next test point, in turn; the spawn marker when there are none.
    engine::Transform* spawning_test_PointT();
    void resetSceneJoints();

    /// Once a run, by the application object: one sky copy for every level, and the last level's fog
    /// kept on the boot scene between levels.
    static void initSkyBox();

    static void reflect(engine::Type<VoSceneRoot>& type);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    Routine startE();
    Routine respawningE();
};
