/*
 * Holds the drawing size, dots per inch and requested orientation as process-wide values without
 * locking, read and written through static methods. A new size also raises a version number, so a
 * reader can compare one number to notice a resize; a change of DPI or orientation leaves it
 * alone.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 96.0f;
unsigned gVersion = 0;
ScreenOrientation gRequested = ScreenOrientation::AutoRotation;
} // namespace

const char* screenOrientationName(ScreenOrientation orientation)
{
    switch (orientation) {
    case ScreenOrientation::Portrait:
        return "portrait";
    case ScreenOrientation::PortraitUpsideDown:
        return "portraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
        return "landscapeLeft";
    case ScreenOrientation::LandscapeRight:
        return "landscapeRight";
    case ScreenOrientation::AutoRotation:
        return "autoRotation";
    }
    return "autoRotation";
}

ScreenOrientation Screen::orientation()
{
    if (gRequested != ScreenOrientation::AutoRotation) {
        return gRequested;
    }
    // A square counts as landscape: 720x720 gives `Landscape`, 720x1280 `Portrait`.
    return width() >= height() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

ScreenOrientation Screen::requestedOrientation()
{
    return gRequested;
}

void Screen::setOrientation(ScreenOrientation orientation)
{
    switch (orientation) {
    case ScreenOrientation::Portrait:
    case ScreenOrientation::PortraitUpsideDown:
    case ScreenOrientation::LandscapeLeft:
    case ScreenOrientation::LandscapeRight:
    case ScreenOrientation::AutoRotation:
        gRequested = orientation;
        return;
    }
    // Reached only by a number cast to the enum that matches no enumerator; the earlier request
    // stays.
    Log::error("unknown screen orientation  value=" + std::to_string(static_cast<int>(orientation)));
}

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return gDpi; }

void Screen::setSize(int width, int height)
{
    // Zero or negative sizes become 1, so dividing by either side stays defined.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != gWidth || height != gHeight) {
        gWidth = width;
        gHeight = height;
        ++gVersion;
    }
}

void Screen::setDpi(float dpi) { gDpi = dpi > 0.0f ? dpi : 96.0f; }
unsigned Screen::version() { return gVersion; }

} // namespace engine
