// Handhold: the game in a window on the real clock.

#include "engine/app/Runtime.h"

#include <cstdio>

int main()
{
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
