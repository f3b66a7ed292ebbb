/*
 * Turns the events of buttons, toggles, sliders, input fields and plain pointer targets into
 * messages sent by name to a receiver component. The control handlers fill empty message names in
 * awake from the object's name; onEnableUI then sends the _updateUI message, subscribes to the
 * control and keeps the listener id until onDisableUI removes it. An event passes an Invoke method
 * that checks enabled() before send delivers it, and the setValueOnly functions rely on that check
 * to change a control silently. ClickHandler times a press and then switches its sibling handlers
 * off, so the release does not count as a click as well.
 */
#include "ui/controls/ControlHandlers.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/panels/UIPanel.h"

#include <cstdio>

REGISTER_TYPE(Quel::UI::ButtonHandler);
REGISTER_TYPE(Quel::UI::ToggleHandler);
REGISTER_TYPE(Quel::UI::SliderHandler);
REGISTER_TYPE(Quel::UI::InputFieldHandler);
REGISTER_TYPE(Quel::UI::StateButtonHandler);
REGISTER_TYPE(Quel::UI::ElementHandler);
REGISTER_TYPE(Quel::UI::ClickHandler);

namespace Quel::UI {

namespace {

// Cuts occurrences from left to right, searching on from the last cut: "_a(Clone)(Clone)" becomes
// "_a". A match that only forms across a cut stays. `part` must not be empty, or find would return
// the same position forever.
std::string withoutAll(std::string s, std::string_view part)
{
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at)) {
        s.erase(at, part.size());
    }
    return s;
}

void fillDefault(std::string& field, std::string value)
{
    if (field.empty()) {
        field = std::move(value);
    }
}

/// Subscribes once: a second enable without a disable between adds nothing.
template <class Event, class F>
void listen(Event& event, int& id, F&& f)
{
    // A negative id means not subscribed, the start value of the listener fields; this relies on
    // addListener giving out ids of 0 or more.
    if (id < 0) {
        id = event.addListener(std::forward<F>(f));
    }
}

// Resetting the id makes a repeated call a no-op and lets the next listen subscribe again.
// HandlerBase::onDestroy needs this, as it runs onDisableUI even when the handler was already
// disabled.
template <class Event>
void unlisten(Event& event, int& id)
{
    if (id >= 0) {
        event.removeListener(id);
        id = -1;
    }
}

/// The receiver field, which every handler inherits, as a member of `T` for its registration.
template <class T>
engine::Ref<engine::Component> T::*handlerField()
{
    // `&T::handler` is typed as a HandlerBase member, because the field is declared there; the
    // cast gives the registration a pointer typed on T.
    return static_cast<engine::Ref<engine::Component> T::*>(&T::handler);
}

} // namespace

// --- the shared part ---

std::string HandlerBase::baseName() const { return withoutAll(object().name(), "(Clone)"); }

// The panel is looked up only while `handler` is empty, so a receiver assigned earlier wins. When
// no panel is found, each later call tries again.
engine::Component* HandlerBase::resolveHandler()
{
    if (!handler) {
        handler = getComponentInParent<UIPanel>(true);
    }
    return handler.get();
}

void HandlerBase::send(const std::string& method, const engine::Value& argument, bool required)
{
    engine::Component* to = resolveHandler();
    // Without a receiver the message is dropped. Only a required one, such as a click, logs an
    // error; the optional _updateUI and slider begin and end messages are dropped silently.
    if (!to) {
        if (required) {
            engine::Log::error("handler == null  message=" + method, this);
        }
        return;
    }
    to->object().sendMessage(method, argument,
                             required ? engine::SendOptions::RequireReceiver : engine::SendOptions::DontRequireReceiver);
}

// --- ButtonHandler ---

void ButtonHandler::reflect(engine::Type<ButtonHandler>& type)
{
    type.field("handler", handlerField<ButtonHandler>())
        .field("onClickFunction", &ButtonHandler::onClickFunction)
        .property("onUpdateUIFunction", &ButtonHandler::onUpdateUIFunction)
        .method("onClickInvoke", &ButtonHandler::onClickInvoke);
}

void ButtonHandler::awake() { fillDefault(onClickFunction, "on" + baseName()); }

