#pragma once

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "foundation/easing/Equations.h"
#include "ui/panels/UIInterfaces.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
class Selectable;
class Toggle;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// A fold-out menu: a toggle opens and closes a group of buttons. The buttons switch on and off
/// with the toggle, or, with an `IVisible` beside the group (`ButtonGroupAnimation`), animate.
class ButtonGroup : public engine::Script {
public:
    static constexpr const char* ignoreTag = "ButtonGroupIgnore";

    /// Default the first toggle on the object or below it.
    Ref<engine::Toggle> toggle;
    /// Default the direct children but the first, in order, that carry a selectable and are not
    /// tagged "ButtonGroupIgnore".
    std::vector<Ref<engine::Selectable>> buttons;

    void onValueChangedInvoke(bool value);

    static void reflect(engine::Type<ButtonGroup>& type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    int listener_ = -1;
};

/// Opens and closes a `ButtonGroup` with an animation of a child of each button (`childName`):
/// scale, a half turn, a slide and an alpha fade, one button after another or all together, on
/// real time. Closed buttons are taken out of the layout at once.
class ButtonGroupAnimation : public engine::Script, public IVisible {
public:
    bool preOneFade = true;
    float fadeInTime = 0.15f; ///< Seconds of real time per animation.
    float fadeOutTime = 0.1f; ///< Seconds of real time per animation.
    Equations::Enum scaleEquation = Equations::Enum::outCubic;
    std::string childName; ///< Path of the animated child under each button.
    bool alpha = true;
    bool scale = true;
    float fadeInAngleZ = 180.0f;   ///< Degrees at the closed end of an opening; 0 turns nothing.
    float fadeOutAngleZ = 180.0f;  ///< Degrees at the closed end of a closing; 0 turns nothing.
    engine::Vector3 fadeDis{0.0f}; ///< Offset at the closed end; zero moves nothing.
    engine::Vector3 fadePos{0.0f}; ///< Anchored position at the open end.

    /// Whether the group's own object is active (which it is whenever this component runs).
    bool visible() const override;
    /// Stops the running animation and plays the new one from the buttons' current poses.
    void setVisible(bool value) override;

    engine::Routine fadeE(bool value, std::vector<Ref<engine::Selectable>> buttons);

    /// The pose of a child at t (0 closed, 1 open) while opening (`value`) or closing.
    void _anglesZ(engine::RectTransform* child, bool value, float t) const;
    void _alpha(engine::RectTransform* child, bool value, float t) const;
    void _pos(engine::RectTransform* child, bool value, float t) const;

    static void reflect(engine::Type<ButtonGroupAnimation>& type);

protected:
    void start() override;

private:
    engine::Routine fadeA(bool value, std::vector<Ref<engine::Selectable>> buttons);
    engine::Routine fadeB(bool value, std::vector<Ref<engine::Selectable>> buttons);
    /// The animated child of a button; none, logged, when `childName` names none (it stays as is).
    engine::RectTransform* child(engine::Selectable* button) const;
    std::vector<Ref<engine::RectTransform>>
    childrenOf(const std::vector<Ref<engine::Selectable>>& buttons) const;
    static void switchOff(const std::vector<Ref<engine::Selectable>>& buttons);
    void pose(engine::RectTransform* child, bool value, float t) const;
};

} // namespace Quel::UI
