#pragma once

#include "foundation/core/Singleton.h"

namespace engine {
class ParticleSystem;
template <class T>
class Type;
} // namespace engine

namespace Quel {

/// The project's physics layers by name, looked up once in the creation step, and the layer masks
/// every cast and grab test of the game uses. Each layer has a twin with the suffix "IAC" (a held body
/// is moved to "sceneObjectIAC" and back). A missing layer is logged and stays -1, whose mask bit is
/// bit 31. The creation step ends with the start-up hook: every "Awake_" method of every script on
/// the object runs.
class QuelConfig : public Singleton<QuelConfig> {
public:
    int sceneObjectLayer = 0;    ///< "sceneObject"
    int sceneObjectIACLayer = 0; ///< "sceneObjectIAC"
    int actorLayer = 0;          ///< "actor"
    int actorIACLayer = 0;       ///< "actorIAC"
    int ragrigLayer = 0;         ///< "Ragrig", looked up by `Awake_Vo`
    int triggerLayer = 0;        ///< "trigger", looked up by `Awake_trigger`

    int defaultLayer() const { return 0; }
    int ignoreLayer() const { return 2; }

    int defaultMask() const { return 1; }
    int ragrigMask() const;
    int actorMask() const;
    int actorIACMask() const;
    int sceneObjectMask() const;
    int sceneObjectIACMask() const;
    int triggerMask() const;
    /// What the actor stands on: default, actor and sceneObject.
    int groundMask() const;
    /// What a hand may hold, from the registered configuration: default, sceneObject,
    /// sceneObjectIAC and Ragrig.
    int grabMask() const;

    /// The shared hit effect on the child "rigidbodyHitFx", none when it is missing.
    engine::ParticleSystem* rigidbodyHitFx() const;

    void Awake_Vo();
    void Awake_trigger();

    static void reflect(engine::Type<QuelConfig>& type);

protected:
    void awake() override;
};

} // namespace Quel
