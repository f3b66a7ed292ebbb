/*
 * Caches the mesh a canvas draws for one graphic and fades the tint laid over it. Changes only
 * raise flags: setters mark the vertices dirty and call UISystem::meshChanged, and mesh() refills
 * the cache when it is next asked. Enabling, disabling and reparenting report structureChanged
 * instead. A fade enters itself in UISystem's fadingGraphics and moves on with each stepTint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISystem.h"

namespace engine {

REGISTER_TYPE(engine::Graphic);

void Graphic::reflect(Type<Graphic>& type)
{
    type.property("color", &Graphic::color, &Graphic::setColor)
        .field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::setColor(const Color& color)
{
    if (color != color_) {
        color_ = color;
        setVerticesDirty();
    }
}

void Graphic::crossFadeTint(const Color& target, float duration)
{
    if (duration <= 0.0f) {
        tint_ = tintFrom_ = tintTo_ = target;
        tintDuration_ = 0.0f;
        UISystem::meshChanged();
        return;
    }
    // Asking again for the same target must not restart the clock, or repeated calls would keep
    // the fade from ever finishing.
    if (target == tintTo_ && tintDuration_ > 0.0f) {
        return; // already on its way there
    }
    // A fade redirected midway starts from the tint reached so far, so the colour does not jump.
    tintFrom_ = tint_;
    tintTo_ = target;
    tintTime_ = 0.0f;
    tintDuration_ = duration;
    auto& fading = UISystem::of().fadingGraphics;
    // A redirected fade is still in the list; the check keeps it from being entered twice.
    if (std::none_of(fading.begin(), fading.end(),
                     [this](const Ref<Graphic>& g) { return g.get() == this; })) {
        fading.emplace_back(this);
    }
}

bool Graphic::stepTint(float dt)
{
    if (tintDuration_ <= 0.0f) {
        return false;
    }
    tintTime_ += dt;
    // With a duration of 0.2 and 0.05 seconds elapsed, t is 0.25. Clamping makes a long last step
    // land exactly on the target.
    float t = math::clamp01(tintTime_ / tintDuration_);
    tint_ = math::lerp(tintFrom_, tintTo_, t);
    UISystem::meshChanged();
    if (t >= 1.0f) {
        tintDuration_ = 0.0f;
        return false;
    }
    return true;
}

RectTransform& Graphic::rectTransform() const
{
    RectTransform* rt = RectTransform::of(object());
    if (!rt) {
        rt = object().addComponent<RectTransform>();
    }
    return *rt;
}

Canvas* Graphic::canvas() const
{
    return rectTransform().canvas();
}

const UIMesh& Graphic::mesh(float pixelsPerUnit)
{
    // populateMesh appends, hence the clear. The base meshValid accepts any scale, so only
    // overrides rebuild for a new pixelsPerUnit.
    if (verticesDirty_ || !meshValid(pixelsPerUnit)) {
        mesh_.clear();
        populateMesh(mesh_, pixelsPerUnit);
        meshPixelsPerUnit_ = pixelsPerUnit;
        verticesDirty_ = false;
    }
    return mesh_;
}

bool Graphic::meshValid(float) const
{
    return true;
}

void Graphic::populateMesh(UIMesh& mesh, float)
{
    Rect r = rectTransform().rect();
    Vector2 white = UIAtlas::shared().whiteUV();
    mesh.addQuad(r.min(), r.max(), white, white, color_);
}

void Graphic::setVerticesDirty()
{
    verticesDirty_ = true;
    UISystem::meshChanged();
}

void Graphic::setLayoutDirty()
{
    if (isActiveAndEnabled()) {
        LayoutRebuilder::markLayoutForRebuild(rectTransform());
    }
}

void Graphic::onRectTransformDimensionsChange()
{
    setVerticesDirty();
    setLayoutDirty();
}

void Graphic::awake()
{
    rectTransform();
}

void Graphic::onEnable()
{
    verticesDirty_ = true;
    UISystem::structureChanged();
    setLayoutDirty();
}

void Graphic::onDisable()
{
    UISystem::structureChanged();
    // setLayoutDirty skips a graphic that is not active and enabled, so the rebuild is marked
    // directly, without adding a RectTransform to an object that has none.
    if (RectTransform* rt = RectTransform::of(object())) {
        LayoutRebuilder::markLayoutForRebuild(*rt);
    }
}

void Graphic::onTransformParentChanged()
{
    UISystem::structureChanged();
}

} // namespace engine
