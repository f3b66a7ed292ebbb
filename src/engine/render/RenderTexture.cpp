#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/internal/Gpu.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct PoolEntry {
    RenderTexture* texture;
    bool inUse;
};

std::vector<PoolEntry>& pool()
{
    static std::vector<PoolEntry> entries;
    return entries;
}

RenderTexture* gActive = nullptr;

int normalisedDepth(int bits)
{
    if (bits <= 0) {
        return 0;
    }
    return bits <= 16 ? 16 : (bits <= 24 ? 24 : 32);
}

} // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) : depth_(normalisedDepth(depthBits))
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    wrap_ = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture()
{
    release();
    std::erase_if(pool(), [this](const PoolEntry& e) { return e.texture == this; });
    if (gActive == this) {
        gActive = nullptr;
    }
}

RenderTexture* RenderTexture::getTemporary(int width, int height, int depthBits)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    int depth = normalisedDepth(depthBits);
    for (PoolEntry& e : pool()) {
        if (!e.inUse && e.texture->width() == width && e.texture->height() == height &&
            e.texture->depth() == depth) {
            e.inUse = true;
            return e.texture;
        }
    }
    auto* texture = new RenderTexture(width, height, depth);
    texture->name = "TempBuffer";
    pool().push_back(PoolEntry{texture, true});
    return texture;
}

void RenderTexture::releaseTemporary(RenderTexture* texture)
{
    for (PoolEntry& e : pool()) {
        if (e.texture == texture) {
            e.inUse = false;
            return;
        }
    }
    if (texture) {
        Log::warning("RenderTexture.releaseTemporary: not a temporary render texture", texture);
    }
}

RenderTexture* RenderTexture::active()
{
    return gActive;
}
void RenderTexture::setActive(RenderTexture* texture)
{
    gActive = texture;
}

bool RenderTexture::create()
{
    return framebuffer() != 0;
}

void RenderTexture::release()
{
    gpu::deleteFramebuffer(framebuffer_);
    gpu::deleteTexture(colour_);
    gpu::deleteRenderbuffer(depthBuffer_);
}

unsigned RenderTexture::framebuffer()
{
    if (framebuffer_ || !gpu::contextUsable()) {
        return framebuffer_;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    applySampler(colour_);
    samplerDirty_ = false;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (depth_ > 0) {
        GLenum format = depth_ == 16 ? GL_DEPTH_COMPONENT16
                                     : (depth_ == 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT32F);
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("RenderTexture: the framebuffer is incomplete", this);
    }
    glClearColor(0, 0, 0, 0);
    gpu::clearDepth(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return framebuffer_;
}

unsigned RenderTexture::bindable()
{
    if (!framebuffer()) {
        return 0;
    }
    if (samplerDirty_) {
        applySampler(colour_);
        samplerDirty_ = false;
    }
    return colour_;
}

} // namespace engine
