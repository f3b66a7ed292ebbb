#pragma once

// GL objects that resources hold handles of: a mesh's buffers, a texture's storage and sampler, a
// render texture's framebuffer. `Mesh`, `Texture2D` and `RenderTexture` keep the names; what GL
// does with them is done here.

#include "engine/render/gl/Gpu.h"

#include <cstdint>
#include <span>

namespace engine::gpu {

/// One interleaved vertex as the shaders read it (locations 0 to 3).
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

/// A mesh's vertex array with its vertex, index and per-instance buffers (locations 4 to 10: the
/// model matrix's four columns and the normal matrix's three).
struct MeshBuffers {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLuint instances = 0;
};

/// Makes the buffers the first time, then replaces their contents.
void uploadMesh(MeshBuffers& mesh, std::span<const Vertex> vertices, std::span<const uint32_t> indices);
void freeMesh(MeshBuffers& mesh);

/// RGBA8 pixels, bottom row first, into the texture (made the first time); `resize` gives it new
/// storage, else the pixels replace those of the same size.
void uploadTexture(GLuint& texture, int width, int height, const void* pixels, bool resize);
/// Clamped or repeating, nearest or linear.
void setSampler(GLuint texture, bool clamp, bool nearest);

/// A framebuffer drawing into a new RGBA8 texture, with a depth buffer of `depthBits` (16, 24, else
/// 32 float) when not 0, cleared; the framebuffer bound before is bound again. False (the names are
/// still made) when GL finds the framebuffer incomplete.
bool makeTarget(GLuint& framebuffer, GLuint& colour, GLuint& depth, int width, int height, int depthBits);

} // namespace engine::gpu
