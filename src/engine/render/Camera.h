#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/RenderTexture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// What a camera does to its target before drawing.
enum class CameraClearFlags {
    Skybox,     ///< the render settings' sky (the background colour without one), and depth
    SolidColor, ///< the background colour and depth
    Depth,      ///< depth only: draws over what the cameras before it left
    Nothing,
};

/// Draws the layers in its culling mask, seen from its object looking along its forward (+z), into
/// its target texture or the screen. Cameras draw in ascending depth.
class Camera : public Component {
public:
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    uint32_t cullingMask = 0xFFFFFFFFu; ///< Bit n draws layer n.
    float fieldOfView = 60.0f;          ///< Vertical, degrees.
    float nearClipPlane = 0.3f;         ///< Metres.
    float farClipPlane = 1000.0f;       ///< Metres.
    bool orthographic = false;
    float orthographicSize = 5.0f;          ///< Half the view's height in metres, when orthographic.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};      ///< Viewport as fractions of the target, from the bottom left.
    Ref<RenderTexture> targetTexture;       ///< None: the screen.
    Ref<PostProcessProfile> postProcessing; ///< Effects on the screen image; none for a plain one.

    /// The first enabled camera tagged "MainCamera" on an active object, nullptr when none.
    static Camera* main();
    /// Enabled cameras on active objects, in the order they will draw.
    static std::vector<Camera*> allCameras();

    /// The target's size in pixels: the target texture's, else the screen's.
    Vector2Int targetSize() const;
    /// The viewport in target pixels.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    /// A ray from the camera through a screen point (pixels from the bottom left; z ignored).
    Ray screenPointToRay(const Vector3& screenPoint) const;
    /// A world point in pixels from the bottom left of the target; z is metres in front of the camera.
    Vector3 worldToScreenPoint(const Vector3& world) const;
    /// The reverse: x, y in pixels, z metres in front of the camera.
    Vector3 screenToWorldPoint(const Vector3& screenPoint) const;
    /// (0,0) bottom left to (1,1) top right of the viewport; z metres in front.
    Vector3 worldToViewportPoint(const Vector3& world) const;

    /// The six planes of the view, facing inwards: left, right, bottom, top, near, far.
    std::array<Plane, 6> frustumPlanes() const;

    /// Called after this camera has drawn, with its target active (RenderTexture::active()).
    using PostRenderHook = std::function<void(Camera&)>;
    int addPostRenderHook(PostRenderHook hook);
    void removePostRenderHook(int id);
    /// Runs the hooks; the renderer calls this.
    void runPostRenderHooks();

    static void reflect(Type<Camera>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<std::pair<int, PostRenderHook>> hooks_;
    int nextHook_ = 1;
};

} // namespace engine
