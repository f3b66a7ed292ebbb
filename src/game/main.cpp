// Handhold: the game in a window on the real clock.

#include "engine/app/Runtime.h"

int main()
{
    engine::RuntimeOptions options;
    options.window = true;
    options.fps = 0;
    engine::Runtime runtime(options);
    if (!runtime.boot()) {
        return 1;
    }
    while (runtime.frame()) {
    }
    return 0;
}