// An object without a Button still gets its refresh message, with a null button as the argument;
// only the subscription is skipped.
engine::Routine ButtonHandler::onEnableUI()
{
    auto* button = getComponent<engine::Button>();
    resolveHandler();
    send(onUpdateUIFunction(), button, false);
    if (button) {
        listen(button->onClick, listener_, [this] { onClickInvoke(); });
    }
    return {};
}

void ButtonHandler::onDisableUI()
{
    if (auto* button = getComponent<engine::Button>()) {
        unlisten(button->onClick, listener_);
    }
}

// The listener is removed only in onDisableUI, so a handler that ClickHandler switched off after a
// long press relies on this check to drop the click.
void ButtonHandler::onClickInvoke()
{
    if (enabled()) {
        send(onClickFunction, getComponent<engine::Button>(), true);
    }
}

// --- ToggleHandler ---

void ToggleHandler::reflect(engine::Type<ToggleHandler>& type)
{
    type.field("handler", handlerField<ToggleHandler>())
        .field("onValueChangedFunction", &ToggleHandler::onValueChangedFunction)
        .property("onUpdateUIFunction", &ToggleHandler::onUpdateUIFunction)
        .method("onValueChangedInvoke", &ToggleHandler::onValueChangedInvoke);
}

void ToggleHandler::awake() { fillDefault(onValueChangedFunction, "on" + baseName()); }

engine::Routine ToggleHandler::onEnableUI()
{
    auto* toggle = getComponent<engine::Toggle>();
    resolveHandler();
    // Sent before listen, so on a first enable a value that the receiver sets on the toggle here
    // does not come back as a change message.
    send(onUpdateUIFunction(), toggle, false);
    if (toggle) {
        listen(toggle->onValueChanged, listener_, [this](bool v) { onValueChangedInvoke(v); });
    }
    return {};
}

void ToggleHandler::onDisableUI()
{
    if (auto* toggle = getComponent<engine::Toggle>()) {
        unlisten(toggle->onValueChanged, listener_);
    }
}

// Ignores the passed value: the receiver gets the toggle and reads the state from it.
void ToggleHandler::onValueChangedInvoke(bool)
{
    auto* toggle = getComponent<engine::Toggle>();
    if (enabled() && toggle && toggle->enabled()) {
        send(onValueChangedFunction, toggle, true);
    }
}

// Mutes the change by switching off a flag that onValueChangedInvoke checks, sets the value, then
// switches the flag on again. An equal value returns first, so no flag is touched then.
void ToggleHandler::setValueOnly(engine::Toggle* toggle, bool on)
{
    if (!toggle || toggle->isOn() == on) {
        return;
    }
    std::vector<ToggleHandler*> handlers = toggle->object().getComponents<ToggleHandler>();
    // Without a handler the toggle's own flag is used. It is expected to be on at entry, since it
    // is on at the end in either case; the log reports a call that breaks this.
    if (handlers.empty()) {
        if (!toggle->enabled()) {
            engine::Log::error("tt.enabled == false  t=" + toggle->textForm(), toggle);
        }
        toggle->setEnabled(false);
        toggle->setIsOn(on);
        toggle->setEnabled(true);
        return;
    }
    // All handlers go off before the value changes, since each may have its own listener on the
    // same toggle.
    for (ToggleHandler* h : handlers) {
        if (!h->enabled()) {
            engine::Log::warning("h.enabled == false  h=" + h->textForm(), h);
        }
        h->setEnabled(false);
    }
    toggle->setIsOn(on);
    for (ToggleHandler* h : handlers) {
        h->setEnabled(true);
    }
}

// --- SliderHandler ---

void SliderHandler::reflect(engine::Type<SliderHandler>& type)
{
    type.field("handler", handlerField<SliderHandler>())
        .field("onValueChangedFunction", &SliderHandler::onValueChangedFunction)
        .field("onSliderBeginFunction", &SliderHandler::onSliderBeginFunction)
        .field("onSliderEndFunction", &SliderHandler::onSliderEndFunction)
        .field("value", &SliderHandler::value)
        .field("format", &SliderHandler::format)
        .field("showByDrag", &SliderHandler::showByDrag)
        .property("onUpdateUIFunction", &SliderHandler::onUpdateUIFunction)
        .method("onValueChangedInvoke", &SliderHandler::onValueChangedInvoke);
}

