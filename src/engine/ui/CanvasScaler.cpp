/*
 * Turns the screen size into a scale factor and applies it in one of two ways. While enabled, the
 * component sits in UISystem's list of scalers; handle reads the screen, asks scaleFactorFor for
 * the factor, then either gives it to a root overlay canvas or resizes and scales its own object.
 * Both ways give the same number of layout units across the screen.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_TYPE(engine::CanvasScaler);
REGISTER_ENUM(engine::CanvasScaler::ScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1});
REGISTER_ENUM(engine::CanvasScaler::ScreenMatchMode, {"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2});

void CanvasScaler::reflect(Type<CanvasScaler>& type)
{
    type.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .method("handle", &CanvasScaler::handle);
}

float CanvasScaler::scaleFactorFor(Vector2 screen) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        // The floor also covers a zero or negative setting, because handle divides by the result.
        return std::max(scaleFactor, 1e-4f);
    }
    // A reference side below one pixel is raised to 1, which keeps the ratios below finite.
    Vector2 reference = glm::max(referenceResolution, Vector2(1.0f));
    float factor = 1.0f;
    switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        float w = std::log2(screen.x / reference.x);
        float h = std::log2(screen.y / reference.y);
        // Blending logarithms makes doubling and halving cancel out. A 2560x360 screen against
        // 1280x720 has w = 1 and h = -1, so a match of 0.5 gives 2^0 = 1, where a plain average of
        // 2 and 0.5 would give 1.25.
        factor = std::exp2(math::lerp(w, h, matchWidthOrHeight));
        break;
    }
    case ScreenMatchMode::Expand:
        // The smaller ratio lets the whole reference area fit: 1920x720 against 1280x720 gives
        // min(1.5, 1) = 1. Shrink takes 1.5 there.
        factor = std::min(screen.x / reference.x, screen.y / reference.y);
        break;
    case ScreenMatchMode::Shrink:
        factor = std::max(screen.x / reference.x, screen.y / reference.y);
        break;
    }
    return std::max(factor, 1e-4f);
}

void CanvasScaler::handle()
{
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    float factor = scaleFactorFor(screen);
    Canvas* canvas = object().getComponent<Canvas>();
    if (canvas && canvas->enabled() && canvas->isRootCanvas() &&
        canvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay) {
        canvas->setScaleFactor(factor);
        return;
    }
    RectTransform* rt = RectTransform::of(object());
    if (!rt) {
        rt = object().addComponent<RectTransform>();
    }
    // Size and scale undo each other: 1920 pixels at factor 1.5 make 1280 units, drawn 1.5 times
    // as large.
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, screen.x / factor);
    rt->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, screen.y / factor);
    float unitsPerPixel = 1.0f;
    if (Canvas* c = rt->canvas()) {
        // A canvas's pixels per unit include its own scale; what is left is the camera's.
        float scale = std::abs(c->rootCanvas()->transform().lossyScale().x);
        float ppu = c->pixelsPerUnit();
        // Without a camera, or with a zero scale or pixels per unit, unitsPerPixel stays 1 and
        // nothing is divided by zero.
        if (c->eventCamera() && ppu > 0.0f && scale > 0.0f) {
            unitsPerPixel = scale / ppu;
        }
    }
    Vector3 scale(factor * unitsPerPixel);
    // Skips the write when nothing changed, as this can run every frame.
    if (transform().localScale() != scale) {
        transform().setLocalScale(scale);
    }
}

void CanvasScaler::onEnable()
{
    UISystem::enlist(UISystem::of().scalers, this);
    handle();
}

void CanvasScaler::onDisable()
{
    if (UISystem* ui = UISystem::find()) {
        UISystem::unlist(ui->scalers, this);
    }
}

} // namespace engine
