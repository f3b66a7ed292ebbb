#pragma once

#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace engine {
template <class T>
class Type;
}

/// A rock that bobs up and down about where it was placed, starting up or down at random.
class VoFLiftAndDownRock : public engine::Script {
public:
    float range = 3.0f;         ///< Metres above and below the start.
    float speed = 1.0f;         ///< Metres a second of game time.
    engine::Vector3 oriPos{};   ///< The local start position, taken at start.
    bool down = false;          ///< Moving down.

    static void reflect(engine::Type<VoFLiftAndDownRock>& type);

protected:
    void start() override;
    void update() override;
};
