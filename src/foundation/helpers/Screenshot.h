#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
} // namespace engine

namespace Quel {

/// Captures one frame of a camera into a texture, and scales it. In screen mode the camera draws
/// as usual and the capture copies its viewport after it has drawn; in render-texture mode the
/// camera draws into a temporary render texture of the asked size instead. The capture happens
/// when the camera next draws: wait until `done`.
///
///     Quel::Screenshot shot;          // the main camera
///     ...frames until shot.done...
///     shot.clampSize(256.0f);         // shot.scaleTexture: at most 256 x 256, same aspect
class Screenshot {
public:
    /// The post-render hook on the camera's object; removes itself once it has captured.
    class ScreenshotInCamera : public engine::Component {
    public:
        Screenshot* screenshot = nullptr;

        static void reflect(engine::Type<ScreenshotInCamera>& type);

    protected:
        void onEnable() override;
        void onDisable() override;

    private:
        void capture(engine::Camera& camera);
        int hook_ = 0;
    };

    /// Screen mode; `c` none: the main camera (logged when there is none; nothing is captured).
    explicit Screenshot(engine::Camera* c = nullptr);
    /// Render-texture mode: the camera draws into a w x h render texture named "Screenshot".
    Screenshot(int w, int h, engine::Camera* c = nullptr);
    ~Screenshot() { destroy(); }
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::RenderTexture> renderTexture; ///< Render-texture mode only.
    bool done = false;                                ///< The capture has happened.
    /// The last scaled copy, owned by the screenshot.
    engine::Ref<engine::Texture2D> scaleTexture;

    /// The captured texture (in render-texture mode read from it on first use), owned by the
    /// screenshot; none before the capture.
    engine::Texture2D* texture();

    /// The largest size of the texture's aspect inside clampSize.
    static engine::Vector2 calculateSize(const engine::Vector2& clampSize,
                                         const engine::Vector2& textureSize);
    static engine::Vector2 calculateSize(float clampSize, const engine::Vector2& textureSize);
    /// The largest centred square of a width x height picture.
    static engine::Rect getCenterRect(float width, float height);

    /// `scaleTexture` = the capture scaled to fit `size`.
    Screenshot& clampSize(const engine::Vector2& size);
    Screenshot& clampSize(float size);
    /// The same at the fitted size, holding the centred square of the scaled capture in its lower
    /// left corner.
    Screenshot& clampSizeCenter(const engine::Vector2& size);
    Screenshot& clampSizeCenter(float size);
    /// The capture scaled to `size`, then `rect` of that read into a new `scaleTexture` of `size`.
    void readPixels(const engine::Vector2& size, const engine::Rect& rect);

    /// Frees the textures and, in render-texture mode, gives the render texture back and clears the
    /// camera's target. Later calls do nothing.
    void destroy();
    void Dispose() { destroy(); }

private:
    void attach();

    engine::Ref<engine::Texture2D> _texture;
    engine::Ref<ScreenshotInCamera> hook_;
};

} // namespace Quel
