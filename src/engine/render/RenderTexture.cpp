/*
 * Keeps an off-screen draw target whose GL objects are built lazily and can be dropped and rebuilt
 * while the RenderTexture lives on. Both bindable and create go through framebuffer, the one place
 * that builds the target. A file-wide pool lends out temporary textures, and a single global
 * pointer names the active target; the destructor clears a texture out of both.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Buffers.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// The pool only points at its textures. An entry stays after its release, marked free, until the
// texture is destroyed.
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

// Rounds up to a supported size, so 20 becomes 24 and 40 becomes 32; zero or less means no depth
// buffer.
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
    // Sizes and depth are normalised before the search, since pooled textures hold normalised
    // values: a request for 20 bits must find a 24-bit texture.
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
    if (!gpu::makeTarget(framebuffer_, colour_, depthBuffer_, width_, height_, depth_)) {
        Log::error("RenderTexture: the framebuffer is incomplete", this);
    }
    applySampler(colour_);
    samplerDirty_ = false;
    return framebuffer_;
}

unsigned RenderTexture::bindable()
{
    // Must come before the sampler check: building the target already applies the sampler and
    // clears the flag, so the step below only serves settings changed later.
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
