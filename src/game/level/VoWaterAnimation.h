#pragma once

#include "engine/core/Script.h"

namespace engine {
template <class T>
class Type;
}

/// A water surface that swells and turns: its local z scale swings between 0.1 and 0.2 over 4 s each
/// way while it turns about y.
class VoWaterAnimation : public engine::Script {
public:
    static constexpr float scaleMin = 0.1f;
    static constexpr float scaleMax = 0.2f;
    static constexpr float rotYSpeed = 5.0f; ///< Degrees a second of game time.

    static void reflect(engine::Type<VoWaterAnimation>& type);

protected:
    void start() override;
    void update() override;

private:
    Routine swellE();
};
