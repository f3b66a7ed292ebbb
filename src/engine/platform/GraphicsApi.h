#pragma once

namespace engine {

/// Which OpenGL the renderer speaks, chosen once at start before any context is made: desktop GL 3.3
/// core (the default) or GL ES 3.0, the phone's (`--gles` in the game and the runner, to run the
/// phone's renderer on the desktop). The window asks SDL for that context, the runner asks EGL for
/// that API, and every shader starts with that dialect's prologue.
enum class GlDialect { Desktop, Es };

void setGlDialect(GlDialect dialect);
GlDialect glDialect();

/// The GLSL version line of the dialect, without a line end: "#version 330 core" or
/// "#version 300 es". What an outside GL back end (a debug UI's) is given to build its shaders.
const char* glslVersionLine();

} // namespace engine
