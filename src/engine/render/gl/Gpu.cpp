/*
 * Makes at most one surfaceless EGL context per process, builds shader programs for the dialect
 * glDialect() reports, and frees GL names. The outcome of the context attempt is kept in one
 * shared record, next to a flag for a context made elsewhere; contextUsable() joins the two. The
 * delete helpers ask it before they touch GL, so owners may release their names at any time.
 * Program building makes no such check and needs a current context beforehand.
 */
#include "engine/render/gl/Gpu.h"

#include "engine/core/Log.h"
#include "engine/platform/GraphicsApi.h"

#include <epoxy/egl.h>

#include <cstdlib>
#include <vector>

namespace engine::gpu {
namespace {

// Kept until the process ends: terminating the display unloads the driver, which only makes its
// allocations at exit unreadable to leak checkers.
struct Headless {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // Set before the attempt, so a failure is remembered too: later calls neither retry nor log
    // again.
    bool tried = false;
    bool ok = false;
};

// A function-local static is built on first use, so code running during static initialisation can
// ask for it as well.
Headless& headless()
{
    static Headless h;
    return h;
}

bool gExternal = false;

// Returns false so that each failing step can log and leave in one statement.
bool fail(const char* what)
{
    Log::error(std::string("render: no headless GL context: ") + what);
    return false;
}

// The steps depend on each other: the display must be initialised before an API is bound and a
// context made, and `h` keeps the handles for later rebinding.
bool makeHeadless(Headless& h)
{
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        return fail("EGL_MESA_platform_surfaceless is missing");
    }
    h.display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (h.display == EGL_NO_DISPLAY) {
        return fail("no surfaceless display");
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(h.display, &major, &minor)) {
        h.display = EGL_NO_DISPLAY;
        return fail("eglInitialize failed");
    }
    const bool es = glDialect() == GlDialect::Es;
    // eglCreateContext makes a context for the API bound at that moment, so this has to come
    // first.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        return fail(es ? "GL ES is not offered" : "desktop GL is not offered");
    }
    // Key and value pairs ended by EGL_NONE. The versions match the prologue: 3.3 core for
    // `#version 330 core`, 3.0 for `#version 300 es`.
    const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    const EGLint phone[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    h.context = eglCreateContext(h.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es ? phone : desktop);
    if (h.context == EGL_NO_CONTEXT) {
        return fail(es ? "a GL ES 3.0 context could not be made" : "a GL 3.3 core context could not be made");
    }
    // With no surface there is no default framebuffer to draw to; drawing has to go to framebuffer
    // objects.
    if (!eglMakeCurrent(h.display, EGL_NO_SURFACE, EGL_NO_SURFACE, h.context)) {
        return fail("eglMakeCurrent failed");
    }
    return true;
}

} // namespace

bool ensureHeadlessContext()
{
    Headless& h = headless();
    if (!h.tried) {
        h.tried = true;
        h.ok = makeHeadless(h);
    }
    // Another context may have been made current since the last call, so ours is bound again, but
    // only when it differs.
    if (h.ok && eglGetCurrentContext() != h.context) {
        eglMakeCurrent(h.display, EGL_NO_SURFACE, EGL_NO_SURFACE, h.context);
    }
    return h.ok;
}

// Only reads the record; asking never creates the context.
bool headlessContextExists()
{
    return headless().ok;
}

bool currentContextIsEs()
{
    // The order matters: epoxy_is_desktop_gl() queries the current context, so it is reached only
    // once a context is known.
    return contextUsable() && !epoxy_is_desktop_gl();
}

void setExternalContext(bool current)
{
    gExternal = current;
}

bool contextUsable()
{
    return gExternal || headless().ok;
}

namespace {
// Returns 0 after logging the driver's message, which buildProgram() takes as failure.
GLuint compileStage(const std::string& name, GLenum stage, const std::string& source)
{
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // The extra zeroed byte keeps the text terminated even when the driver reports a length of
        // 0.
        std::vector<char> log(static_cast<std::size_t>(length) + 1);
        glGetShaderInfoLog(s, length, nullptr, log.data());
        Log::error("render: shader \"" + name +
                   (stage == GL_VERTEX_SHADER ? "\" vertex: " : "\" fragment: ") + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

// GLSL wants the version line before anything else, hence a prefix. GL ES fragment shaders have no
// default precision for float or sampler2DShadow, so leaving those lines out would break
// compilation.
const std::string& shaderPrologue()
{
    static const std::string desktop = "#version 330 core\n";
    static const std::string es = "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                                  "precision highp sampler2DShadow;\n";
    return glDialect() == GlDialect::Es ? es : desktop;
}

GLuint buildProgram(const std::string& name, const std::string& vertex, const std::string& fragment)
{
    GLuint vs = compileStage(name, GL_VERTEX_SHADER, shaderPrologue() + vertex);
    GLuint fs = compileStage(name, GL_FRAGMENT_SHADER, shaderPrologue() + fragment);
    // Both stages are compiled before this test, so one run logs the errors of both.
    // glDeleteShader ignores 0, so whichever stage did compile is released.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1);
        glGetProgramInfoLog(p, length, nullptr, log.data());
        Log::error("render: shader \"" + name + "\" link: " + log.data());
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void clearDepth(float depth)
{
    if (glDialect() == GlDialect::Es) {
        glClearDepthf(depth);
    } else {
        glClearDepth(static_cast<double>(depth));
    }
}

// The draw buffer setting belongs to the bound framebuffer, so bind the depth-only one before
// calling this.
void drawNoColour()
{
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
}

bool hasBorderClamp()
{
    return glDialect() == GlDialect::Desktop;
}

// The name is zeroed even when no context is usable, so a second call does nothing. The four
// helpers below follow the same pattern.
void deleteTexture(GLuint& name)
{
    if (name && contextUsable()) {
        glDeleteTextures(1, &name);
    }
    name = 0;
}
void deleteBuffer(GLuint& name)
{
    if (name && contextUsable()) {
        glDeleteBuffers(1, &name);
    }
    name = 0;
}
void deleteVertexArray(GLuint& name)
{
    if (name && contextUsable()) {
        glDeleteVertexArrays(1, &name);
    }
    name = 0;
}
void deleteFramebuffer(GLuint& name)
{
    if (name && contextUsable()) {
        glDeleteFramebuffers(1, &name);
    }
    name = 0;
}
void deleteRenderbuffer(GLuint& name)
{
    if (name && contextUsable()) {
        glDeleteRenderbuffers(1, &name);
    }
    name = 0;
}

} // namespace engine::gpu
