#pragma once

#include "engine/core/Script.h"
#include "engine/ui/EventHandlers.h"
#include "ui/panels/UIInterfaces.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Graphic;
class InputField;
class PointerEventData;
class Slider;
class Text;
class Toggle;
template <class T>
class Type;
} // namespace engine

// The glue between the UI toolkit's controls and the panel code: each handler turns its control's
// events into by-name messages to a receiver (by default the panel above it), named after the
// handler's object: a button "_exit" sends "on_exit" with the button, and "on_exit_updateUI" each
// time its panel is shown. "(Clone)" in an object name never reaches a control handler's names.
namespace Quel::UI {

/// What every handler shares: the receiver, resolved to the nearest panel at the first refresh.
class HandlerBase : public engine::Script, public IUIElement {
public:
    Ref<engine::Component> handler; ///< Receives the messages; kept once set.

    /// The object name with every "(Clone)" removed.
    std::string baseName() const;
    /// The receiver, resolved when missing; none when there is no panel above.
    engine::Component* resolveHandler();

protected:
    /// Sends to the receiver's object; `required` reports a missing receiver method.
    void send(const std::string& method, const engine::Value& argument, bool required);
    /// A handler removed on its own leaves no listener behind on its control.
    void onDestroy() override { onDisableUI(); }
};

class ButtonHandler : public HandlerBase {
public:
    std::string onClickFunction; ///< Default "on" + the base name.

    std::string onUpdateUIFunction() const { return onClickFunction + "_updateUI"; }
    engine::Routine onEnableUI() override;
    void onDisableUI() override;
    void onClickInvoke();

    static void reflect(engine::Type<ButtonHandler>& type);

protected:
    void awake() override;

private:
    int listener_ = -1;
};

class ToggleHandler : public HandlerBase {
public:
    std::string onValueChangedFunction; ///< Default "on" + the base name.

    std::string onUpdateUIFunction() const { return onValueChangedFunction + "_updateUI"; }
    engine::Routine onEnableUI() override;
    void onDisableUI() override;
    void onValueChangedInvoke(bool value);
    /// Changes the toggle without any message reaching a receiver.
    static void setValueOnly(engine::Toggle* toggle, bool on);

    static void reflect(engine::Type<ToggleHandler>& type);

protected:
    void awake() override;

private:
    int listener_ = -1;
};

class SliderHandler : public HandlerBase, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    std::string onValueChangedFunction; ///< Default "on" + the base name.
    std::string onSliderBeginFunction;  ///< Default "on" + the base name + "_begin".
    std::string onSliderEndFunction;    ///< Default "on" + the base name + "_end".
    Ref<engine::Text> value;            ///< Default the text "value" beside the slider.
    std::string format = "{0:f2}";      ///< "{0}" is the value; "{0:fN}" with N decimals.
    bool showByDrag = false;            ///< The value shows only while the slider is pressed.

    std::string onUpdateUIFunction() const { return onValueChangedFunction + "_updateUI"; }
    engine::Routine onEnableUI() override;
    void onDisableUI() override;
    void onValueChangedInvoke(float v);
    void onPointerDown(engine::PointerEventData& pointer) override;
    void onPointerUp(engine::PointerEventData& pointer) override;
    std::string formatted(float v) const;
    static void setValueOnly(engine::Slider* slider, float v);
    static void setMinMaxValueOnly(engine::Slider* slider, float min, float max);

    static void reflect(engine::Type<SliderHandler>& type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void showValue(float v);
    int listener_ = -1;
    int textListener_ = -1;
};

class InputFieldHandler : public HandlerBase {
public:
    std::string onEndEditFunction;     ///< Default "on" + the base name + "End".
    std::string onValueChangeFunction; ///< Default "on" + the base name + "Change"; empty: not sent.

    /// `onEndEditFunction` with every "End" removed, + "_updateUI": "on_ipEnd" gives "on_ip_updateUI".
    std::string onUpdateUIFunction() const;
    engine::Routine onEnableUI() override;
    void onDisableUI() override;
    void onEndEditInvoke(const std::string& value);
    void onValueChangeInvoke(const std::string& value);

    static void reflect(engine::Type<InputFieldHandler>& type);

protected:
    void awake() override;

private:
    int endListener_ = -1;
    int changeListener_ = -1;
};

/// A button that shows one of several pictures and steps to the next on each click.
class StateButtonHandler : public HandlerBase {
public:
    std::string onClickFunction; ///< Default "on" + the base name.
    std::vector<Ref<engine::Graphic>> states; ///< Default: the active child pictures, in order.

    int state() const { return _state; }
    /// A different value shows that state and tells the receiver.
    void setState(int value);
    /// Shows a state without a message; out of range gives 0.
    void setStateIgnoreMessage(int value);
    int stateCount() const { return static_cast<int>(states.size()); }
    std::string onUpdateUIFunction() const { return onClickFunction + "_updateUI"; }
    engine::Routine onEnableUI() override;
    void onDisableUI() override;
    void onClickInvoke();

    static void reflect(engine::Type<StateButtonHandler>& type);

protected:
    void awake() override;

private:
    int _state = 0;
    int listener_ = -1;
};

/// Any element that its panel fills: "on_" + its object name (copy suffix kept) + "_updateUI".
class ElementHandler : public engine::Script, public IUIElement {
public:
    std::string onUpdateUIFunction() const { return "on_" + object().name() + "_updateUI"; }
    engine::Routine onEnableUI() override;
    void onDisableUI() override {}

    static void reflect(engine::Type<ElementHandler>& type);
};

/// A long press (0.65 s of real time, or a hard press) and the release call on any pointer target.
class ClickHandler : public HandlerBase, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float time = 0.65f; ///< Seconds of the long press.

    std::string onLongPressedFunction; ///< Default "on_LongPressed" + the base name.
    std::string onMouseClickFunction;  ///< Called with the button and this handler; empty: none.
    Ref<engine::Object> pressureTarget; ///< Grows with the finger's pressure; default the first child.

    engine::Routine onEnableUI() override;
    /// Switches the sibling click handlers back on.
    void onDisableUI() override;
    void onLongPressedInvoke();
    void onMouseClickInvoke(int button);
    void onPointerDown(engine::PointerEventData& pointer) override;
    void onPointerUp(engine::PointerEventData& pointer) override;

    static void reflect(engine::Type<ClickHandler>& type);

protected:
    void awake() override;

private:
    engine::Routine play(int pointerId);
    engine::Routine stop();
    void siblingsEnabled(bool on);
    void resolvePressureTarget();
};

} // namespace Quel::UI
