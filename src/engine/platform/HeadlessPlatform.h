#pragma once

#include "engine/platform/Platform.h"

namespace engine {

/// No window, no events of its own: the runner sets the screen size and sends the game to the
/// background and back, and injects fingers and keys into `Input` directly.
class HeadlessPlatform : public Platform {
public:
    /// Sets the screen to `width` x `height` pixels.
    HeadlessPlatform(World& world, int width, int height);

    void pollEvents() override;

    void resize(int width, int height);
    /// What the system does when the player leaves the game and comes back.
    void setBackground(bool background) { Platform::setBackground(background); }
};

} // namespace engine
