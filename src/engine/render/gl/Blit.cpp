// Copies and clears outside of cameras.

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/Device.h"

#include <cstring>

namespace engine {

void Graphics::blit(Texture* source, RenderTexture* destination, Material* material, const Vector2& scale,
                    const Vector2& offset)
{
    World::current().service<Renderer>().blit(source, destination, material, scale, offset);
}

void Graphics::clear(bool depth, bool colour, const Color& background)
{
    World::current().service<Renderer>().clearActiveTarget(depth, colour, background);
}

// Picks the framebuffer to draw into and its size: the given RenderTexture's own; else the
// window's, 0; else the offscreen output, which ensure() brings to the screen's size before its
// fbo is read. The size is set in each case, as blit() takes its viewport from it.
GLuint Renderer::Device::targetOf(RenderTexture* texture, bool window, int& width, int& height)
{
    if (texture) {
        width = texture->width();
        height = texture->height();
        return texture->framebuffer();
    }
    width = Screen::width();
    height = Screen::height();
    if (window) {
        return 0;
    }
    output.ensure(width, height, 0, false, false);
    return output.fbo;
}

void Renderer::Device::clear(RenderTexture* target, bool window, bool depth, bool colour,
                             const Color& background)
{
    int w = 0;
    int h = 0;
    GLuint fbo = targetOf(target, window, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // glClear obeys the scissor box and the write masks, so settings left by earlier draws could
    // keep parts from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(background.r, background.g, background.b, background.a);
    gpu::clearDepth(1.0f);
    // With both flags false the mask is 0 and nothing is cleared.
    glClear((depth ? GL_DEPTH_BUFFER_BIT : 0u) | (colour ? GL_COLOR_BUFFER_BIT : 0u));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Device::blit(Texture* source, RenderTexture* destination, Material* material,
                            const Vector2& scale, const Vector2& offset, bool window)
{
    RenderStats scratch;
    stats = &scratch;
    // Made at the first blit and kept for later ones; the quad serves callers' materials too.
    if (!copyMaterial) {
        copyMaterial = new Material("unlit");
        copyMaterial->name = "Blit";
        copyMaterial->setFloat("_Fog", 0.0f);
        screenQuad = new Mesh();
        screenQuad->name = "Blit quad";
        screenQuad->setVertices(
            {{-1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}});
        screenQuad->setUv({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
        screenQuad->setTriangles({0, 1, 2, 0, 2, 3});
        screenQuad->recalculateNormals();
    }
    Material* m = material ? material : copyMaterial;
    // These settings are written to the caller's own material and remain there after the blit.
    m->setMainTexture(source);
    m->setMainTextureScale(scale);
    m->setMainTextureOffset(offset);
    Program* program = programFor(m->shader());
    int w = 0;
    int h = 0;
    GLuint fbo = targetOf(destination, window, w, h);
    GLuint vao = screenQuad->vertexArray();
    // 0 is the window's valid framebuffer, so it counts as a failure just when there is a
    // destination.
    if (!program || !vao || (destination && !fbo)) {
        return;
    }
    // The quad is already in clip space: every matrix is the identity.
    std::vector<uint8_t> block(frameBlockSize(), 0);
    Matrix4x4 identity(1.0f);
    for (int i = 0; i < 5; ++i) {
        std::memcpy(block.data() + static_cast<std::size_t>(i) * sizeof identity, &identity, sizeof identity);
    }
    // Replaces the frame block, zeros included, so values a camera put there are gone afterwards.
    glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(block.size()), block.data());

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (m->shader().blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha uses a source factor of 1 so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Forgets the last material, so that m can't pass for already bound although its texture was
    // just set.
    boundMaterial = nullptr;
    bindMaterial(*program, *m);
    // glUniform1i writes to the program in use, so it has to follow bindMaterial().
    glUniform1i(program->location("u_LightMask"), 0);
    float instance[25] = {};
    std::memcpy(instance, &identity[0][0], 16 * sizeof(float));
    // Floats 0..15 hold the 4 x 4 identity, 16..24 a 3 x 3 one whose diagonal falls on 16, 20 and
    // 24.
    instance[16] = instance[20] = instance[24] = 1.0f;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, screenQuad->instanceBuffer());
    glBufferData(GL_ARRAY_BUFFER, sizeof instance, instance, GL_STREAM_DRAW);
    // The 6 indices are the quad's two triangles and must match setTriangles() above.
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, 1);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    // With the cached bindings cleared, the next draw can't mistake what the blit left for its own
    // program or material.
    boundProgram = 0;
    boundMaterial = nullptr;
    stats = nullptr;
}

} // namespace engine