// Only empty names are filled: for an object named "_vol" they become "on_vol", "on_vol_begin" and
// "on_vol_end".
void SliderHandler::awake()
{
    const std::string n = baseName();
    fillDefault(onValueChangedFunction, "on" + n);
    fillDefault(onSliderBeginFunction, "on" + n + "_begin");
    fillDefault(onSliderEndFunction, "on" + n + "_end");
    // The lookup starts at the slider's parent, not at the slider. While `value` stays empty, the
    // text code does nothing.
    if (!value) {
        if (engine::Object* parent = object().parent()) {
            value = EntityEx::find<engine::Text>(&parent->transform(), "value");
        }
    }
    if (showByDrag && value) {
        value->object().setActive(false);
    }
    auto* slider = getComponent<engine::Slider>();
    if (slider && !slider->handleRect) {
        if (engine::Object* rect = object().find("rect")) {
            slider->handleRect = engine::RectTransform::of(*rect);
        }
    }
    if (!slider || !slider->handleRect) {
        engine::Log::error("slider.handleRect == null", this);
    }
    // The value text follows every change, also while this handler is switched off.
    if (slider) {
        textListener_ = slider->onValueChanged.addListener([this](float v) { showValue(v); });
    }
}

// The base call runs onDisableUI, which removes only the message listener. The text listener was
// added in awake and outlives each disable, so it has to be removed separately here.
void SliderHandler::onDestroy()
{
    HandlerBase::onDestroy();
    if (auto* slider = getComponent<engine::Slider>()) {
        unlisten(slider->onValueChanged, textListener_);
    }
}

// Replaces the first placeholder and keeps the text around it: "{0:f2} m" with 0.5 has the spec
// ":f2", so 2 decimals and "0.50 m". "{0}" leaves decimals at -1 and prints through %g, giving
// "0.5". A format with no "{0" or no closing brace comes back unchanged, without the value.
std::string SliderHandler::formatted(float v) const
{
    std::string out = format;
    const std::size_t open = out.find("{0");
    if (open == std::string::npos) {
        return out;
    }
    const std::size_t close = out.find('}', open);
    if (close == std::string::npos) {
        return out;
    }
    const std::string spec = out.substr(open + 2, close - open - 2); // "" or ":f2"
    int decimals = -1;
    if (spec.size() >= 2 && spec[0] == ':' && (spec[1] == 'f' || spec[1] == 'F')) {
        // A bare ":f" means 2 decimals; a negative number after the f falls through to %g.
        decimals = spec.size() > 2 ? std::atoi(spec.c_str() + 2) : 2;
    }
    char buffer[64];
    if (decimals >= 0) {
        // The cap of 15 decimals keeps the longest finite float inside the buffer: sign, 39
        // digits, point and 15 decimals are 56 characters, 57 with the terminator.
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 15 ? decimals : 15, static_cast<double>(v));
    } else {
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    }
    out.replace(open, close - open + 1, buffer);
    return out;
}

void SliderHandler::showValue(float v)
{
    if (value) {
        value->setText(formatted(v));
    }
}

engine::Routine SliderHandler::onEnableUI()
{
    auto* slider = getComponent<engine::Slider>();
    resolveHandler();
    send(onUpdateUIFunction(), slider, false);
    if (slider) {
        // Written explicitly after the refresh message, so the text matches the slider even if no
        // change event was raised.
        showValue(slider->value());
        listen(slider->onValueChanged, listener_, [this](float v) { onValueChangedInvoke(v); });
    }
    return {};
}

void SliderHandler::onDisableUI()
{
    if (auto* slider = getComponent<engine::Slider>()) {
        unlisten(slider->onValueChanged, listener_);
    }
}

// Shares its event with the text listener from awake: a disabled handler or slider mutes this
// message but not the text.
void SliderHandler::onValueChangedInvoke(float)
{
    auto* slider = getComponent<engine::Slider>();
    if (enabled() && slider && slider->enabled()) {
        send(onValueChangedFunction, slider, true);
    }
}

// Showing the text does not depend on enabled(), while the begin message does; onPointerUp mirrors
// both.
void SliderHandler::onPointerDown(engine::PointerEventData&)
{
    auto* slider = getComponent<engine::Slider>();
    if (showByDrag && value) {
        value->object().setActive(true);
    }
    if (enabled() && slider && slider->enabled()) {
        send(onSliderBeginFunction, slider, false);
    }
}

