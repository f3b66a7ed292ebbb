#pragma once

#include "foundation/core/Singleton.h"
#include "foundation/core/TriggerBehaviour.h"

namespace engine {
class Collider;
class Light;
template <class T>
class Type;
} // namespace engine

/// The one key light of every level, on the boot scene: it follows the player's climber, and blends
/// its colour, intensity and direction to a target light over 8 s (a level's sun when the level
/// starts, a light zone's light inside the level). One blend at a time: a new one takes over from
/// where the running one got to. Its first child is the pivot that the blend turns.
class VoSpotLight : public Quel::Singleton<VoSpotLight> {
public:
    static constexpr float kBlendSeconds = 8.0f;

    /// The blend itself; run it through `playDirection`, which keeps it the only one.
    Routine playDirectionE(Ref<engine::Light> sceneLight);
    /// Stops the running blend and starts one to `sceneLight`.
    void playDirection(engine::Light* sceneLight);
    /// A blend to the level root's "Directional Light", when the level has one.
    Routine playDirectionBySceneLight();

    /// The key light: the first light on this object or below it.
    engine::Light* keyLight() const;

    static void reflect(engine::Type<VoSpotLight>& type);

protected:
    void update() override;
};

/// A zone that blends the key light to its own child light (kept switched off) when the player enters
/// it; entering it again does nothing until another zone has been entered.
class VoLightDirectionTrigger : public Quel::TriggerBehaviour {
public:
    static inline Ref<VoLightDirectionTrigger> curLightDirectionTrigger;

    static void reflect(engine::Type<VoLightDirectionTrigger>& type);

protected:
    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
};
