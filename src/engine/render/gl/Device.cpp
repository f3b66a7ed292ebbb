/*
 * Draws a frame through OpenGL. drawFrame sizes the targets, runs drawCamera for the cameras in
 * list order, resolves multisampling, then hands the image to composite and draws the screen UI on
 * top. drawCamera fills one shared uniform block, renders the sun's shadow map first if needed,
 * then draws planned batches through drawItems, bindMaterial and submit. The fields boundProgram,
 * boundMaterial and boundVersion remember what GL holds, so code that switches programs must
 * update or reset them. `stats` points at the caller's figures, and init must have succeeded
 * before drawing.
 */
#include "engine/render/gl/Device.h"

#include "engine/core/Log.h"
#include "engine/core/MathMatrix.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/PostShaders.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

namespace {

// programFor points u_ShadowMap at this unit, while bindMaterial numbers material textures from 0.
// A shader can therefore have at most seven texture properties before they reach the shadow map's
// unit.
constexpr int kShadowUnit = 7;
constexpr float kShadowBackExtent = 80.0f; ///< Metres behind the fitted box that still cast into it.
constexpr int kMaxPointLights = 4;

/// Adds the wall time of a scope to a figure, in milliseconds.
struct ScopeTimer {
    // Held by reference, so the total must outlive the timer. Time is added on destruction;
    // callers that must stop early wrap the timer in std::optional and reset it.
    double& into;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    explicit ScopeTimer(double& total) : into(total) {}
    ~ScopeTimer()
    {
        into += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

// The C++ twin of the shaders' Frame block (std140: every member a vec4 or mat4).
struct FrameBlock {
    // Member order and types must match the shaders' block exactly, since the struct is copied to
    // the uniform buffer byte for byte.
    Matrix4x4 view;
    Matrix4x4 proj;
    Matrix4x4 viewProj;
    Matrix4x4 invViewProj;
    Matrix4x4 shadow;
    Vector4 cameraPos;
    Vector4 sunDir;
    Vector4 sunColor;
    Vector4 ambientSky;
    Vector4 ambientEquator;
    Vector4 ambientGround;
    Vector4 fogColor;
    Vector4 fog;
    Vector4 shadowParams;
    Vector4 pointPos[kMaxPointLights];
    Vector4 pointColor[kMaxPointLights];
    Vector4 time;
};
// With four point lights this is 5 * 64 + 18 * 16 = 608 bytes. The check catches padding or a
// member added without updating the count, though not a change of order.
static_assert(sizeof(FrameBlock) == 5 * 64 + (9 + 2 * kMaxPointLights + 1) * 16);

// Scales the colour by `k` but leaves alpha alone: (1, 0.5, 0, 1) with k = 2 gives (2, 1, 0, 1),
// so results may exceed 1.
Vector4 rgb(const Color& c, float k = 1.0f)
{
    return Vector4(c.r * k, c.g * k, c.b * k, c.a);
}

} // namespace

// FrameBlock is private to this source file, so its size is offered through this call.
std::size_t Renderer::Device::frameBlockSize()
{
    return sizeof(FrameBlock);
}

// --- programs and targets ---

GLint Renderer::Device::Program::location(const std::string& name)
{
    // A location of -1, meaning the program has no such uniform, is cached too. glUniform calls
    // ignore -1, so callers need not test for it.
    auto it = uniforms.find(name);
    if (it != uniforms.end()) {
        return it->second;
    }
    GLint l = glGetUniformLocation(id, name.c_str());
    uniforms.emplace(name, l);
    return l;
}

// Textures and renderbuffers have separate name spaces in GL, so `textures` must still describe
// the old objects when this runs. That is why ensure calls it before storing the new settings.
void Renderer::Device::Target::free()
{
    gpu::deleteFramebuffer(fbo);
    if (textures) {
        gpu::deleteTexture(colour);
        gpu::deleteTexture(depth);
    } else {
        gpu::deleteRenderbuffer(colour);
        gpu::deleteRenderbuffer(depth);
    }
    width = height = 0;
}

// Keeps the target when size, samples, kind and depth all match; otherwise it is rebuilt and its
// contents are lost. A rebuild leaves the new framebuffer bound, so callers bind the one they want
// afterwards.
void Renderer::Device::Target::ensure(int w, int h, int wantedSamples, bool asTextures, bool withDepth)
{
    if (fbo && width == w && height == h && samples == wantedSamples && textures == asTextures &&
        (depth != 0) == withDepth) {
        return;
    }
    free();
    width = w;
    height = h;
    samples = wantedSamples;
    textures = asTextures;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (textures) {
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear filtering smooths the final scale up to the screen, and clamping stops effect
        // samples near one edge from reading the opposite one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        if (withDepth) {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                         nullptr);
            // Blending two depths across an outline would give a distance that belongs to neither
            // surface, so depth is read unfiltered.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        }
    } else {
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        // A sample count of 0 gives ordinary single-sample storage, which is how `output` is made.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            // The same depth format as the texture branch, because GL refuses to blit depth
            // between different formats and drawFrame resolves one into the other.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("render: a frame target is incomplete");
    }
}

Renderer::Device::~Device()
{
    for (Target* t : {&output, &scene, &resolved, &ping, &pong, &aoTarget, &bloomA, &bloomB}) {
        t->free();
    }
    // These are direct GL calls and need a live context. Programs that failed to build have id 0,
    // which glDeleteProgram ignores.
    if (gpu::contextUsable()) {
        for (auto& [shader, p] : programs) {
            glDeleteProgram(p.id);
        }
        for (Program* p : {&shadowProgram, &lineProgram, &copyProgram, &aoProgram, &aoApplyProgram,
                           &dofProgram, &bloomPrefilterProgram, &blurProgram, &bloomApplyProgram, &uiProgram}) {
            glDeleteProgram(p->id);
        }
    }
    gpu::deleteBuffer(frameBuffer);
    gpu::deleteTexture(white);
    gpu::deleteVertexArray(fullScreenVao);
    gpu::deleteBuffer(fullScreenVbo);
    gpu::deleteVertexArray(lineVao);
    gpu::deleteBuffer(lineVbo);
    gpu::deleteVertexArray(uiVao);
    gpu::deleteBuffer(uiVbo);
    gpu::deleteBuffer(uiEbo);
    gpu::deleteFramebuffer(shadowFbo);
    gpu::deleteTexture(shadowTexture);
}

namespace {
// Ties the program's "Frame" block to binding point 0, where init attaches frameBuffer. A program
// without that block is still a success; on a failed build the id stays 0.
bool build(Renderer::Device::Program& p, const char* name, const std::string& vs, const std::string& fs)
{
    p.id = gpu::buildProgram(name, vs, fs);
    if (!p.id) {
        return false;
    }
    GLuint block = glGetUniformBlockIndex(p.id, "Frame");
    if (block != GL_INVALID_INDEX) {
        glUniformBlockBinding(p.id, block, 0);
    }
    return true;
}
} // namespace

bool Renderer::Device::init()
{
    using namespace postshaders;
    // The chain stops at the first program that fails, and init then returns before it makes
    // buffers, textures or materials.
    bool ok = build(shadowProgram, "shadow", shadowVertex(), shadowFragment()) &&
              build(lineProgram, "lines", lineVertex(), lineFragment()) &&
              build(copyProgram, "copy", fullScreenVertex(), copyFragment()) &&
              build(aoProgram, "ambient occlusion", fullScreenVertex(), aoFragment()) &&
              build(aoApplyProgram, "ambient occlusion apply", fullScreenVertex(), aoApplyFragment()) &&
              build(dofProgram, "depth of field", fullScreenVertex(), dofFragment()) &&
              build(bloomPrefilterProgram, "bloom prefilter", fullScreenVertex(), bloomPrefilterFragment()) &&
              build(blurProgram, "blur", fullScreenVertex(), blurFragment()) &&
              build(bloomApplyProgram, "bloom apply", fullScreenVertex(), bloomApplyFragment()) &&
              build(uiProgram, "ui pass", uiVertex(), uiFragment());
    if (!ok) {
        return false;
    }
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);

