#pragma once

#include "engine/core/Script.h"

namespace engine {
class AudioSource;
template <class T>
class Type;
} // namespace engine

namespace Quel {

/// Plays its sound, from the start, when its body begins a contact fast enough.
class RigidbodyAudio : public engine::Script {
public:
    float playAudioByRelativeVelocity = 2.0f; ///< Metres per second of relative speed, above which it plays.
    /// Scene data, else the first source on the object or its active descendants.
    Ref<engine::AudioSource> audio;

    static void reflect(engine::Type<RigidbodyAudio>& type);

protected:
    void awake() override;
    void onCollisionEnter(const engine::Collision& collision) override;
};

} // namespace Quel
