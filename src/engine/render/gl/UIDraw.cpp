// The UI pass: canvases' triangles with their textures, clips and layers, over what a camera drew
// or over the finished screen image.

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/UIPass.h"
#include "engine/render/gl/Device.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

// Records the UI vertex layout once in uiVao, so that drawUI only has to bind that array and
// refill the two buffers. A GL context must be current.
void Renderer::Device::initUI()
{
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiEbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The element buffer binding is part of the vertex array's own state, so it is made while
    // uiVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo);
    auto stride = static_cast<GLsizei>(sizeof(UIDrawVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIDrawVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UIDrawVertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UIDrawVertex, color)));
}

// Draws the canvases in the order canvasesFor gives them, batch by batch, inside the viewport.
// With no canvas it returns before any GL state is touched.
void Renderer::Device::drawUI(const Camera* camera, const Matrix4x4& viewProj, const Rect& viewport)
{
    static std::vector<UIDrawCanvas> canvases;
    UIPass::canvasesFor(camera, canvases);
    if (canvases.empty()) {
        return;
    }
    // Without a camera there is no culling mask, so every layer passes.
    uint32_t mask = camera ? camera->cullingMask : 0xFFFFFFFFu;
    // Projects the clip's corners to window pixels and sets their bounding box, cut to the
    // viewport, as the scissor. A rotated clip is therefore cut to its upright box. In a viewport
    // at x 0 and 800 wide, corners at ndc -0.5 and 0.25 give pixels 200 to 500.
    auto scissorOf = [&](const UIDrawBatch& b) {
        Vector2 min(math::kInfinity), max(-math::kInfinity);
        for (const Vector3& corner : b.clip) {
            Vector4 c = viewProj * Vector4(corner, 1.0f);
            // A corner at or behind the eye has no usable projection: dividing by its w would
            // mirror the point or throw it far off.
            if (c.w <= 1e-6f) {
                continue;
            }
            Vector2 ndc(c.x / c.w, c.y / c.w);
            Vector2 p(viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.width,
                      viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.height);
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
        GLint x = static_cast<GLint>(std::floor(std::max(min.x, viewport.x)));
        GLint y = static_cast<GLint>(std::floor(std::max(min.y, viewport.y)));
        GLint x1 = static_cast<GLint>(std::ceil(std::min(max.x, viewport.xMax())));
        GLint y1 = static_cast<GLint>(std::ceil(std::min(max.y, viewport.yMax())));
        // A clip beside the viewport gives x1 < x. glScissor refuses negative sizes, so the box
        // becomes empty and hides the batch.
        glScissor(x, y, std::max(0, x1 - x), std::max(0, y1 - y));
    };
    auto fullScissor = [&]() {
        glScissor(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                  static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    };

    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    glEnable(GL_SCISSOR_TEST);
    // Without depth testing, the order of the draws alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that coverage adds up: 0.5 over 0.5 leaves 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram.id);
    boundProgram = uiProgram.id;
    boundMaterial = nullptr;
    glUniformMatrix4fv(uiProgram.location("u_UIViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(uiProgram.location("u_Texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    for (const UIDrawCanvas& canvas : canvases) {
        if (canvas.batches.empty()) {
            continue;
        }
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // Replaces the whole store for each canvas, so one pair of buffers serves them all.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.vertices.size_bytes()),
                     canvas.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.indices.size_bytes()),
                     canvas.indices.data(), GL_STREAM_DRAW);
        for (const UIDrawBatch& b : canvas.batches) {
            // The & 31 keeps the shift within the 32 bits of the mask; layer 5 tests bit value 32.
            if (b.indexCount == 0 || !(mask & (1u << static_cast<unsigned>(b.layer & 31)))) {
                continue;
            }
            GLuint texture = b.texture ? b.texture->bindable() : 0;
            glBindTexture(GL_TEXTURE_2D, texture ? texture : white);
            if (b.clipped) {
                scissorOf(b);
            } else {
                fullScissor();
            }
            // firstIndex counts indices while GL wants a byte offset: index 6 becomes 24.
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(uint32_t)));
            stats->drawCalls += 1;
            stats->triangles += static_cast<int>(b.indexCount / 3);
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // The scissor test stays enabled, so the box is widened again; otherwise the last batch's clip
    // would cut whatever is drawn next.
    fullScissor();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

} // namespace engine
