#pragma once

#include "engine/core/Script.h"

namespace engine {
template <class T>
class Type;
}

namespace Quel {

/// Starts the sound of its object's audio source `delay` seconds after the start step instead of when
/// the source is enabled.
class AudioDelayPlay : public engine::Script {
public:
    float delay = 0.0f; ///< Seconds of unscaled time after the start step, 0 or more.

    static void reflect(engine::Type<AudioDelayPlay>& type);

protected:
    void awake() override;
    void start() override;
};

} // namespace Quel
