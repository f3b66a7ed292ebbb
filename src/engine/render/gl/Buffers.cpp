/*
 * Makes and fills the GL objects behind meshes, textures and off-screen targets, storing their
 * names in variables the caller owns. A name of 0 means the object does not exist yet, so
 * uploadMesh and uploadTexture create on first use and refill afterwards. The attribute layout set
 * up on a mesh's first upload is the one Renderer::Device::submit must follow when it writes
 * per-instance matrices. The uploads and setSampler leave their objects bound, while makeTarget
 * binds the caller's framebuffer again.
 */
#include "engine/render/gl/Buffers.h"

#include <cstddef>

namespace engine::gpu {

void uploadMesh(MeshBuffers& mesh, std::span<const Vertex> vertices, std::span<const uint32_t> indices)
{
    // An attribute pointer captures whichever buffer is bound to GL_ARRAY_BUFFER when it is set,
    // so the bind order below decides which buffer feeds which location. The vertex array keeps
    // that, and later uploads reuse the same buffer names.
    if (!mesh.vertexArray) {
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertices);
        glGenBuffers(1, &mesh.indices);
        glGenBuffers(1, &mesh.instances);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        // GL_TRUE scales the bytes to 0..1 for the shader, so 255 arrives as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
        // 16 floats of model matrix and 9 of normal matrix make 100 bytes per instance, the same
        // packing submit writes.
        GLsizei instanceStride = 25 * sizeof(float);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(4 + c);
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, instanceStride,
                                  reinterpret_cast<void*>(static_cast<std::size_t>(c) * 4 * sizeof(float)));
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(4 + c, 1);
        }
        for (int c = 0; c < 3; ++c) {
            glEnableVertexAttribArray(8 + c);
            // The normal matrix follows the 16 model floats, so its columns start at bytes 64, 76
            // and 88.
            glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, instanceStride,
                                  reinterpret_cast<void*>((16 + static_cast<std::size_t>(c) * 3) * sizeof(float)));
            glVertexAttribDivisor(8 + c, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    }
    // The index buffer binding belongs to the vertex array, so this bind must come first, or the
    // upload below would change another mesh's array.
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STATIC_DRAW);
}

void freeMesh(MeshBuffers& mesh)
{
    deleteVertexArray(mesh.vertexArray);
    deleteBuffer(mesh.vertices);
    deleteBuffer(mesh.indices);
    deleteBuffer(mesh.instances);
}

void uploadTexture(GLuint& texture, int width, int height, const void* pixels, bool resize)
{
    if (!texture) {
        glGenTextures(1, &texture);
        // A new name has no storage, and glTexSubImage2D can only write into storage that exists.
        resize = true;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (resize) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
}

void setSampler(GLuint texture, bool clamp, bool nearest)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Uploads fill level 0 alone. GL's default minifying filter expects mipmaps, so a texture
    // needs this call before it can be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

bool makeTarget(GLuint& framebuffer, GLuint& colour, GLuint& depth, int width, int height, int depthBits)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    // Without depth bits the caller's `depth` is left untouched. Values other than 16 and 24
    // select the 32-bit float format.
    if (depthBits > 0) {
        GLenum format = depthBits == 16 ? GL_DEPTH_COMPONENT16
                                        : (depthBits == 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT32F);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glClearColor(0, 0, 0, 0);
    clearDepth(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return complete;
}

} // namespace engine::gpu
