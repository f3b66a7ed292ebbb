/*
 * Adds receiver calls and the knob's pressed or idle look to the fixed and floating sticks. A
 * press comes from a finger through `onPointerDown` or from code through `steer`, and `source_`
 * records which of the two holds the stick, so that one cannot take over from the other. Both run
 * `onBegin`, which starts the `onDirectionE` loop, and both end in `release`, which clears the
 * source, resets the stick, sends `onEnd` and stops the loop. `awake` has to find the pad first:
 * without a `background` no press is accepted.
 */
#include "ui/controls/UIJoystick.h"

#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/controls/UIButton.h"
#include "ui/panels/UIManager.h"

#include <cmath>

REGISTER_TYPE(Quel::UI::UIJoystick);
REGISTER_TYPE(Quel::UI::UIFloatingJoystick);

namespace Quel::UI::detail {

template <class Lower>
void JoystickControl<Lower>::awake()
{
    if (!this->background) {
        if (needsPadChild()) {
            this->background = EntityEx::find<engine::RectTransform>(&this->transform(), "bg");
        } else {
            this->background = engine::RectTransform::of(this->object());
        }
    }
    // A floating stick whose `background` was set to its own object loses it here, so the next
    // check logs a second error and the control then ignores both fingers and `steer`.
    if (this->background && needsPadChild() && &this->background->object() == &this->object()) {
        engine::Log::error("background == joystick  the pad must be a child", this);
        this->background = nullptr;
    }
    if (!this->background) {
        engine::Log::error("background == null");
    }
    if (!this->handle) {
        this->handle = EntityEx::find<engine::RectTransform>(&this->transform(), "handle");
        // The knob may sit beside the pad or inside it: the control's own transform is searched
        // first, then the pad's.
        if (!this->handle && this->background) {
            this->handle = EntityEx::find<engine::RectTransform>(&this->background->transform(), "handle");
        }
    }
    if (!this->handle) {
        engine::Log::error("handle == null");
    }
    handleIamge = this->handle ? this->handle->template getComponent<engine::Image>() : nullptr;
    if (!handleIamge) {
        engine::Log::error("handleIamge == null");
    }
    UIButton::updateImageState(false, handleIamge.get(), buttonAlphaInIdle);
}

template <class Lower>
void JoystickControl<Lower>::onPointerDown(engine::PointerEventData& pointer)
{
    // One source at a time: a second finger, or a finger while keys steer, is ignored.
    if (this->held() || !this->background) {
        return;
    }
    // The source and finger id are stored before anything is sent, so a receiver asking from
    // `onBegin` already finds the stick held. `pointerDown` also precedes `onBegin`, because the
    // first `onDirection` must carry the vector that belongs to this press.
    this->source_ = Joystick::Source::Pointer;
    this->pointerId_ = pointer.pointerId;
    this->pointerDown(pointer);
    onBegin();
    UIButton::updateImageState(true, handleIamge.get(), buttonAlphaInIdle);
}

template <class Lower>
void JoystickControl<Lower>::onPointerUp(engine::PointerEventData& pointer)
{
    // Only the finger that made the press can end it; the lifting of an ignored second finger, or
    // of any finger while keys steer, changes nothing.
    if (this->source_ != Joystick::Source::Pointer || pointer.pointerId != this->pointerId_) {
        return;
    }
    release(pointer.position);
}

template <class Lower>
void JoystickControl<Lower>::release(engine::Vector2 pos)
{
    // Cleared before the receiver hears `onEnd`, so `steering()` is already false inside that
    // call.
    this->source_ = Joystick::Source::None;
    this->pointerUp();
    onEnd(pos);
    UIButton::updateImageState(false, handleIamge.get(), buttonAlphaInIdle);
}

template <class Lower>
void JoystickControl<Lower>::steer(engine::Vector2 stick)
{
    if (this->source_ == Joystick::Source::Pointer || !this->background || !this->object().activeInHierarchy()) {
        return;
    }
    // The stick value in the pad's own units, so the knob goes where a finger would put it.
    const float r = this->range();
    // With a range of 80, a stick of (0.5, 0) becomes an offset of (40, 0). The offset is applied
    // before `onBegin` so that the first `onDirection` has the steered vector; later calls only
    // move it, and the running loop picks it up.
    this->applyOffset(stick * r, r);
    if (this->source_ == Joystick::Source::None) {
        this->source_ = Joystick::Source::Steer;
        onBegin();
        UIButton::updateImageState(true, handleIamge.get(), buttonAlphaInIdle);
    }
}

template <class Lower>
void JoystickControl<Lower>::endSteer()
{
    if (this->source_ == Joystick::Source::Steer) {
        release(engine::Vector2(0.0f));
    }
}

template <class Lower>
void JoystickControl<Lower>::onBegin()
{
    if (IJoystickHandler* h = handler()) {
        h->onBegin();
    }
    // This loop has no exit of its own and runs until `onEnd` stops it, so each `onBegin` needs
    // its `onEnd`.
    this->startRoutine(onDirectionE());
}

template <class Lower>
engine::Routine JoystickControl<Lower>::onDirectionE()
{
    for (;;) {
        if (IJoystickHandler* h = handler()) {
            h->onDirection(this->inputVector);
        }
        co_await engine::nextFrame();
    }
}

template <class Lower>
void JoystickControl<Lower>::onEnd(engine::Vector2 pos)
{
    if (IJoystickHandler* h = handler()) {
        h->onEnd(pos);
    }
    // Stops every routine of this control, not just the direction loop; any other routine started
    // on it would end with the release too.
    this->stopAllRoutines();
}

template <class Lower>
void JoystickControl<Lower>::onDisable()
{
    Lower::onDisable();
    // The release runs even if nothing was held, so a receiver must accept an `onEnd` that had no
    // `onBegin` before it.
    if (handler()) {
        release(engine::Vector2(0.0f));
    } else {
        this->source_ = Joystick::Source::None;
        this->pointerUp();
    }
}

// The template's bodies are in this source file, so these two instantiations are what other files
// link against; a further stick layer needs its own line here.
template class JoystickControl<FixedJoystick>;
template class JoystickControl<FloatingJoystick>;

} // namespace Quel::UI::detail

