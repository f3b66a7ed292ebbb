/*
 * Turns pointer events and interactability into one of four visual states and fades the target
 * graphic's tint to match. The pointer handlers record two flags and call `refreshState`, which
 * works the state out afresh and starts a fade when it differs from the state last shown. Enabling
 * enlists the control with the UI system and applies its tint at once; disabling unlists it,
 * forgets the pointer and puts the tint back to white.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {

REGISTER_TYPE(engine::Selectable::ColorBlock);
REGISTER_TYPE(engine::Selectable);
REGISTER_ENUM(engine::Selectable::Transition, {"None", 0}, {"ColorTint", 1});

void Selectable::ColorBlock::reflect(Type<ColorBlock>& type)
{
    type.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier)
        .field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::reflect(Type<Selectable>& type)
{
    type.property("interactable", &Selectable::interactable, &Selectable::setInteractable)
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors)
        .field("targetGraphic", &Selectable::targetGraphic)
        .method("select", &Selectable::select);
}

void Selectable::setInteractable(bool on)
{
    interactable_ = on;
    // Clears the selection only when this object holds it, so turning one control off does not
    // deselect another.
    if (!on && EventSystem::current() && EventSystem::current()->currentSelectedGameObject() == &object()) {
        EventSystem::current()->setSelectedGameObject(nullptr);
    }
}

bool Selectable::isInteractable() const
{
    return interactable_ && CanvasGroup::effectOn(object()).interactable;
}

Selectable::State Selectable::currentState() const
{
    // The order of the tests is the priority: disabled beats a held press, and a press beats
    // hovering. Pressing and sliding off gives Normal, because `pointerInside_` is false; sliding
    // back on with the button still down gives Pressed again.
    if (!isInteractable()) {
        return State::Disabled;
    }
    if (pointerDown_ && pointerInside_) {
        return State::Pressed;
    }
    if (pointerInside_) {
        return State::Highlighted;
    }
    return State::Normal;
}

void Selectable::refreshState(bool instant)
{
    State state = currentState();
    // `shown_` starts as Normal, so without `shownOnce_` the first refresh of an idle control
    // would return here and `normalColor` would not be applied.
    if (state == shown_ && shownOnce_) {
        return;
    }
    shown_ = state;
    shownOnce_ = true;
    Graphic* g = targetGraphic.get();
    if (transition != Transition::ColorTint || !g) {
        return;
    }
    Color tint = state == State::Disabled      ? colors.disabledColor
                 : state == State::Pressed     ? colors.pressedColor
                 : state == State::Highlighted ? colors.highlightedColor
                                               : colors.normalColor;
    g->crossFadeTint(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::select()
{
    if (EventSystem* es = EventSystem::current()) {
        es->setSelectedGameObject(&object());
    }
}

void Selectable::onPointerDown(PointerEventData& pointer)
{
    if (pointer.button != 0 || !isInteractable()) {
        return;
    }
    pointerDown_ = true;
    select();
    refreshState(false);
}

void Selectable::onPointerUp(PointerEventData& pointer)
{
    // Interactability is not tested here, unlike in `onPointerDown`: a control turned off while
    // held must still drop the press, or it could show Pressed once it is turned on again.
    if (pointer.button != 0) {
        return;
    }
    pointerDown_ = false;
    refreshState(false);
}

void Selectable::onPointerEnter(PointerEventData&)
{
    pointerInside_ = true;
    refreshState(false);
}

void Selectable::onPointerExit(PointerEventData&)
{
    pointerInside_ = false;
    refreshState(false);
}

void Selectable::awake()
{
    // A graphic that is already set is kept.
    if (!targetGraphic) {
        targetGraphic = object().getComponent<Graphic>();
    }
}

void Selectable::onEnable()
{
    UISystem::enlist(UISystem::of().selectables, this);
    // `onDisable` left the tint white, so the next refresh has to apply the tint even if the state
    // equals the last one shown.
    shownOnce_ = false;
    refreshState(true);
}

void Selectable::onDisable()
{
    if (UISystem* ui = UISystem::find()) {
        UISystem::unlist(ui->selectables, this);
    }
    // Without this, a control disabled while hovered or held would come back Highlighted or
    // Pressed when enabled again.
    pointerInside_ = false;
    pointerDown_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) {
        g->crossFadeTint(Color::white, 0.0f);
    }
}

} // namespace engine
