#include "ui/controls/ButtonGroup.h"

#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/ChildPath.h"

#include <algorithm>

REGISTER_TYPE(Quel::UI::ButtonGroup);
REGISTER_TYPE(Quel::UI::ButtonGroupAnimation);

namespace Quel::UI {

void ButtonGroup::reflect(engine::Type<ButtonGroup>& type)
{
    type.field("toggle", &ButtonGroup::toggle)
        .field("buttons", &ButtonGroup::buttons)
        .method("onValueChangedInvoke", &ButtonGroup::onValueChangedInvoke);
}

void ButtonGroup::awake()
{
    if (!toggle) {
        toggle = getComponentInChildren<engine::Toggle>(true);
    }
    if (buttons.empty()) {
        const std::vector<engine::Object*> children = object().children();
        for (size_t i = 1; i < children.size(); ++i) {
            if (children[i]->compareTag(ignoreTag)) {
                continue;
            }
            if (auto* s = children[i]->getComponent<engine::Selectable>()) {
                buttons.emplace_back(s);
            }
        }
    }
    if (!toggle) {
        // Nothing opens the group: the steps that need the toggle are left out.
        engine::Log::error("toggle == null", this);
    } else {
        listener_ = toggle->onValueChanged.addListener([this](bool v) { onValueChangedInvoke(v); });
        if (!toggle->group()) {
            if (engine::Object* parent = object().parent()) {
                toggle->setGroup(parent->getComponent<engine::ToggleGroup>());
            }
            if (!toggle->group()) {
                engine::Log::error("toggle.group == null", this);
            }
        }
    }
    if (buttons.empty()) {
        engine::Log::error("buttons.Count <= 0", this);
    }
    if (toggle) {
        for (const Ref<engine::Selectable>& b : buttons) {
            if (b) {
                b->object().setActive(toggle->isOn());
            }
        }
    }
}

void ButtonGroup::onDestroy()
{
    if (toggle && listener_ >= 0) {
        toggle->onValueChanged.removeListener(listener_);
    }
}

void ButtonGroup::onValueChangedInvoke(bool value)
{
    if (auto* animation = getComponent<IVisible>()) {
        animation->setVisible(value);
        return;
    }
    for (const Ref<engine::Selectable>& b : buttons) {
        if (b) {
            b->object().setActive(value);
        }
    }
}

void ButtonGroupAnimation::reflect(engine::Type<ButtonGroupAnimation>& type)
{
    type.field("preOneFade", &ButtonGroupAnimation::preOneFade)
        .field("fadeInTime", &ButtonGroupAnimation::fadeInTime)
        .field("fadeOutTime", &ButtonGroupAnimation::fadeOutTime)
        .field("scaleEquation", &ButtonGroupAnimation::scaleEquation)
        .field("childName", &ButtonGroupAnimation::childName)
        .field("alpha", &ButtonGroupAnimation::alpha)
        .field("scale", &ButtonGroupAnimation::scale)
        .field("fadeInAngleZ", &ButtonGroupAnimation::fadeInAngleZ)
        .field("fadeOutAngleZ", &ButtonGroupAnimation::fadeOutAngleZ)
        .field("fadeDis", &ButtonGroupAnimation::fadeDis)
        .field("fadePos", &ButtonGroupAnimation::fadePos)
        .property("visible", &ButtonGroupAnimation::visible, &ButtonGroupAnimation::setVisible);
}

void ButtonGroupAnimation::start()
{
    auto* group = getComponent<ButtonGroup>();
    if (!group) {
        return;
    }
    for (const Ref<engine::Selectable>& b : group->buttons) {
        if (b && !b->getComponent<engine::LayoutElement>()) {
            b->object().addComponent<engine::LayoutElement>();
        }
    }
}

bool ButtonGroupAnimation::visible() const
{
    return object().activeSelf();
}

void ButtonGroupAnimation::setVisible(bool value)
{
    stopAllRoutines();
    auto* group = getComponent<ButtonGroup>();
    startRoutine(fadeE(value, group ? group->buttons : std::vector<Ref<engine::Selectable>>{}));
}

engine::RectTransform* ButtonGroupAnimation::child(engine::Selectable* button) const
{
    if (!button) {
        return nullptr;
    }
    // A button without the child is left as it stands; the log names the missing path.
    engine::Object* c = childName.empty() ? &button->object() : childAtPath(button, childName);
    return c ? engine::RectTransform::of(*c) : nullptr;
}

void ButtonGroupAnimation::_anglesZ(engine::RectTransform* c, bool value, float t) const
{
    const float a = value ? fadeInAngleZ : fadeOutAngleZ;
    if (!c || a == 0.0f) {
        return;
    }
    engine::Vector3 e = c->transform().localEulerAngles();
    e.z = engine::math::lerpAngle(a, 0.0f, t);
    c->transform().setLocalEulerAngles(e);
}

void ButtonGroupAnimation::_alpha(engine::RectTransform* c, bool, float t) const
{
    if (!c || !alpha) {
        return;
    }
    auto paint = [t](engine::Image* image) {
        engine::Color colour = image->color();
        colour.a = t;
        image->setColor(colour);
    };
    if (auto* own = c->getComponent<engine::Image>()) {
        paint(own);
    }
    for (engine::Image* image : c->object().getComponentsInChildren<engine::Image>(false)) {
        if (&image->object() != &c->object()) {
            paint(image);
        }
    }
}

void ButtonGroupAnimation::_pos(engine::RectTransform* c, bool, float t) const
{
    if (!c || fadeDis == engine::Vector3(0.0f)) {
        return;
    }
    c->setAnchoredPosition3D(glm::mix(fadePos + fadeDis, fadePos, t));
}

void ButtonGroupAnimation::pose(engine::RectTransform* c, bool value, float t) const
{
    if (!c) {
        return;
    }
    if (scale) {
        c->transform().setLocalScale(engine::Vector3(t));
    }
    _anglesZ(c, value, t);
    _pos(c, value, t);
    _alpha(c, value, t);
}

engine::Routine ButtonGroupAnimation::fadeE(bool value, std::vector<Ref<engine::Selectable>> buttons)
{
    for (const Ref<engine::Selectable>& b : buttons) {
        if (b) {
            if (auto* layout = b->getComponent<engine::LayoutElement>()) {
                layout->setIgnoreLayout(!value);
            }
        }
    }
    if (preOneFade) {
        co_await fadeA(value, std::move(buttons));
    } else {
        co_await fadeB(value, std::move(buttons));
    }
}

engine::Routine ButtonGroupAnimation::fadeA(bool value, std::vector<Ref<engine::Selectable>> buttons)
{
    if (!value) {
        // The last button closes first.
        std::reverse(buttons.begin(), buttons.end());
    }
    const std::vector<Ref<engine::RectTransform>> children = childrenOf(buttons);
    if (value) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]) {
                buttons[i]->object().setActive(true);
                _anglesZ(children[i].get(), value, 0.0f);
                _pos(children[i].get(), value, 0.0f);
                _alpha(children[i].get(), value, 0.0f);
            }
        }
    }
    const TimeEquation curve(scaleEquation);
    for (const Ref<engine::RectTransform>& c : children) {
        for (float v : curve.playRealtime(value ? fadeInTime : fadeOutTime, !value)) {
            pose(c.get(), value, v);
            co_await engine::nextFrame();
        }
    }
    if (!value) {
        switchOff(buttons);
    }
}

engine::Routine ButtonGroupAnimation::fadeB(bool value, std::vector<Ref<engine::Selectable>> buttons)
{
    const std::vector<Ref<engine::RectTransform>> children = childrenOf(buttons);
    const TimeEquation curve(scaleEquation);
    for (float v : curve.playRealtime(value ? fadeInTime : fadeOutTime, !value)) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] && value) {
                buttons[i]->object().setActive(true);
            }
            pose(children[i].get(), value, v);
        }
        co_await engine::nextFrame();
    }
    if (!value) {
        switchOff(buttons);
    }
}

std::vector<engine::Ref<engine::RectTransform>>
ButtonGroupAnimation::childrenOf(const std::vector<Ref<engine::Selectable>>& buttons) const
{
    std::vector<Ref<engine::RectTransform>> out;
    out.reserve(buttons.size());
    for (const Ref<engine::Selectable>& b : buttons) {
        out.emplace_back(child(b.get()));
    }
    return out;
}

void ButtonGroupAnimation::switchOff(const std::vector<Ref<engine::Selectable>>& buttons)
{
    for (const Ref<engine::Selectable>& b : buttons) {
        if (b) {
            b->object().setActive(false);
        }
    }
}

} // namespace Quel::UI
