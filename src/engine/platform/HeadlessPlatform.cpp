/*
 * A Platform without a window: the constructor marks the application headless and sizes the
 * screen, and polling only runs the quit check.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(World& world, int width, int height) : Platform(world)
{
    Application::setHeadless(true);
    resize(width, height);
}

void HeadlessPlatform::pollEvents()
{
    checkQuit();
}

void HeadlessPlatform::resize(int width, int height)
{
    Screen::setSize(width, height);
}

} // namespace engine
