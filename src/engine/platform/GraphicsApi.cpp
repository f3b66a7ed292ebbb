/*
 * Keeps one process-wide dialect, Desktop until setGlDialect() changes it, and derives the GLSL
 * version line from it on each call.
 */
#include "engine/platform/GraphicsApi.h"

namespace engine {

namespace {
GlDialect gDialect = GlDialect::Desktop;
}

void setGlDialect(GlDialect dialect)
{
    gDialect = dialect;
}

GlDialect glDialect()
{
    return gDialect;
}

const char* glslVersionLine()
{
    return gDialect == GlDialect::Es ? "#version 300 es" : "#version 330 core";
}

} // namespace engine