void SliderHandler::onPointerUp(engine::PointerEventData&)
{
    auto* slider = getComponent<engine::Slider>();
    if (showByDrag && value) {
        value->object().setActive(false);
    }
    if (enabled() && slider && slider->enabled()) {
        send(onSliderEndFunction, slider, false);
    }
}

// Switches every handler off around setValue, so their change callbacks send nothing, while the
// text listeners, which ignore enabled(), still run. Unlike the toggle version it has no early
// return for an equal value, and a slider without handlers just gets the value.
void SliderHandler::setValueOnly(engine::Slider* slider, float v)
{
    if (!slider) {
        return;
    }
    std::vector<SliderHandler*> handlers = slider->object().getComponents<SliderHandler>();
    for (SliderHandler* h : handlers) {
        if (!h->enabled()) {
            engine::Log::error("h.enabled == false  h=" + h->textForm(), h);
        }
        h->setEnabled(false);
        // Comes before setValue, so if the slider raises a change with an adjusted value, that
        // later text wins.
        h->showValue(v);
    }
    slider->setValue(v);
    for (SliderHandler* h : handlers) {
        h->setEnabled(true);
    }
}

// The handlers stay off across both bounds, so if a new limit moves the value, no receiver hears
// of it.
void SliderHandler::setMinMaxValueOnly(engine::Slider* slider, float min, float max)
{
    if (!slider) {
        return;
    }
    std::vector<SliderHandler*> handlers = slider->object().getComponents<SliderHandler>();
    for (SliderHandler* h : handlers) {
        if (!h->enabled()) {
            engine::Log::error("h.enabled == false  h=" + h->textForm(), h);
        }
        h->setEnabled(false);
    }
    slider->setMinValue(min);
    slider->setMaxValue(max);
    for (SliderHandler* h : handlers) {
        h->setEnabled(true);
    }
}

// --- InputFieldHandler ---

void InputFieldHandler::reflect(engine::Type<InputFieldHandler>& type)
{
    type.field("handler", handlerField<InputFieldHandler>())
        .field("onEndEditFunction", &InputFieldHandler::onEndEditFunction)
        .field("onValueChangeFunction", &InputFieldHandler::onValueChangeFunction)
        .property("onUpdateUIFunction", &InputFieldHandler::onUpdateUIFunction);
}

void InputFieldHandler::awake()
{
    const std::string n = baseName();
    fillDefault(onEndEditFunction, "on" + n + "End");
    fillDefault(onValueChangeFunction, "on" + n + "Change");
}

// The cut is not limited to the suffix: "on_EndlessEnd" gives "on_less_updateUI", and the
// receiver's method has to carry that name.
std::string InputFieldHandler::onUpdateUIFunction() const { return withoutAll(onEndEditFunction, "End") + "_updateUI"; }

engine::Routine InputFieldHandler::onEnableUI()
{
    auto* field = getComponent<engine::InputField>();
    resolveHandler();
    send(onUpdateUIFunction(), field, false);
    if (field) {
        listen(field->onEndEdit, endListener_, [this](const std::string& v) { onEndEditInvoke(v); });
        // awake fills an empty name, so the change listener is left out only when the name was
        // cleared between awake and this call.
        if (!onValueChangeFunction.empty()) {
            listen(field->onValueChanged, changeListener_, [this](const std::string& v) { onValueChangeInvoke(v); });
        }
    }
    return {};
}

void InputFieldHandler::onDisableUI()
{
    if (auto* field = getComponent<engine::InputField>()) {
        unlisten(field->onEndEdit, endListener_);
        unlisten(field->onValueChanged, changeListener_);
    }
}

void InputFieldHandler::onEndEditInvoke(const std::string&)
{
    auto* field = getComponent<engine::InputField>();
    if (enabled() && field && field->enabled()) {
        send(onEndEditFunction, field, true);
    }
}

void InputFieldHandler::onValueChangeInvoke(const std::string&)
{
    auto* field = getComponent<engine::InputField>();
    if (enabled() && field && field->enabled()) {
        send(onValueChangeFunction, field, true);
    }
}

// --- StateButtonHandler ---

