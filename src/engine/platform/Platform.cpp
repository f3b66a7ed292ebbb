/*
 * Keeps the real-time clock, the background state and the quit state, and passes each change to
 * the world once. Derived platforms feed it from their event polling.
 */
#include "engine/platform/Platform.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"

#include <chrono>

namespace engine {
namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

Platform::Platform(World& world) : world_(world), start_(steadySeconds())
{
    Input::attach(world);
    Application::resetQuit();
}

Platform::~Platform() = default;

double Platform::now() const
{
    return steadySeconds() - start_;
}

void Platform::setBackground(bool background)
{
    if (background == background_) {
        return;
    }
    background_ = background;
    if (background) {
        // Sent ahead of the pause notice, and only on the way into the background.
        Input::injectReleaseAll();
    }
    world_.applicationPause(background);
}

void Platform::checkQuit()
{
    if (quitting_ || !Application::quitRequested()) {
        return;
    }
    // Set before the notice, so a nested call returns at once.
    quitting_ = true;
    world_.applicationQuit();
}

} // namespace engine
