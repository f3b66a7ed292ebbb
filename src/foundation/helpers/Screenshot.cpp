/*
 * Takes one picture of a camera by adding a component to the camera's object, whose post-render
 * hook fires when the camera has drawn. That hook copies the viewport, or in render-texture mode
 * only marks the capture as done, since the pixels are already in the target. texture() then hands
 * out the capture, and the clampSize family works out a fitted size and has readPixels make a
 * scaled copy. The Screenshot and its component point at each other, so whichever finishes first
 * has to cut the link.
 */
#include "foundation/helpers/Screenshot.h"

#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/TextureEx.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

REGISTER_TYPE(Quel::Screenshot::ScreenshotInCamera);

namespace Quel {

namespace Log = engine::Log;
using engine::Rect;
using engine::Vector2;

void Screenshot::ScreenshotInCamera::reflect(engine::Type<ScreenshotInCamera>& type) {}

void Screenshot::ScreenshotInCamera::onEnable()
{
    if (auto* cam = getComponent<engine::Camera>()) {
        // The lambda holds a bare `this`, so the hook must be removed before the component goes;
        // onDisable does that with the id kept here.
        hook_ = cam->addPostRenderHook([this](engine::Camera& c) { capture(c); });
    }
}

void Screenshot::ScreenshotInCamera::onDisable()
{
    if (auto* cam = getComponent<engine::Camera>(); cam && hook_) {
        cam->removePostRenderHook(hook_);
    }
    // Zero stands for no hook, so a second disable removes nothing.
    hook_ = 0;
}

void Screenshot::ScreenshotInCamera::capture(engine::Camera& camera)
{
    // The pointer is null until attach() has set it, and again after destroy(), so a draw at
    // either time captures nothing.
    if (!screenshot || screenshot->done) {
        return;
    }
    // With a render texture the camera has drawn straight into it, and texture() reads it when
    // first asked.
    if (!screenshot->renderTexture) {
        // The viewport as the frame just drawn has it, in the target's pixels.
        Rect viewport = camera.pixelRect();
        auto* captured = TextureEx::newTempTexture2D(camera.pixelWidth(), camera.pixelHeight());
        captured->name = "Screenshot";
        captured->setWrapMode(engine::TextureWrapMode::Clamp);
        captured->readPixels(viewport, 0, 0);
        captured->apply();
        screenshot->_texture = captured;
    }
    // `done` has to be set before the pointer is dropped, as it is reached through that pointer.
    screenshot->done = true;
    screenshot = nullptr;
    EntityEx::destroy(this);
}

Screenshot::Screenshot(engine::Camera* c) : camera(c ? c : engine::Camera::main())
{
    attach();
}

Screenshot::Screenshot(int w, int h, engine::Camera* c) : camera(c ? c : engine::Camera::main())
{
    if (!camera) {
        Log::error("camera == null");
        return;
    }
    engine::RenderTexture* target = engine::RenderTexture::getTemporary(w, h, 32);
    target->name = "Screenshot";
    renderTexture = target;
    // The camera keeps drawing into this target, not only for the captured frame, until destroy()
    // takes it away.
    camera->targetTexture = target;
    attach();
}

void Screenshot::attach()
{
    if (!camera) {
        Log::error("camera == null");
        return;
    }
    hook_ = camera->object().addComponent<ScreenshotInCamera>();
    hook_->screenshot = this;
}

// The result is kept in _texture, so the render texture is read at most once while that copy
// exists. Before `done` the target may hold no finished frame, hence the test.
engine::Texture2D* Screenshot::texture()
{
    if (!_texture && renderTexture && done) {
        _texture = TextureEx::getTexture2D(renderTexture.get());
    }
    return _texture.get();
}

// Compares the two aspects by cross-multiplying, then keeps the side that limits. For a clamp of
// 256 x 256 and a 1920 x 1080 texture, wide is 276480 and tall is 491520, so the width stays 256
// and the height becomes 256 * 1080 / 1920 = 144. A smaller texture is enlarged: 100 x 50 gives
// 256 x 128.
Vector2 Screenshot::calculateSize(const Vector2& clampSize, const Vector2& textureSize)
{
    const float wide = clampSize.x * textureSize.y;
    const float tall = clampSize.y * textureSize.x;
    if (wide > tall) {
        return Vector2(clampSize.y * textureSize.x / textureSize.y, clampSize.y);
    }
    if (wide < tall) {
        return Vector2(clampSize.x, clampSize.x * textureSize.y / textureSize.x);
    }
    return clampSize;
}

Vector2 Screenshot::calculateSize(float clampSize, const Vector2& textureSize)
{
    return calculateSize(Vector2(clampSize), textureSize);
}

// For 256 x 144 the side is 144 and the square starts at x = (256 - 144) / 2 = 56, y = 0.
Rect Screenshot::getCenterRect(float width, float height)
{
    const float m = std::min(width, height);
    return Rect{(width - m) / 2.0f, (height - m) / 2.0f, m, m};
}

Screenshot& Screenshot::clampSize(const Vector2& size)
{
    engine::Texture2D* t = texture();
    if (!t) {
        Log::error("texture == null");
        return *this;
    }
    Vector2 s = calculateSize(size, Vector2(static_cast<float>(t->width()), static_cast<float>(t->height())));
    readPixels(s, Rect{0.0f, 0.0f, s.x, s.y});
    return *this;
}

Screenshot& Screenshot::clampSize(float size)
{
    return clampSize(Vector2(size));
}

Screenshot& Screenshot::clampSizeCenter(const Vector2& size)
{
    engine::Texture2D* t = texture();
    if (!t) {
        Log::error("texture == null");
        return *this;
    }
    Vector2 s = calculateSize(size, Vector2(static_cast<float>(t->width()), static_cast<float>(t->height())));
    // The square is worked out in the pixels of the scaled picture, not of the original capture.
    readPixels(s, getCenterRect(s.x, s.y));
    return *this;
}

Screenshot& Screenshot::clampSizeCenter(float size)
{
    return clampSizeCenter(Vector2(size));
}

void Screenshot::readPixels(const Vector2& size, const Rect& rect)
{
    engine::Texture2D* t = texture();
    if (!t) {
        Log::error("texture == null");
        return;
    }
    // The cast drops the fraction, and a very thin picture could end at 0: 4000 x 10 fitted into
    // 256 gives a height of 0.64, which is raised to 1 here.
    const int w = std::max(1, static_cast<int>(size.x));
    const int h = std::max(1, static_cast<int>(size.y));
    engine::RenderTexture* scaled = engine::RenderTexture::getTemporary(w, h);
    engine::Graphics::blit(t, scaled);
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::setActive(scaled);
    // The earlier scaled copy is destroyed here, so a pointer a caller took from scaleTexture does
    // not outlast the next scaling.
    if (scaleTexture) {
        engine::destroyImmediate(scaleTexture.get());
    }
    auto* copy = TextureEx::newTempTexture2D(w, h);
    copy->name = "Screenshot scaled";
    copy->setWrapMode(engine::TextureWrapMode::Clamp);
    copy->readPixels(rect, 0, 0);
    copy->apply();
    scaleTexture = copy;
    engine::RenderTexture::releaseTemporary(scaled);
    engine::RenderTexture::setActive(previous);
}

void Screenshot::destroy()
{
    if (hook_) {
        // Cuts the back pointer first, so a draw that still reaches the component does not touch
        // this object.
        hook_->screenshot = nullptr;
        EntityEx::destroy(hook_.get());
        hook_ = nullptr;
    }
    if (scaleTexture) {
        engine::destroyImmediate(scaleTexture.get());
    }
    if (_texture) {
        engine::destroyImmediate(_texture.get());
    }
    if (engine::RenderTexture* target = renderTexture.get()) {
        // Clears the camera's target only while it is still ours, since other code may have set
        // another one. It comes before the release so that the camera does not go on drawing into
        // a texture the pool may lend out again.
        if (camera && camera->targetTexture.get() == target) {
            camera->targetTexture = nullptr;
        }
        engine::RenderTexture::releaseTemporary(target);
    }
    renderTexture = nullptr;
}

} // namespace Quel
