/*
 * Guides the user through a chain of bubbles, each of which can point at a control and make it
 * bounce, and stores how many showings each has left in the preferences. The overlay keeps the
 * current bubble, fades as a whole, and runs its routines on the UI root so that they survive its
 * own deactivation. A bubble's buttons call `next`, which fades out, hides the bubble and either
 * shows the following one or closes the overlay.
 */
#include "ui/panels/TipsBubbles.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/panels/UIManager.h"
#include "ui/widgets/DragPositionButton.h"

#include <algorithm>

REGISTER_TYPE(Quel::UI::TipsBubbles);
REGISTER_TYPE(Quel::UI::TipsBubblesHandler);

namespace Quel::UI {

// --- TipsBubbles ---

void TipsBubbles::reflect(engine::Type<TipsBubbles>& type)
{
    type.field("targetBounceTime", &TipsBubbles::targetBounceTime)
        .field("targetBounceSize", &TipsBubbles::targetBounceSize)
        .field("vCurTips", &TipsBubbles::vCurTips)
        .method("show", &TipsBubbles::show)
        .method("next", &TipsBubbles::next)
        .method("test", &TipsBubbles::test)
        .method("deleteSaveStore", &TipsBubbles::deleteSaveStore)
        .method("onPrepareAwake", &TipsBubbles::onPrepareAwake);
}

void TipsBubbles::setAlpha(float a)
{
    if (auto* group = getComponent<engine::CanvasGroup>()) {
        group->setAlpha(a);
    }
}

void TipsBubbles::runOnRoot(engine::Routine r)
{
    // On the UI root, which stays active when the overlay is switched off.
    if (UIManager* m = UIManager::singleton()) {
        m->startRoutine(std::move(r));
    } else {
        // Without a UI root the overlay runs the routine itself and is switched on first.
        object().setActive(true);
        startRoutine(std::move(r));
    }
}

void TipsBubbles::show(const std::string& key, engine::RectTransform* target)
{
    // Only reported: the call goes on, and a different bubble that passes the checks below
    // replaces the current one.
    if (vCurTips) {
        engine::Log::error("curTips != null  curTips=" + vCurTips->textForm(), vCurTips.get());
    }
    auto* bubble = EntityEx::find<TipsBubblesHandler>(&transform(), key);
    // `showEnable` uses up a showing, so it is asked once per request. A refusal leaves the
    // current bubble in place.
    if (!bubble || !bubble->showEnable()) {
        return;
    }
    if (vCurTips && vCurTips.get() != bubble) {
        vCurTips->hide();
    }
    vCurTips = bubble;
    if (target) {
        if (bubble->target) {
            engine::Log::error("curTips.target != null  curTips=" + bubble->textForm(), bubble);
        }
        bubble->target = target;
    }
    runOnRoot(showE(bubble));
}

engine::Routine TipsBubbles::showE(Ref<TipsBubblesHandler> bubble)
{
    // The routine may run on the UI root and so outlast this overlay. The reference is checked
    // after each wait, before it is used again.
    Ref<TipsBubbles> self(this);
    // The overlay goes on before the bubble, whose `show` starts a routine of its own.
    self->object().setActive(true);
    if (bubble) {
        bubble->show();
    }
    for (float v : TimeEquation().outCubic().playRealtime(fadeTime)) {
        if (!self) {
            co_return;
        }
        self->setAlpha(v);
        co_await engine::nextFrame();
    }
}

void TipsBubbles::next()
{
    if (!vCurTips) {
        return;
    }
    runOnRoot(nextE(vCurTips));
}

engine::Routine TipsBubbles::nextE(Ref<TipsBubblesHandler> bubble)
{
    Ref<TipsBubbles> self(this);
    // Runs the fade-in curve backwards, so the overlay is transparent before the bubble is
    // swapped.
    for (float v : TimeEquation().outCubic().playInverseRealtime(fadeTime)) {
        if (!self) {
            co_return;
        }
        self->setAlpha(v);
        co_await engine::nextFrame();
    }
    if (!self) {
        co_return;
    }
    Ref<TipsBubblesHandler> following;
    if (bubble) {
        bubble->hide();
        following = bubble->next;
    }
    // A following bubble that may not show ends the chain as its end does.
    if (following && following->showEnable()) {
        // This check also spends one of the following bubble's showings, so `showE` must not ask
        // again.
        self->vCurTips = following;
        co_await self->showE(following);
        co_return;
    }
    // Cleared so that the next `show` does not report a bubble as still open.
    self->vCurTips = nullptr;
    self->object().setActive(false);
}

void TipsBubbles::test()
{
    if (object().childCount() > 0) {
        show(object().child(0)->name());
    }
}

void TipsBubbles::deleteSaveStore()
{
    for (TipsBubblesHandler* b : object().getComponentsInChildren<TipsBubblesHandler>(true)) {
        b->deleteSaveStore();
    }
}

void TipsBubbles::onPrepareAwake()
{
    setAlpha(0.0f);
    // Bubbles with no showings left are removed at the start; the others stay switched off until
    // their own `show`.
    for (TipsBubblesHandler* b : object().getComponentsInChildren<TipsBubblesHandler>(true)) {
        b->autoDestroyEnt();
        b->object().setActive(false);
    }
}

// --- TipsBubblesHandler ---

void TipsBubblesHandler::reflect(engine::Type<TipsBubblesHandler>& type)
{
    type.field("target", &TipsBubblesHandler::target)
        .field("showCount", &TipsBubblesHandler::showCount)
        .field("next", &TipsBubblesHandler::next)
        .property("key", &TipsBubblesHandler::key)
        .method("deleteSaveStore", &TipsBubblesHandler::deleteSaveStore)
        .method("on_i_know", &TipsBubblesHandler::on_i_know)
        .method("on_clickTarget", &TipsBubblesHandler::on_clickTarget);
}

std::string TipsBubblesHandler::key() const
{
    engine::Object* parent = object().parent();
    // For a bubble "jump" under "Tips" the key is "Tips.jump". Renaming either object loses the
    // stored count, and two bubbles with the same pair of names share one.
    return (parent ? parent->name() : std::string()) + "." + object().name();
}

int TipsBubblesHandler::stored() const
{
    // Until something has been stored, the count set on the bubble applies.
    return engine::Preferences::getInt(key(), showCount);
}

bool TipsBubblesHandler::showEnable()
{
    if (!enabled()) {
        return false;
    }
    // Every call on an enabled bubble counts down, even a refused one. With a count of 2, the
    // calls see 2, 1 and 0, store 1, 0 and -1, and return true, true and false.
    const int n = stored();
    engine::Preferences::setInt(key(), n - 1);
    return n > 0;
}

void TipsBubblesHandler::autoDestroyEnt()
{
    // Reads the count without spending a showing, unlike `showEnable`.
    if (stored() <= 0) {
        EntityEx::destroyEnt(this);
    }
}

void TipsBubblesHandler::deleteSaveStore()
{
    engine::Preferences::deleteKey(key());
}

void TipsBubblesHandler::show()
{
    object().setActive(true);
    updatePosition();
    startRoutine(playBounceE());
}

void TipsBubblesHandler::hide()
{
    object().setActive(false);
}

void TipsBubblesHandler::onDisable()
{
    // Hiding can stop the bounce at any size, so the scale is put back to 1 here. A target is
    // expected to have that scale at rest.
    if (target) {
        target->transform().setLocalScale(engine::Vector3(1.0f));
    }
}

void TipsBubblesHandler::updatePosition()
{
    if (!target) {
        return;
    }
    engine::Object* parent = object().parent();
    // The target serves as parent for a moment, so that the zero position is measured from it;
    // then the bubble returns to its own parent.
    object().setParent(&target->object(), true);
    if (auto* rt = engine::RectTransform::of(object())) {
        rt->setAnchoredPosition3D(engine::Vector3(0.0f));
    }
    object().setParent(parent, true);
}

engine::Routine TipsBubblesHandler::playBounceE()
{
    TipsBubbles* bubbles = TipsBubbles::singleton();
    const float period = bubbles ? bubbles->targetBounceTime : 1.0f;
    const float size = bubbles ? bubbles->targetBounceSize : 1.2f;
    // A period of zero or less switches the bounce off.
    if (!target || period <= 0.0f) {
        co_return;
    }
    for (float v : TimeEquation().sin().playRepeatRealtime(period)) {
        if (!target) {
            co_return;
        }
        // With a size of 1.2, a value of 0.5 gives a scale of 1.1. Negative values are clamped, so
        // the target rests at 1 and does not shrink.
        const float s = 1.0f + (size - 1.0f) * std::clamp(v, 0.0f, 1.0f);
        target->transform().setLocalScale(engine::Vector3(s));
        co_await engine::nextFrame();
    }
}

void TipsBubblesHandler::on_i_know()
{
    // Leaves the stored count as it is, so the bubble may come back later if showings remain.
    if (TipsBubbles* bubbles = TipsBubbles::singleton()) {
        bubbles->next();
    }
}

void TipsBubblesHandler::on_clickTarget()
{
    // Bound to the bubble's own button: without a target there is no step to finish.
    if (!target) {
        return;
    }
    // Using the target ends this bubble for good: with 0 stored, `showEnable` refuses it until the
    // entry is deleted.
    engine::Preferences::setInt(key(), 0);
    if (TipsBubbles* bubbles = TipsBubbles::singleton()) {
        bubbles->next();
    }
    engine::Object& t = target->object();
    // The bubble's button stands in for the target, so the click is passed on. Only the first kind
    // found receives it, in this order, so a target with several of these is not triggered twice.
    if (auto* carousel = t.getComponent<DragPositionButton>()) {
        engine::PointerEventData pointer;
        carousel->onPointerClick(pointer);
    } else if (auto* button = t.getComponent<engine::Button>()) {
        button->onClick.invoke();
    } else if (auto* toggle = t.getComponent<engine::Toggle>()) {
        toggle->setIsOn(!toggle->isOn());
    } else {
        engine::Log::error(textForm() + "  can not find any button!", this);
    }
}

} // namespace Quel::UI
