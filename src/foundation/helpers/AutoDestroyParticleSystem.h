#pragma once

#include "engine/core/Script.h"

namespace engine {
template <class T>
class Type;
}

namespace Quel {

/// Stops its object's effects `stopTime` seconds after the start step and destroys the object once
/// they have died.
class AutoDestroyParticleSystem : public engine::Script {
public:
    /// Seconds of game time; below 0: the effect's own duration.
    float stopTime = -1.0f;

    static void reflect(engine::Type<AutoDestroyParticleSystem>& type);

protected:
    void awake() override;
    void start() override;
};

} // namespace Quel
