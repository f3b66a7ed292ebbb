/*
 * Works out where a canvas stands among the canvases above it and how its units map to the screen.
 * Parents are walked afresh on each query, passing over disabled canvases, and the camera and
 * scale come from the root found that way. Without a camera, world x and y count as pixels, which
 * fitScreen arranges for a root overlay. Changes to mode, sorting, parent or enabled state are
 * reported to UISystem.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine {

REGISTER_TYPE(engine::Canvas);
REGISTER_ENUM(engine::Canvas::RenderMode, {"ScreenSpaceOverlay", 0}, {"WorldSpace", 1});

namespace {
// Overlay canvases sit this far in front of everything in their pixel world.
constexpr float kFarAway = 1.0e4f;
} // namespace

void Canvas::reflect(Type<Canvas>& type)
{
    type.property("renderMode", &Canvas::renderMode, &Canvas::setRenderMode)
        .property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder)
        .property("overrideSorting", &Canvas::overrideSorting, &Canvas::setOverrideSorting)
        .field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .field("worldCamera", &Canvas::worldCamera)
        .property("scaleFactor", &Canvas::scaleFactor, &Canvas::setScaleFactor)
        .property("isRootCanvas", &Canvas::isRootCanvas);
}

void Canvas::setRenderMode(RenderMode mode)
{
    if (mode != renderMode_) {
        renderMode_ = mode;
        UISystem::structureChanged();
    }
}

void Canvas::setSortingOrder(int order)
{
    if (order != sortingOrder_) {
        sortingOrder_ = order;
        UISystem::structureChanged();
    }
}

void Canvas::setOverrideSorting(bool on)
{
    if (on != overrideSorting_) {
        overrideSorting_ = on;
        UISystem::structureChanged();
    }
}

void Canvas::setScaleFactor(float factor)
{
    // The lower bound keeps fitScreen from dividing by zero or a negative factor. A canvas that is
    // not active only stores the value, and onEnable fits it later.
    factor = std::max(factor, 1e-4f);
    if (factor != scaleFactor_) {
        scaleFactor_ = factor;
        if (isActiveAndEnabled()) {
            fitScreen();
        }
    }
}

bool Canvas::isRootCanvas() const
{
    for (Object* o = object().parent(); o; o = o->parent()) {
        if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) {
            return false;
        }
    }
    return true;
}

// Keeps climbing after a match, so the topmost enabled canvas wins.
Canvas* Canvas::rootCanvas() const
{
    const Canvas* root = this;
    for (Object* o = object().parent(); o; o = o->parent()) {
        if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) {
            root = c;
        }
    }
    return const_cast<Canvas*>(root);
}

// Climbs from one enabled canvas to the next until one overrides sorting or none is above. For an
// inner canvas in a panel that overrides with order 2, under a root of order 5, it stops at the
// panel and the effective order is 2; without the panel's override it is 5.
Canvas* Canvas::sortingCanvas() const
{
    const Canvas* at = this;
    while (!at->overrideSorting_) {
        const Canvas* parent = nullptr;
        for (Object* o = at->object().parent(); o && !parent; o = o->parent()) {
            if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) {
                parent = c;
            }
        }
        if (!parent) {
            break;
        }
        at = parent;
    }
    return const_cast<Canvas*>(at);
}

int Canvas::effectiveSortingOrder() const
{
    return sortingCanvas()->sortingOrder_;
}

// Adds the component when it is missing, so even this const call can change the object.
RectTransform& Canvas::rectTransform() const
{
    RectTransform* rt = RectTransform::of(object());
    if (!rt) {
        rt = object().addComponent<RectTransform>();
    }
    return *rt;
}

Camera* Canvas::eventCamera() const
{
    Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    if (Camera* c = root->worldCamera.get()) {
        return c;
    }
    return Camera::main();
}

CanvasView Canvas::view() const
{
    return CanvasView{eventCamera()};
}

float Canvas::pixelsPerUnit() const
{
    Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) {
        return root->scaleFactor_;
    }
    float scale = std::abs(root->transform().lossyScale().x);
    const Camera* c = eventCamera();
    if (!c) {
        return scale;
    }
    // Screen pixels per world unit where the canvas is.
    float height = static_cast<float>(std::max(1, c->pixelHeight()));
    // The height in world units that the camera shows at the canvas. With orthographicSize 5 it is
    // 10; at 1000 pixels high and a canvas scale of 0.01, the result is 0.01 * 1000 / 10 = 1 pixel
    // per unit.
    float view = 0.0f;
    if (c->orthographic) {
        view = 2.0f * c->orthographicSize;
    } else {
        // Depth along the viewing direction, not straight distance. The clamp to the near plane
        // below keeps a canvas behind the camera from giving a negative height.
        float d =
            math::dot(root->transform().position() - c->transform().position(), c->transform().forward());
        view = 2.0f * std::max(d, c->nearClipPlane) * std::tan(c->fieldOfView * 0.5f * math::kDegToRad);
    }
    return view > 0.0f ? scale * height / view : scale;
}

Rect Canvas::pixelRect() const
{
    if (isRootCanvas() && renderMode_ == RenderMode::ScreenSpaceOverlay) {
        return Rect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    auto corners = rectTransform().worldCorners();
    // Starts inside out so that the first corner sets both ends. The result is the upright box
    // around the projected corners, larger than the canvas itself when it is tilted.
    Vector2 min(math::kInfinity), max(-math::kInfinity);
    for (const Vector3& c : corners) {
        Vector3 s = worldToScreen(c);
        min = glm::min(min, Vector2(s));
        max = glm::max(max, Vector2(s));
    }
    return Rect::fromMinMax(min, max);
}

Vector3 CanvasView::worldToScreen(const Vector3& world) const
{
    return camera ? camera->worldToScreenPoint(world) : world;
}

Ray CanvasView::screenRay(const Vector2& screen) const
{
    return camera ? camera->screenPointToRay(Vector3(screen, 0.0f))
                  : Ray(Vector3(screen, -kFarAway), math::kForward);
}

bool CanvasView::sees(int layer) const
{
    // The mask with 31 keeps the shift within 32 bits. Layer 3 tests bit value 8.
    return !camera || (camera->cullingMask & (1u << static_cast<unsigned>(layer & 31))) != 0;
}

// On a 1920 x 1080 screen with factor 2 the size becomes 960 x 540 units, the scale 2 and the
// centre (960, 540). Both anchors sit at one point, so the size delta is the whole size.
void Canvas::fitScreen()
{
    if (renderMode_ != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) {
        return;
    }
    RectTransform& rt = rectTransform();
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    rt.setAnchorMin(Vector2(0.0f));
    rt.setAnchorMax(Vector2(0.0f));
    rt.setPivot(Vector2(0.5f));
    rt.setSizeDelta(screen / scaleFactor_);
    transform().setLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    transform().setLocalScale(Vector3(scaleFactor_));
    // Below a parent the world position is set directly, so the parent's own place does not shift
    // the canvas off the screen centre.
    if (object().parent()) {
        transform().setPosition(Vector3(screen * 0.5f, 0.0f));
    } else {
        rt.setAnchoredPosition3D(Vector3(screen * 0.5f, 0.0f));
    }
}

void Canvas::forceUpdateCanvases()
{
    UISystem::of().updateLayout();
}

void Canvas::awake()
{
    rectTransform();
}

void Canvas::onEnable()
{
    UISystem::enlist(UISystem::of().canvases, this);
    UISystem::structureChanged();
    fitScreen();
}

void Canvas::onDisable()
{
    // Unlike of(), find() can give null, and then there is no list to leave.
    if (UISystem* ui = UISystem::find()) {
        UISystem::unlist(ui->canvases, this);
    }
    UISystem::structureChanged();
}

void Canvas::onTransformParentChanged()
{
    UISystem::structureChanged();
    // A move can turn a nested canvas into a root that must now cover the screen; fitScreen does
    // nothing if it is still nested.
    if (isActiveAndEnabled()) {
        fitScreen();
    }
}

} // namespace engine