void StateButtonHandler::reflect(engine::Type<StateButtonHandler>& type)
{
    type.field("handler", handlerField<StateButtonHandler>())
        .field("onClickFunction", &StateButtonHandler::onClickFunction)
        .field("states", &StateButtonHandler::states)
        .property("state", &StateButtonHandler::state, &StateButtonHandler::setState)
        .property("stateCount", &StateButtonHandler::stateCount)
        .property("onUpdateUIFunction", &StateButtonHandler::onUpdateUIFunction)
        .method("onClickInvoke", &StateButtonHandler::onClickInvoke)
        .method("setStateIgnoreMessage", &StateButtonHandler::setStateIgnoreMessage);
}

void StateButtonHandler::awake()
{
    fillDefault(onClickFunction, "on" + baseName());
    // Pictures that are already assigned are used as they are. Otherwise activeSelf() decides
    // which children belong, so collecting has to come before setStateIgnoreMessage, which
    // deactivates all but one.
    if (states.empty()) {
        for (engine::Object* child : object().children()) {
            if (auto* g = child->getComponent<engine::Graphic>(); g && child->activeSelf()) {
                states.emplace_back(g);
            }
        }
    }
    if (states.empty()) {
        engine::Log::error("states.Count <= 0", this);
    }
    // Shows a `_state` that setState stored before awake and brings it into range now that the
    // count is known.
    setStateIgnoreMessage(_state);
}

// With 3 pictures, both 3 and -1 give 0, which is also how a click on the last state wraps round.
// With no pictures `_state` becomes 0 and the loop does nothing. An empty entry keeps its index,
// so that state shows no picture.
void StateButtonHandler::setStateIgnoreMessage(int value)
{
    _state = (value < 0 || value >= stateCount()) ? 0 : value;
    for (int i = 0; i < stateCount(); ++i) {
        if (const auto& g = states[static_cast<std::size_t>(i)]) {
            g->object().setActive(i == _state);
        }
    }
}

void StateButtonHandler::setState(int value)
{
    // Scene data writes it before the pictures are collected; creation shows it.
    if (!isAwake()) {
        _state = value;
        return;
    }
    // Compares the raw value, before the range check: with a single picture a click asks for 1,
    // which differs from 0, is brought back to 0 and still sends the message.
    if (value == _state) {
        return;
    }
    setStateIgnoreMessage(value);
    auto* button = getComponent<engine::Button>();
    // The state is already updated here, so the receiver reads the new one from this handler. An
    // object without a Button may still send; only a disabled Button blocks the message.
    if (enabled() && (!button || button->enabled())) {
        send(onClickFunction, this, true);
    }
}

engine::Routine StateButtonHandler::onEnableUI()
{
    auto* button = getComponent<engine::Button>();
    resolveHandler();
    send(onUpdateUIFunction(), this, false);
    if (button) {
        listen(button->onClick, listener_, [this] { onClickInvoke(); });
    }
    return {};
}

void StateButtonHandler::onDisableUI()
{
    if (auto* button = getComponent<engine::Button>()) {
        unlisten(button->onClick, listener_);
    }
}

// Steps past the last index on purpose and leaves the wrap to setState. The count check keeps a
// handler without pictures from sending anything on a click.
void StateButtonHandler::onClickInvoke()
{
    if (enabled() && stateCount() > 0) {
        setState(_state + 1);
    }
}

// --- ElementHandler ---

void ElementHandler::reflect(engine::Type<ElementHandler>& type)
{
    type.property("onUpdateUIFunction", &ElementHandler::onUpdateUIFunction);
}

// Looks the panel up at each refresh and stores no receiver; without a panel nothing is sent or
// logged.
engine::Routine ElementHandler::onEnableUI()
{
    if (auto* panel = getComponentInParent<UIPanel>(true)) {
        panel->sendMessage(onUpdateUIFunction(), this);
    }
    return {};
}

// --- ClickHandler ---

void ClickHandler::reflect(engine::Type<ClickHandler>& type)
{
    type.field("handler", handlerField<ClickHandler>())
        .field("onLongPressedFunction", &ClickHandler::onLongPressedFunction)
        .field("onMouseClickFunction", &ClickHandler::onMouseClickFunction)
        .field("pressureTarget", &ClickHandler::pressureTarget)
        .method("onLongPressedInvoke", &ClickHandler::onLongPressedInvoke)
        .method("onMouseClickInvoke", &ClickHandler::onMouseClickInvoke);
}

