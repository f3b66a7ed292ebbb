#pragma once

#include "engine/core/Script.h"

namespace engine {
template <class T>
class Type;
}

namespace Quel {

/// Destroys its object once its audio source has stopped playing: looked at every second frame from
/// 0.5 s of game time after the start step.
class AutoDestroyAudioSource : public engine::Script {
public:
    static void reflect(engine::Type<AutoDestroyAudioSource>& type);

protected:
    void start() override;

private:
    Routine waitAndDestroyE();
};

} // namespace Quel