namespace Quel::UI {

void UIJoystick::reflect(engine::Type<UIJoystick>& type)
{
    // The casts are needed because a pointer to an inherited member has the type of the class that
    // declares it, here `JoystickControl`, and not of `UIJoystick`.
    type.base<FixedJoystick>()
        .field("buttonAlphaInIdle", static_cast<float UIJoystick::*>(&UIJoystick::buttonAlphaInIdle))
        .field("handleIamge", static_cast<engine::Ref<engine::Image> UIJoystick::*>(&UIJoystick::handleIamge))
        .property("steering", static_cast<bool (UIJoystick::*)() const>(&UIJoystick::steering))
        .method("steer", static_cast<void (UIJoystick::*)(engine::Vector2)>(&UIJoystick::steer))
        .method("endSteer", static_cast<void (UIJoystick::*)()>(&UIJoystick::endSteer));
}

void UIJoystick::onEnable()
{
    FixedJoystick::onEnable();
    engine::RectTransform* root = UIManager::singletonRT();
    const int screenWidth = engine::Screen::width();
    // With a root 1920 wide on a screen of 960 the scale is 2, so 10 pixels of finger travel count
    // as 20 units. Without a root or a usable width, `handleScale` keeps its earlier value.
    if (root && screenWidth > 0) {
        const float scale = root->rect().width / static_cast<float>(screenWidth);
        if (std::isfinite(scale) && scale > 0.0f) {
            handleScale = scale;
        }
    }
}

void UIFloatingJoystick::reflect(engine::Type<UIFloatingJoystick>& type)
{
    type.base<FloatingJoystick>()
        .field("buttonAlphaInIdle", static_cast<float UIFloatingJoystick::*>(&UIFloatingJoystick::buttonAlphaInIdle))
        .field("handleIamge", static_cast<engine::Ref<engine::Image> UIFloatingJoystick::*>(&UIFloatingJoystick::handleIamge))
        .property("steering", static_cast<bool (UIFloatingJoystick::*)() const>(&UIFloatingJoystick::steering))
        .method("steer", static_cast<void (UIFloatingJoystick::*)(engine::Vector2)>(&UIFloatingJoystick::steer))
        .method("endSteer", static_cast<void (UIFloatingJoystick::*)()>(&UIFloatingJoystick::endSteer));
}

} // namespace Quel::UI