    glGenBuffers(1, &frameBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer);
    // Reserves the storage once; drawCamera overwrites the whole block for each camera.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameBuffer);

    // textureOf falls back to this pixel. White leaves a colour unchanged when multiplied, so a
    // material without a texture shows its plain tint.
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // One oversized triangle covers the whole -1..1 square: its long edge from (3, -1) to (-1, 3)
    // passes exactly through the corner (1, 1).
    const float triangle[] = {-1.0f, -1.0f, 0.0f, 3.0f, -1.0f, 0.0f, -1.0f, 3.0f, 0.0f};
    glGenVertexArrays(1, &fullScreenVao);
    glGenBuffers(1, &fullScreenVbo);
    glBindVertexArray(fullScreenVao);
    glBindBuffer(GL_ARRAY_BUFFER, fullScreenVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineVbo);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glEnableVertexAttribArray(0);
    // A line vertex is 7 floats, position then RGBA, the order drawLines packs. Colour uses
    // location 3 as mesh vertices do, but as floats rather than bytes.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    initUI();
    glBindVertexArray(0);

    defaultMaterial = new Material("lit");
    defaultMaterial->name = "Default-Material";
    defaultSky = new Material("sky");
    defaultSky->name = "Default-Skybox";
    return true;
}

// Builds a shader's program on first use, keyed by the shader's address. A failed build stays in
// the map with id 0, so later calls return null at once instead of compiling again.
Renderer::Device::Program* Renderer::Device::programFor(const Shader& shader)
{
    auto it = programs.find(&shader);
    if (it != programs.end()) {
        return it->second.id ? &it->second : nullptr;
    }
    Program& p = programs[&shader];
    if (!build(p, shader.name.c_str(), shader.vertexSource, shader.fragmentSource)) {
        return nullptr;
    }
    // A sampler's unit is stored in the program, so setting it once is enough. boundProgram is not
    // updated here; bindMaterial compares ids afterwards and binds what it needs.
    glUseProgram(p.id);
    glUniform1i(p.location("u_ShadowMap"), kShadowUnit);
    return &p;
}

GLuint Renderer::Device::textureOf(Material& material, const std::string& name)
{
    if (Texture* t = material.getTexture(name)) {
        if (GLuint g = t->bindable()) {
            return g;
        }
    }
    return white;
}

void Renderer::Device::bindMaterial(Program& program, Material& material)
{
    // Skips the work when program, material and material version are all unchanged. Code that
    // disturbs GL's program or texture bindings must reset boundProgram or boundMaterial, or this
    // test would keep stale state.
    if (boundProgram == program.id && boundMaterial == &material && boundVersion == material.version()) {
        return;
    }
    if (boundProgram != program.id) {
        glUseProgram(program.id);
        boundProgram = program.id;
    }
    boundMaterial = &material;
    boundVersion = material.version();
    int unit = 0;
    for (const ShaderProperty& p : material.shader().properties) {
        // A property the shader does not use gets -1 and its uniform call does nothing, though a
        // texture property still takes up a unit.
        GLint l = program.location(p.name);
        switch (p.type) {
        case ShaderPropertyType::Color: {
            Color c = material.getColor(p.name);
            glUniform4f(l, c.r, c.g, c.b, c.a);
            break;
        }
        case ShaderPropertyType::Float:
            glUniform1f(l, material.getFloat(p.name));
            break;
        case ShaderPropertyType::Texture: {
            glActiveTexture(GL_TEXTURE0 + unit);
            // The unit is made active before textureOf runs, so if bindable() binds something
            // itself, it lands on this unit and is replaced here.
            glBindTexture(GL_TEXTURE_2D, textureOf(material, p.name));
            glUniform1i(l, unit);
            Vector2 s = material.getTextureScale(p.name);
            Vector2 o = material.getTextureOffset(p.name);
            // Caches the "_ST" location by property address, which avoids joining strings on each
            // bind. The vector holds scale in xy and offset in zw.
            auto st = program.scaleOffsets.find(&p);
            if (st == program.scaleOffsets.end()) {
                st = program.scaleOffsets.emplace(&p, program.location(p.name + "_ST")).first;
            }
            glUniform4f(st->second, s.x, s.y, o.x, o.y);
            ++unit;
            break;
        }
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// --- drawing ---

void Renderer::Device::submit(const std::vector<const Item*>& group)
{
    Mesh* mesh = group.front()->mesh;
    GLuint vao = mesh->vertexArray();
    if (!vao) {
        return;
    }
    auto [offset, count] = mesh->subMeshRange(group.front()->subMesh);
    if (count == 0) {
        return;
    }
    {
        ScopeTimer timer(stats->buildMilliseconds);
        // 25 floats per instance, so three items need 75 floats or 300 bytes. The vector is a
        // member, so its memory is reused from batch to batch.
        instanceData.resize(group.size() * 25);
        float* out = instanceData.data();
        for (const Item* item : group) {
            const Matrix4x4& m = item->renderer->transform().localToWorldMatrix();
            std::memcpy(out, &m[0][0], 16 * sizeof(float));
            // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2,
            // 1, 1) turns normals by (0.5, 1, 1). The result is not unit length.
            glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
            std::memcpy(out + 16, &n[0][0], 9 * sizeof(float));
            out += 25;
        }
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->instanceBuffer());
    // Replaces the buffer's whole storage rather than writing into it, so the driver need not wait
    // for an earlier draw that still reads the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                 instanceData.data(), GL_STREAM_DRAW);
    // With an index buffer bound, the pointer argument is a byte offset into it.
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset),
                            static_cast<GLsizei>(group.size()));
    stats->drawCalls += 1;
    // `count` is in indices: 36 indices drawn for 10 items add 12 * 10 = 120 triangles.
    stats->triangles += count / 3 * static_cast<int>(group.size());
}

// Cuts the list into runs that batchEnd says can be drawn together and sets state from the first
// item of each. List order is kept, which matters for blending. batchEnd must return an index
// beyond `i`, or the loop would not end.
void Renderer::Device::drawItems(const std::vector<Item>& items, bool opaque)
{
    if (items.empty()) {
        return;
    }
    std::vector<const Item*>& group = batchItems;
    for (std::size_t i = 0; i < items.size();) {
        const Item& first = items[i];
        std::size_t end = plan::batchEnd(items, i, opaque ? plan::Batching::Opaque : plan::Batching::Transparent);
        group.clear();
        for (; i < end; ++i) {
            group.push_back(&items[i]);
        }
        Program* program = programFor(*first.shader);
        if (!program) {
            // `i` has already moved past this group, so a shader that failed to build drops its
            // own items and the rest still draw.
            continue;
        }
        const Shader& s = *first.shader;
        if (s.blend == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            if (s.blend == BlendMode::Alpha) {
                // Alpha has its own factors so the target gathers coverage correctly: drawing
                // alpha 0.5 over 0 stores 0.5, where the colour factors would store 0.25.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                // Any blend mode other than Opaque and Alpha ends up here and adds light to what
                // is behind it.
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            }
        }
        glDepthMask(s.writesDepth ? GL_TRUE : GL_FALSE);
        if (s.cullsBackFaces) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        bindMaterial(*program, *first.material);
        // -2 means not looked up yet. It differs from -1, GL's answer for a missing uniform, so an
        // absent uniform is not searched for again.
        if (program->lightMask == -2) {
            program->lightMask = program->location("u_LightMask");
            program->receiveShadows = program->location("u_ReceiveShadows");
        }
        // Set for each group even when bindMaterial returned early, since items sharing a material
        // can differ in lights and shadow setting.
        glUniform1i(program->lightMask, first.lightMask);
        glUniform1i(program->receiveShadows, first.renderer->receiveShadows ? 1 : 0);
        submit(group);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Fits an orthographic box to the shadowed part of the view, draws the casters' depth into it and
// hands back the world-to-light matrix. `texel` returns the world size of one map texel, from
// which drawCamera derives a least bias. Changes framebuffer, viewport and program, so the caller
// binds its own afterwards.
bool Renderer::Device::renderShadowMap(const Scene& frame, Camera& camera, Light& sun,
                                       Matrix4x4& shadowMatrix, float& texel)
{
    const QualityLevel& q = QualitySettings::current();
    int size = std::clamp(q.shadowMapSize, 256, 8192);
    if (shadowSize != size) {
        gpu::deleteFramebuffer(shadowFbo);
        gpu::deleteTexture(shadowTexture);
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (gpu::hasBorderClamp()) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
            // A border depth of 1 passes the less-or-equal comparison, so points beyond the map
            // count as lit.
            const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        } else {
            // Points off the map are lit by the shader; the soft samples at its rim read the edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        // The sampler returns the result of comparing depths rather than the depth itself, and
        // linear filtering can then soften the edge between passes and failures.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // The framebuffer has no colour image, so drawing to and reading from colour are both
        // turned off.
        gpu::drawNoColour();
        glReadBuffer(GL_NONE);
        shadowSize = size;
    }

    // Fit a light-space box around the part of the view that gets shadows: a sphere around that
    // slice of the frustum, so the box neither grows nor shrinks as the camera turns, with its centre
    // snapped to whole texels so edges do not crawl as the camera moves.
    float nearPlane = camera.nearClipPlane;
    // The far side stays at least 0.1 beyond the near plane, so a shadow distance shorter than the
    // near plane cannot produce a flat or reversed slice.
    float farPlane = std::max(std::min(camera.farClipPlane, q.shadowDistance), nearPlane + 0.1f);
    Matrix4x4 sliceProj =
        camera.orthographic
            ? glm::ortho(-camera.orthographicSize * camera.aspect(),
                         camera.orthographicSize * camera.aspect(), -camera.orthographicSize,
                         camera.orthographicSize, nearPlane, farPlane)
            : glm::perspective(camera.fieldOfView * math::kDegToRad, camera.aspect(), nearPlane, farPlane);
    Matrix4x4 inv = math::inverse(sliceProj * camera.worldToCameraMatrix());
    Vector3 corners[8];
    Vector3 centre(0.0f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of `i` choose the sides: i = 5 gives (1, -1, 1). The inverse matrix
        // turns these cube corners into world points.
        Vector3 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[i] = math::multiplyPoint(inv, ndc);
        centre += corners[i];
    }
    centre /= 8.0f;
    float radius = 0.0f;
    for (const Vector3& c : corners) {
        radius = std::max(radius, math::distance(c, centre));
    }
    // Rounds up to the next half unit, 12.3 becoming 12.5, so small float differences between
    // frames do not change the texel size and undo the snapping.
    radius = std::ceil(radius * 2.0f) / 2.0f;

    Vector3 dir = math::normalizeSafe(sun.transform().forward());
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses forward instead.
    Vector3 up = std::abs(dir.y) > 0.99f ? math::kForward : math::kUp;
    Matrix4x4 lightView = glm::lookAt(Vector3(0.0f), dir, up);
    // A radius of 50 on a 2048 map gives 100 / 2048, about 0.049 units per texel. The light view
    // is anchored at the world origin, so the snapping grid stays put while the camera moves.
    texel = 2.0f * radius / static_cast<float>(size);
    Vector3 c = Vector3(lightView * Vector4(centre, 1.0f));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The depth range is the sphere's diameter plus the back extent, so casters outside the
    // visible slice can still throw shadows into it.
    Matrix4x4 lightProj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                     c.z - radius - kShadowBackExtent, c.z + radius);
    Matrix4x4 lightViewProj = lightProj * lightView;
    shadowMatrix = lightViewProj;

    std::array<Plane, 6> planes;
    {
        Matrix4x4& m = lightViewProj;
        // The matrix is indexed by column first, so a row takes one element from each column.
        auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto plane = [](const Vector4& p) {
            Vector3 n(p.x, p.y, p.z);
            float len = math::length(n);
            return Plane(n, p.w / (len > 0.0f ? len : 1.0f));
        };
        // A point is inside the box when its clip x, y and z lie between -w and w. Each sum or
        // difference of rows is one of those six tests as a plane in world space.
        planes = {plane(r3 + r0), plane(r3 - r0), plane(r3 + r1),
                  plane(r3 - r1), plane(r3 + r2), plane(r3 - r2)};
    }

    std::vector<Item>& casters = shadowCasters;
    // Times the planning alone: reset() ends the measurement before the GL work, and submit adds
    // its own share later.
    std::optional<ScopeTimer> timer(std::in_place, stats->buildMilliseconds);
    plan::planShadowCasters(*frame.renderers, sun, camera, planes, casters);
    timer.reset();

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    // A depth clear obeys both the depth mask and the scissor, so both are set before it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a triangle cast, so thin or open meshes throw a shadow from either direction.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the light, more on steep slopes, so lit surfaces do not shadow
    // themselves. Turned off again below, as it would shift camera drawing too.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadowProgram.id);
    boundProgram = shadowProgram.id;
    boundMaterial = nullptr;
    glUniformMatrix4fv(shadowProgram.location("u_LightViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
    std::vector<const Item*>& group = batchItems;
    for (std::size_t i = 0; i < casters.size();) {
        std::size_t end = plan::batchEnd(casters, i, plan::Batching::ShadowCasters);
        group.clear();
        for (; i < end; ++i) {
            group.push_back(&casters[i]);
        }
        submit(group);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void Renderer::Device::drawFullScreen()
{
    glBindVertexArray(fullScreenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats->drawCalls += 1;
}

// Draws the debug lines in one call with depth testing off, so they show through geometry. It
// reads the list without emptying it.
void Renderer::Device::drawLines(const Matrix4x4& viewProj)
{
    auto& lines = DebugDraw::lines();
    if (lines.empty()) {
        return;
    }
    std::vector<float> data;
    // Two ends of 7 floats each make 14 per line.
    data.reserve(lines.size() * 14);
    for (const DebugDraw::Line& l : lines) {
        for (const Vector3& p : {l.from, l.to}) {
            data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
        }
    }
    glUseProgram(lineProgram.id);
    boundProgram = lineProgram.id;
    glUniformMatrix4fv(lineProgram.location("u_LineViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    stats->drawCalls += 1;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Draws one camera into `fbo`. The order matters: the shadow pass runs first because it rebinds
// framebuffer and viewport and yields values for the uniform block, which must be uploaded before
// any item is drawn.
void Renderer::Device::drawCamera(const Scene& frame, Camera& camera, GLuint fbo, const Rect& viewport,
                                  bool toScreen)
{
    // Spans the whole method, so the submit figure also contains the planning and instance
    // building that buildMilliseconds counts separately.
    ScopeTimer wholeCamera(stats->submitMilliseconds);
    const RenderSettings& settings = *frame.settings;
    view = camera.worldToCameraMatrix();
    proj = camera.projectionMatrix();
    cameraPosition = camera.transform().position();
    Matrix4x4 viewProj = proj * view;
    std::array<Plane, 6> planes = camera.frustumPlanes();

    FrameBlock block{};
    block.view = view;
    block.proj = proj;
    block.viewProj = viewProj;
    block.invViewProj = math::inverse(viewProj);
    block.cameraPos = Vector4(cameraPosition, 1.0f);
    block.ambientSky = rgb(settings.ambientSkyColor);
    block.ambientEquator = rgb(settings.ambientEquatorColor);
    block.ambientGround = rgb(settings.ambientGroundColor);
    block.fogColor = rgb(settings.fogColor);
    // A mode of 0 in x tells the shader that fog is off.
    block.fog = Vector4(settings.fog ? static_cast<float>(settings.fogMode) : 0.0f, settings.fogDensity,
                        settings.fogStart, settings.fogEnd);
    block.time = Vector4(static_cast<float>(Time::time()), static_cast<float>(Screen::width()),
                         static_cast<float>(Screen::height()), 0.0f);

    Light* sun = plan::chooseSun(settings, *frame.lights);
    if (sun) {
        // Points from the scene towards the light, the reverse of the way it shines; the 1 in w
        // marks that a sun exists.
        block.sunDir = Vector4(-math::normalizeSafe(sun->transform().forward()), 1.0f);
        block.sunColor = rgb(sun->color, sun->intensity);
        if (sun->shadows != LightShadows::None && sun->shadowStrength > 0.0f) {
            Matrix4x4 shadowMatrix;
            float texel = 0.0f;
            if (renderShadowMap(frame, camera, *sun, shadowMatrix, texel)) {
                block.shadow = shadowMatrix;
                bool soft = sun->shadows == LightShadows::Soft && QualitySettings::current().softShadows;
                // Holds the map's texel step, the strength, the filter kind (2 soft, 1 hard) and
                // the bias. The bias is at least 1.5 texels: at 0.05 units per texel a setting of
                // 0.01 is raised to 0.075. Soft shadows need both the light and the quality level
                // to ask for them.
                block.shadowParams =
                    Vector4(1.0f / static_cast<float>(shadowSize), math::clamp01(sun->shadowStrength),
                            soft ? 2.0f : 1.0f, std::max(sun->shadowBias, texel * 1.5f));
            }
        }
    }
    plan::CameraPlan& seen = cameraPlan;
    plan::choosePointLights(*frame.lights, cameraPosition, seen.points);
    const std::vector<Light*>& points = seen.points;
    // The block's arrays have kMaxPointLights places and the loop does not check, so
    // choosePointLights must return no more than that. The range is kept above zero.
    for (std::size_t i = 0; i < points.size(); ++i) {
        block.pointPos[i] = Vector4(points[i]->transform().position(), std::max(points[i]->range, 1e-3f));
        block.pointColor[i] =
            Vector4(points[i]->color.r * points[i]->intensity, points[i]->color.g * points[i]->intensity,
                    points[i]->color.b * points[i]->intensity, 1.0f);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
    // Bound after the shadow pass, which may have replaced the texture with one of another size.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);

    std::optional<ScopeTimer> collecting(std::in_place, stats->buildMilliseconds);
    plan::planCamera(*frame.renderers, camera, planes, cameraPosition, sun, defaultMaterial, seen);
    stats->visibleRenderers += seen.visibleRenderers;
    collecting.reset();

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    // glClear ignores the viewport but obeys the scissor, so this keeps a split-screen camera from
    // wiping its neighbours.
    glScissor(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
              static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Material* sky = settings.skybox.get();
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    // The skybox case clears to the background colour as well, so that colour remains if there is
    // no sky material or its shader fails to build.
    case CameraClearFlags::SolidColor: {
        Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        gpu::clearDepth(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        gpu::clearDepth(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Forgets the cached bindings, so the first group binds its program and material in full.
    boundMaterial = nullptr;
    boundProgram = 0;

    // Opaque items come first, then the sky, then transparent items, which must blend over
    // whatever lies behind them, sky included.
    drawItems(seen.opaque, true);
    if (camera.clearFlags == CameraClearFlags::Skybox && sky) {
        if (Program* p = programFor(sky->shader())) {
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            bindMaterial(*p, *sky);
            drawFullScreen();
            glDepthMask(GL_TRUE);
        }
    }
    drawItems(seen.transparent, false);
    drawUI(&camera, viewProj, viewport);
    // Debug lines go to the main camera's view, or to every camera drawing to the screen when
    // there is no main one.
    if (toScreen && (&camera == frame.main || !frame.main)) {
        drawLines(viewProj);
    }
    // Blits obey the scissor too, so leaving it on would crop the resolves in drawFrame to this
    // camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::Device::drawFrame(const Scene& frame, RenderStats& out)
{
    // Must be set before anything draws, since the timers and draw counters write through this
    // pointer.
    stats = &out;
    out.drawCalls = 0;
    out.triangles = 0;
    out.visibleRenderers = 0;
    out.submitMilliseconds = 0.0;
    out.buildMilliseconds = 0.0;
    const QualityLevel& q = QualitySettings::current();
    int width = Screen::width();
    int height = Screen::height();
    float scale = math::clamp(q.resolutionScale, 0.25f, 1.0f);
    // At 1920 by 1080 a scale of 0.5 draws 960 by 540; the floor of 1 keeps a tiny screen from
    // giving an empty target.
    int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    int samples = std::min(q.antiAliasing, maxSamples);
    // One sample is the same as none, so 0 and 1 both take the plain texture path.
    if (samples < 2) {
        samples = 0;
    }
    if (!frame.window) {
        output.ensure(width, height, 0, false, false);
    }
    // Without antialiasing the scene is drawn straight into textures. With it the scene is made of
    // renderbuffers, and `resolved` supplies textures that effects can read.
    scene.ensure(sw, sh, samples, samples == 0, true);
    if (samples > 0) {
        resolved.ensure(sw, sh, 0, true, true);
    }
    Target& sceneTextures = samples > 0 ? resolved : scene;

    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(0, 0, sw, sh);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gpu::clearDepth(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Camera* screenCamera = nullptr;
    PostProcessProfile* profile = nullptr;
    Camera* mainCamera = frame.main;
    for (Camera* camera : frame.cameras) {
        // Tested again after drawing: if the reference has become empty, the camera's profile and
        // hooks are not touched.
        Ref<Camera> alive(camera);
        RenderTexture* target = camera->targetTexture.get();
        GLuint fbo = 0;
        Rect viewport;
        if (target) {
            fbo = target->framebuffer();
            viewport = camera->pixelRect();
        } else {
            fbo = scene.fbo;
            Rect r = camera->pixelRect();
            float kx = static_cast<float>(sw) / static_cast<float>(width);
            float ky = static_cast<float>(sh) / static_cast<float>(height);
            // Scales the camera's rectangle to the drawing's size: at half scale (960, 0, 960,
            // 1080) becomes (480, 0, 480, 540). Width and height stay at least 1.
            viewport =
                Rect{std::round(r.x * kx), std::round(r.y * ky), std::max(1.0f, std::round(r.width * kx)),
                     std::max(1.0f, std::round(r.height * ky))};
            // The first screen camera is taken until the main one comes along and replaces it. Its
            // lens values are the ones composite uses.
            if (!screenCamera || camera == mainCamera) {
                screenCamera = camera;
            }
        }
        // Framebuffer 0 is the window, so a render texture without a framebuffer is skipped rather
        // than drawn there.
        if (!fbo && target) {
            continue;
        }
        drawCamera(frame, *camera, fbo, viewport, target == nullptr);
        if (!alive) {
            continue;
        }
        // The main camera's profile wins if it has one; otherwise the first profile found on a
        // screen camera applies to the whole image.
        if (!target && (camera == mainCamera || !profile) && camera->postProcessing) {
            profile = camera->postProcessing.get();
        }
        // The hooks read what this camera drew through the active target.
        RenderTexture* previous = RenderTexture::active();
        RenderTexture::setActive(target);
        hookTarget = target ? nullptr : &sceneTextures;
        // Hooks may read pixels, which glReadPixels cannot do from a multisampled framebuffer, so
        // the colour so far is resolved first. Later cameras draw on into `scene`, hence the
        // repeat after the loop.
        if (!target && samples > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        camera->runPostRenderHooks();
        hookTarget = nullptr;
        RenderTexture::setActive(previous);
        // Hooks may have changed GL bindings, so the cache cannot be relied on after them.
        boundProgram = 0;
        boundMaterial = nullptr;
    }

    if (samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
        // Includes depth this time, because occlusion and depth of field read it. Depth can only
        // be blitted with GL_NEAREST.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    composite(profile, screenCamera, width, height, frame.window);
    glBindFramebuffer(GL_FRAMEBUFFER, frame.window ? 0 : output.fbo);
    // One unit is one output pixel with the origin at the bottom left. The screen UI is drawn
    // after composite, so it keeps full resolution and is untouched by effects.
    Matrix4x4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0e5f, 1.0e5f);
    drawUI(nullptr, pixels, Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
    if (!frame.window) {
        // Waits until GL has finished the frame, as no window swap follows it.
        glFinish();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    boundProgram = 0;
    boundMaterial = nullptr;
}

// Returns the whole output as RGBA bytes, bottom row first. For a window it reads the back buffer,
// so it must run before the swap, after which the contents are undefined.
void Renderer::Device::readOutput(bool window, std::vector<uint8_t>& pixels)
{
    int width = Screen::width();
    int height = Screen::height();
    pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, window ? 0 : output.fbo);
    if (window) {
        glReadBuffer(GL_BACK);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Reads a rectangle from the given texture, else from the target a hook is running for, else from
// the final output. The result has w * h pixels, bottom row first, and parts outside the source
// stay transparent black.
std::vector<Color32> Renderer::Device::readTarget(RenderTexture* texture, bool window, int x, int y, int w,
                                                  int h)
{
    GLuint fbo = 0;
    int tw = 0;
    int th = 0;
    if (texture) {
        fbo = texture->framebuffer();
        tw = texture->width();
        th = texture->height();
    } else if (hookTarget) {
        fbo = hookTarget->fbo;
        tw = hookTarget->width;
        th = hookTarget->height;
    } else {
        fbo = window ? 0 : output.fbo;
        tw = Screen::width();
        th = Screen::height();
    }
    std::vector<Color32> out(static_cast<std::size_t>(w) * h, Color32(0, 0, 0, 0));
    int x0 = std::max(x, 0);
    int y0 = std::max(y, 0);
    // Clips to the source: x = -2 and w = 10 on a source 5 wide reads columns 0 to 4, which land
    // in result columns 2 to 6.
    int x1 = std::min(x + w, tw);
    int y1 = std::min(y + h, th);
    if (x1 <= x0 || y1 <= y0 || (!fbo && !window)) {
        return out;
    }
    std::vector<Color32> part(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int row = y0; row < y1; ++row) {
        // Copies one clipped row to its place in the larger result. The factor 4 relies on Color32
        // being four bytes, as does the read straight into `part`.
        std::memcpy(&out[static_cast<std::size_t>(row - y) * w + (x0 - x)],
                    &part[static_cast<std::size_t>(row - y0) * (x1 - x0)],
                    static_cast<std::size_t>(x1 - x0) * 4);
    }
    return out;
}

} // namespace engine
