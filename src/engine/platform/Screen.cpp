#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 96.0f;
unsigned gVersion = 0;
} // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return gDpi; }

void Screen::setSize(int width, int height)
{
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
