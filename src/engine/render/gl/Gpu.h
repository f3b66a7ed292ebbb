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
/// Whether the current context is a GL ES one (false without a context).
bool currentContextIsEs();

/// What every shader starts with: the dialect's version line and, for GL ES, the precisions.
/// Shader sources are written in the common part of GLSL 3.30 and GLSL ES 3.00 (no implicit
/// conversions from int to float); `#ifdef GL_ES` marks the little that differs.
const std::string& shaderPrologue();
/// A linked program from sources without a version line (the prologue is put before each); 0
/// (logged with `name`) when it does not build.
GLuint buildProgram(const std::string& name, const std::string& vertex, const std::string& fragment);

/// Dialect-neutral forms of the calls GL ES 3.0 spells differently or lacks.
void clearDepth(float depth);
/// Draws to no colour buffer (depth-only passes).
void drawNoColour();
/// Whether textures may clamp to a border colour (desktop GL; GL ES 3.0 clamps to the edge).
bool hasBorderClamp();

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
