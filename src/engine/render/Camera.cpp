#include "engine/render/Camera.h"

#include "engine/core/Guard.h"
#include "engine/core/MathMatrix.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

REGISTER_ENUM(engine::CameraClearFlags, {"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3});
REGISTER_TYPE(engine::Camera);

namespace engine {

void Camera::reflect(Type<Camera>& type)
{
    type.field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("targetTexture", &Camera::targetTexture)
        .field("postProcessing", &Camera::postProcessing)
        .property("pixelWidth", &Camera::pixelWidth)
        .property("pixelHeight", &Camera::pixelHeight)
        .property("aspect", &Camera::aspect);
}

void Camera::onEnable()
{
    World::current().service<Renderer>().add(this);
}
void Camera::onDisable()
{
    World::current().service<Renderer>().remove(this);
}

Camera* Camera::main()
{
    for (Camera* c : World::current().service<Renderer>().cameras()) {
        if (c->object().compareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras()
{
    return World::current().service<Renderer>().cameras();
}

Vector2Int Camera::targetSize() const
{
    if (RenderTexture* t = targetTexture.get()) {
        return Vector2Int(t->width(), t->height());
    }
    return Vector2Int(Screen::width(), Screen::height());
}

Rect Camera::pixelRect() const
{
    Vector2Int size = targetSize();
    float x0 = math::clamp01(rect.x) * static_cast<float>(size.x);
    float y0 = math::clamp01(rect.y) * static_cast<float>(size.y);
    float x1 = math::clamp01(rect.x + rect.width) * static_cast<float>(size.x);
    float y1 = math::clamp01(rect.y + rect.height) * static_cast<float>(size.y);
    return Rect{x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

float Camera::aspect() const
{
    Rect r = pixelRect();
    return r.width / r.height;
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    const Transform& t = transform();
    return math::inverse(math::trs(t.position(), t.rotation(), Vector3(1.0f)));
}

Matrix4x4 Camera::projectionMatrix() const
{
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize;
        float w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(math::clamp(fieldOfView, 1e-2f, 179.0f) * math::kDegToRad, aspect(), n, f);
}

Ray Camera::screenPointToRay(const Vector3& screenPoint) const
{
    Rect r = pixelRect();
    float nx = (screenPoint.x - r.x) / r.width * 2.0f - 1.0f;
    float ny = (screenPoint.y - r.y) / r.height * 2.0f - 1.0f;
    Matrix4x4 inv = math::inverse(projectionMatrix() * worldToCameraMatrix());
    Vector3 nearPoint = math::multiplyPoint(inv, Vector3(nx, ny, -1.0f));
    Vector3 farPoint = math::multiplyPoint(inv, Vector3(nx, ny, 1.0f));
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const
{
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const
{
    Vector3 v = worldToViewportPoint(world);
    Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::screenToWorldPoint(const Vector3& screenPoint) const
{
    Rect r = pixelRect();
    float nx = (screenPoint.x - r.x) / r.width * 2.0f - 1.0f;
    float ny = (screenPoint.y - r.y) / r.height * 2.0f - 1.0f;
    // The view-space point at depth z, through the inverse projection.
    Matrix4x4 proj = projectionMatrix();
    Vector4 clipZ = proj * Vector4(0.0f, 0.0f, screenPoint.z, 1.0f);
    float ndcZ = clipZ.z / clipZ.w;
    Vector3 view = math::multiplyPoint(math::inverse(proj), Vector3(nx, ny, ndcZ));
    return transform().transformPoint(view);
}

std::array<Plane, 6> Camera::frustumPlanes() const
{
    Matrix4x4 m = projectionMatrix() * worldToCameraMatrix();
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 r0 = row(0);
    Vector4 r1 = row(1);
    Vector4 r2 = row(2);
    Vector4 r3 = row(3);
    auto plane = [](const Vector4& p) {
        Vector3 n(p.x, p.y, p.z);
        float len = math::length(n);
        return Plane(n, p.w / (len > 0.0f ? len : 1.0f));
    };
    return {plane(r3 + r0), plane(r3 - r0), plane(r3 + r1), plane(r3 - r1), plane(r3 + r2), plane(r3 - r2)};
}

int Camera::addPostRenderHook(PostRenderHook hook)
{
    int id = nextHook_++;
    hooks_.emplace_back(id, std::move(hook));
    return id;
}

void Camera::removePostRenderHook(int id)
{
    std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

void Camera::runPostRenderHooks()
{
    // A hook may remove itself: call a snapshot.
    auto hooks = hooks_;
    for (auto& entry : hooks) {
        guarded(this, [&] { entry.second(*this); });
    }
}

} // namespace engine
