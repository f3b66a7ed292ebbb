/*
 * Supplies two interchangeable ways to fade a panel, one driving the alpha of its canvas group
 * along an easing curve, the other playing an animator state and waiting a set time. Each In or
 * Out passes its settings to a shared routine by value, so a later change affects only fades
 * created afterwards.
 */
#include "ui/panels/UIPanelFader.h"

#include "engine/anim/Animator.h"
#include "engine/core/Type.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/easing/TimeEquation.h"
#include "ui/panels/UIPanel.h"

REGISTER_TYPE(Quel::UI::UIPanelFader);
REGISTER_TYPE(Quel::UI::UIAnimatorPanelFader);

namespace Quel::UI {

namespace {

engine::CanvasGroup* groupOf(UIPanel& panel)
{
    // A panel without a canvas group gets one on its first fade, and later fades reuse it.
    auto* g = panel.getComponent<engine::CanvasGroup>();
    return g ? g : panel.object().addComponent<engine::CanvasGroup>();
}

engine::Routine fadeAlpha(engine::Ref<UIPanel> panel, Equations::Enum curve, float time, bool inverse)
{
    if (!panel) {
        co_return;
    }
    engine::Ref<engine::CanvasGroup> group(groupOf(*panel));
    for (float v : TimeEquation(curve).playRealtime(time, inverse)) {
        // The panel may be destroyed between frames, so the group is checked again before every
        // write.
        if (!group) {
            co_return;
        }
        group->setAlpha(v);
        co_await engine::nextFrame();
    }
}

// The wait depends on the time alone: with 0.5 the routine ends after 0.5 real seconds, whether
// the clip is longer or shorter, or there is no animator.
engine::Routine playState(engine::Ref<UIPanel> panel, const char* state, float time)
{
    if (!panel) {
        co_return;
    }
    if (auto* animator = panel->getComponent<engine::Animator>()) {
        animator->play(state);
    }
    co_await engine::realSeconds(time);
}

} // namespace

void UIPanelFader::reflect(engine::Type<UIPanelFader>& type)
{
    type.field("fadeOutTime", &UIPanelFader::fadeOutTime)
        .field("fadeInTime", &UIPanelFader::fadeInTime)
        .field("fadeOutEquation", &UIPanelFader::fadeOutEquation)
        .field("fadeInEquation", &UIPanelFader::fadeInEquation);
}

engine::Routine UIPanelFader::In(Ref<UIPanel> panel) { return fadeAlpha(panel, fadeInEquation, fadeInTime, false); }

// The last argument plays the curve inverted, which turns the same routine into a fade-out.
engine::Routine UIPanelFader::Out(Ref<UIPanel> panel) { return fadeAlpha(panel, fadeOutEquation, fadeOutTime, true); }

void UIAnimatorPanelFader::reflect(engine::Type<UIAnimatorPanelFader>& type)
{
    type.field("fadeOutTime", &UIAnimatorPanelFader::fadeOutTime).field("fadeInTime", &UIAnimatorPanelFader::fadeInTime);
}

engine::Routine UIAnimatorPanelFader::In(Ref<UIPanel> panel) { return playState(panel, "fadein", fadeInTime); }

engine::Routine UIAnimatorPanelFader::Out(Ref<UIPanel> panel) { return playState(panel, "fadeout", fadeOutTime); }

} // namespace Quel::UI
