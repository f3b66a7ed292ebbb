#pragma once

// The GL side of the render module: the headless context and small helpers. Private to render/:
// only render/*.cpp include this (it brings in the GL loader).

#include <epoxy/gl.h>

#include <string>

namespace engine::gpu {

/// Makes the headless context (EGL on Mesa's surfaceless platform) current, making it the first
/// time. False, logged once, when no such context can be had.
bool ensureHeadlessContext();
/// Whether the headless context exists.
bool headlessContextExists();

/// A linked program from GLSL 330 core sources; 0 (logged with `name`) when it does not build.
GLuint buildProgram(const std::string& name, const std::string& vertex, const std::string& fragment);

/// Texture and buffer names made and freed here, so resources freed after the context is gone
/// (or before it was ever made) do nothing.
bool contextUsable();
void deleteTexture(GLuint& name);
void deleteBuffer(GLuint& name);
void deleteVertexArray(GLuint& name);
void deleteFramebuffer(GLuint& name);
void deleteRenderbuffer(GLuint& name);

/// Marks whether a context the platform made (the window's) is current.
void setExternalContext(bool current);

} // namespace engine::gpu