void ClickHandler::awake() { fillDefault(onLongPressedFunction, "on_LongPressed" + baseName()); }

// Called from onEnableUI and again from onPointerDown, so a press before the first refresh has a
// target too. An object without children scales itself.
void ClickHandler::resolvePressureTarget()
{
    if (!pressureTarget) {
        pressureTarget = object().childCount() > 0 ? object().child(0) : &object();
    }
}

engine::Routine ClickHandler::onEnableUI()
{
    resolveHandler();
    resolvePressureTarget();
    return {};
}

// Also reached from stop() and, through the base, onDestroy, so siblings that a long press
// switched off do not stay off when this handler is disabled or removed.
void ClickHandler::onDisableUI() { siblingsEnabled(true); }

void ClickHandler::siblingsEnabled(bool on)
{
    if (auto* s = getComponent<StateButtonHandler>()) {
        s->setEnabled(on);
    }
    if (auto* b = getComponent<ButtonHandler>()) {
        b->setEnabled(on);
    }
    if (auto* t = getComponent<ToggleHandler>()) {
        t->setEnabled(on);
    }
}

void ClickHandler::onLongPressedInvoke()
{
    if (enabled()) {
        send(onLongPressedFunction, this, true);
    }
}

// A named click function replaces the default behaviour, in which button 1 counts as a long press
// and other buttons do nothing.
void ClickHandler::onMouseClickInvoke(int button)
{
    if (!enabled()) {
        return;
    }
    if (!onMouseClickFunction.empty()) {
        if (engine::Component* to = resolveHandler()) {
            EntityEx::sendMessage(to, onMouseClickFunction, {engine::Value(button), engine::Value(this)});
        }
    } else if (button == 1) {
        onLongPressedInvoke();
    }
}

void ClickHandler::onPointerDown(engine::PointerEventData& pointer)
{
    resolvePressureTarget();
    startRoutine(play(pointer.pointerId));
}

// Counts down frame by frame on unscaled time, so a change of the game's time scale does not
// stretch the press; at 60 frames per second 0.65 s is about 39 frames. An earlier release ends
// the routine through stopAllRoutines in onPointerUp, so the code after the loop runs only for a
// press that lasted or was hard enough.
engine::Routine ClickHandler::play(int pointerId)
{
    float countdown = time;
    while (countdown > 0.0f) {
        countdown -= engine::Time::unscaledDeltaTime();
        if (engine::Input::touchCount() > 0) {
            // The pressing pointer may have no touch of its own (the mouse while fingers are down):
            // then the frame only counts down.
            if (const engine::Touch* touch = engine::Input::touchById(pointerId)) {
                engine::Log::warning("touch.pressure=" + std::to_string(touch->pressure) +
                                         "  eventData.pointerId=" + std::to_string(pointerId),
                                     this);
                // Pressure above 1 counts as a long press at once. The scale is reset here, since
                // it would otherwise stay enlarged until the release.
                if (touch->pressure > 1.0f) {
                    if (pressureTarget) {
                        pressureTarget->transform().setLocalScale(engine::Vector3(1.0f));
                    }
                    break;
                }
                if (pressureTarget) {
                    // Pressure 0.8 gives a scale of 1.2; as values above 1 have left the loop, the
                    // scale does not pass 1.25.
                    pressureTarget->transform().setLocalScale(engine::Vector3(1.0f + touch->pressure * 0.25f));
                }
            }
        }
        co_await engine::nextFrame();
    }
    onLongPressedInvoke();
    // From here the siblings' enabled() checks drop the click of the coming release; stop()
    // switches them on again.
    siblingsEnabled(false);
}

void ClickHandler::onPointerUp(engine::PointerEventData& pointer)
{
    if (pressureTarget) {
        pressureTarget->transform().setLocalScale(engine::Vector3(1.0f));
    }
    // Has to come before stop() is started, or it would cancel that routine too and leave the
    // siblings off after a long press.
    stopAllRoutines();
    startRoutine(stop());
    onMouseClickInvoke(pointer.button);
}

// The one-frame wait keeps the siblings off while the control handles the same release, whose
// click may arrive after this handler's pointer-up.
engine::Routine ClickHandler::stop()
{
    co_await engine::nextFrame();
    onDisableUI();
}

} // namespace Quel::UI
