// Renders the showcase scene headless into a PNG, to look at it without a window.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "Showcase.h"

#include <cstdio>
#include <string>

// The exit code is 0 only when the PNG was saved, so a script can test for failure.
int main(int argc, char** argv)
{
    using namespace engine;
    std::string out = argc > 1 ? argv[1] : "showcase.png";
    int w = 1280;
    int h = 720;
    if (argc > 2) {
        // Text that doesn't parse leaves 1280x720, and a lone "800" changes only the width.
        std::sscanf(argv[2], "%dx%d", &w, &h);
    }
    if (argc > 3) {
        QualitySettings::setLevel(std::stoi(argv[3]));
    } else {
        // Levels count from zero, so without a third argument the last one, count minus one, is
        // used.
        QualitySettings::setLevel(QualitySettings::count() - 1);
    }
    Screen::setSize(w, h);
    World world;
    buildShowcaseScene();
    Renderer& renderer = world.service<Renderer>();
    world.frame(1.0 / 60.0);
    // Requested ahead of the second frame, which then draws what savePng writes.
    renderer.requestFrame();
    world.frame(2.0 / 60.0);
    bool ok = renderer.savePng(out);
    const RenderStats& s = renderer.stats();
    std::printf("%s: %d draw calls, %d triangles, %.2f ms draw, %.3f ms submit\n", out.c_str(), s.drawCalls,
                s.triangles, s.drawMilliseconds, s.submitMilliseconds);
    return ok ? 0 : 1;
}
