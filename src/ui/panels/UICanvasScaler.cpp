/*
 * Fits the UI root to the screen class passed to `onUIScreenChange`. A class listed in
 * `scaleInfos` is applied at once. For others, `fromCanvasScalerE` switches on an object with an
 * engine canvas scaler, waits a frame for its layout, then copies that scale and size to the root.
 */
#include "ui/panels/UICanvasScaler.h"

#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "ui/panels/UIManager.h"

REGISTER_TYPE(Quel::UI::UICanvasScaler);
REGISTER_TYPE(Quel::UI::UICanvasScaler::ScaleInfo);

namespace Quel::UI {

void UICanvasScaler::ScaleInfo::reflect(engine::Type<ScaleInfo>& type)
{
    type.field("resolution", &ScaleInfo::resolution)
        .field("w", &ScaleInfo::w)
        .field("h", &ScaleInfo::h)
        .field("scale", &ScaleInfo::scale);
}

void UICanvasScaler::reflect(engine::Type<UICanvasScaler>& type)
{
    type.field("scaleInfos", &UICanvasScaler::scaleInfos);
}

engine::CanvasScaler* UICanvasScaler::canvasScalerHandler()
{
    engine::Object* root = UIManager::singletonEnt();
    if (!root) {
        return nullptr;
    }
    for (engine::Object* child : root->children()) {
        if (auto* s = child->getComponentInChildren<engine::CanvasScaler>(true)) {
            return s;
        }
    }
    return nullptr;
}

void UICanvasScaler::awake()
{
    if (!canvasScalerHandler()) {
        engine::Log::error("canvasScalerHandler == null", this);
    }
}

engine::Routine UICanvasScaler::onUIScreenChange(UIScreenEvent::Resolution r)
{
    // The first entry for the class wins, so a later duplicate has no effect. The empty routine is
    // returned even when there is no root to size.
    for (const ScaleInfo& info : scaleInfos) {
        if (info.resolution != r) {
            continue;
        }
        if (engine::RectTransform* root = UIManager::singletonRT()) {
            root->transform().setLocalScale(info.scale);
            root->setSizeDelta(engine::Vector2(info.w, info.h));
        }
        return {};
    }
    return fromCanvasScalerE();
}

engine::Routine UICanvasScaler::fromCanvasScalerE()
{
    // Held as a `Ref` over the wait, so a scaler destroyed during that frame is noticed below.
    engine::Ref<engine::CanvasScaler> scaler(canvasScalerHandler());
    if (!scaler) {
        engine::Log::error("canvasScalerHandler == null", this);
        co_return;
    }
    // In play mode an earlier run has left this object inactive, and it must be active to be laid
    // out.
    scaler->object().setActive(true);
    // The engine's scaler lays its object out for this screen in the frame's layout phase.
    co_await engine::nextFrame();
    if (!scaler) {
        co_return;
    }
    engine::RectTransform* laidOut = engine::RectTransform::of(scaler->object());
    engine::RectTransform* root = UIManager::singletonRT();
    if (laidOut && root) {
        const engine::Vector3 s = laidOut->transform().localScale();
        // Scale x and y are taken over, while z stays 1: (0.5, 0.5, 0.5) becomes (0.5, 0.5, 1).
        root->transform().setLocalScale(engine::Vector3(s.x, s.y, 1.0f));
        const engine::Rect rect = laidOut->rect();
        root->setSizeDelta(engine::Vector2(rect.width, rect.height));
    }
    if (engine::Application::isPlaying()) {
        scaler->object().setActive(false);
    }
}

} // namespace Quel::UI
