// Handhold: the game in a window on the real clock. `--gles` runs the phone's renderer (GL ES 3.0).

#include "engine/app/Runtime.h"
#include "engine/platform/GraphicsApi.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--gles") {
            engine::setGlDialect(engine::GlDialect::Es);
        } else {
            std::fprintf(stderr, "usage: handhold [--gles]\n");
            return 2;
        }
    }
    engine::RuntimeOptions options;
    options.window = true;
    options.fps = 0;
    engine::Runtime runtime(options);
    if (!runtime.boot()) {
        std::fprintf(stderr, "handhold: the boot scene did not load\n%s\n", runtime.bootError().c_str());
        return 1;
    }
    while (runtime.frame()) {
    }
    return 0;
}
