#pragma once

#include "foundation/core/TriggerBehaviour.h"

namespace engine {
class Collider;
class Object;
class ParticleSystem;
template <class T>
class Type;
} // namespace engine

class VoIconFx;

/// The one-shot zones of a level: points, time, the exit and the checkpoint. Each reacts to the
/// player's climber only (the entering collider's `VoActor` is `VoApp::mainActor`), fires once (its
/// collider goes off at the first contact), and the pick-ups and the exit vanish once their effect has
/// died out.
namespace LevelTriggers {
/// The entering collider is the player's climber.
bool isPlayer(const engine::Collider& other);
/// A pick-up's end: its collider off, the icon's collect effect, the burst, the loop dying out, and
/// the pick-up gone.
engine::Routine collectE(Quel::TriggerBehaviour& pickup, engine::Ref<VoIconFx> icon,
                         engine::Ref<engine::ParticleSystem> enterFx, engine::Ref<engine::ParticleSystem> stopFx);
} // namespace LevelTriggers

/// A pick-up of points.
class VoScoreTrigger : public Quel::TriggerBehaviour {
public:
    int score = 5;
    Ref<VoIconFx> icon; ///< Flies up and shrinks when collected.
    Ref<engine::ParticleSystem> enterFx;
    Ref<engine::ParticleSystem> stopFx; ///< Loops until collected, then dies out.

    static void reflect(engine::Type<VoScoreTrigger>& type);

protected:
    void onTriggerEnter(engine::Collider& other) override;
};

/// A pick-up of seconds.
class VoTimeTrigger : public Quel::TriggerBehaviour {
public:
    int time = 5; ///< Seconds.
    Ref<VoIconFx> icon;
    Ref<engine::ParticleSystem> enterFx;
    Ref<engine::ParticleSystem> stopFx;

    static void reflect(engine::Type<VoTimeTrigger>& type);

protected:
    void onTriggerEnter(engine::Collider& other) override;
};

/// The level's exit: 120 s more (not in the tutorial), and on to the next level.
class VoToNextScene : public Quel::TriggerBehaviour {
public:
    int time = 120; ///< Seconds.
    Ref<engine::ParticleSystem> enterFx;
    Ref<engine::ParticleSystem> stopFx;

    static void reflect(engine::Type<VoToNextScene>& type);

protected:
    void onTriggerEnter(engine::Collider& other) override;

private:
    Routine leaveE();
};

/// A checkpoint: later respawns drop the player above `point`.
class VoResetSpawningPoint : public Quel::TriggerBehaviour {
public:
    Ref<engine::Object> point; ///< The new spawn place.
    Ref<engine::ParticleSystem> enterFx;

    static void reflect(engine::Type<VoResetSpawningPoint>& type);

protected:
    void onTriggerEnter(engine::Collider& other) override;
};
