/*
 * Connects the controls of the settings screen to the shared settings object. The working handlers
 * come in pairs: one ending in _updateUI writes the stored state into its control, and its partner
 * passes a tap on to the settings. Changes reach the object at once, but save() is called only
 * when the panel hides. Without a settings object the toggles show off and taps change nothing.
 */
#include "game/screens/VoSettingPanel.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/core/QuelSetting.h"
#include "ui/controls/ControlHandlers.h"

#include <algorithm>

REGISTER_TYPE(VoSettingPanel);

namespace {
Quel::QuelSetting* settings()
{
    return Quel::QuelSetting::singleton();
}

// The toggles show the stored state without telling their handlers, which would store it again.
void show(engine::Toggle* t, bool on)
{
    Quel::UI::ToggleHandler::setValueOnly(t, on);
}
} // namespace

void VoSettingPanel::reflect(engine::Type<VoSettingPanel>& type)
{
    type.base<Quel::Singleton<VoSettingPanel>>()
        .method("onViewLoadComplete", &VoSettingPanel::onViewLoadComplete)
        .method("onPanelVisible", &VoSettingPanel::onPanelVisible)
        .method("on_volume_updateUI", &VoSettingPanel::on_volume_updateUI)
        .method("on_volume", &VoSettingPanel::on_volume)
        .method("on_bloom_updateUI", &VoSettingPanel::on_bloom_updateUI)
        .method("on_bloom", &VoSettingPanel::on_bloom)
        .method("on_depthOfField_updateUI", &VoSettingPanel::on_depthOfField_updateUI)
        .method("on_depthOfField", &VoSettingPanel::on_depthOfField)
        .method("on_quality_updateUI", &VoSettingPanel::on_quality_updateUI)
        .method("on_quality", &VoSettingPanel::on_quality)
        .method("on_ipChange", &VoSettingPanel::on_ipChange)
        .method("on_ip_updateUI", &VoSettingPanel::on_ip_updateUI)
        .method("on_ipEnd", &VoSettingPanel::on_ipEnd);
}

void VoSettingPanel::onPanelVisible(bool v)
{
    if (!v && settings()) {
        settings()->save();
    }
}

void VoSettingPanel::on_volume_updateUI(engine::Toggle* t)
{
    // The stored volume is a number and the control has two states, so anything above 0 shows as
    // on.
    show(t, settings() && settings()->volume() > 0.0f);
}

void VoSettingPanel::on_volume(engine::Toggle* t)
{
    if (settings() && t) {
        // Switching on gives full volume and not the earlier one: a stored 0.4 shows as on, and
        // after off and on again it is 1.
        settings()->setVolume(t->isOn() ? 1.0f : 0.0f);
    }
}

void VoSettingPanel::on_bloom_updateUI(engine::Toggle* t)
{
    show(t, settings() && settings()->bloom());
}

void VoSettingPanel::on_bloom(engine::Toggle* t)
{
    if (settings() && t) {
        settings()->setBloom(t->isOn());
    }
}

void VoSettingPanel::on_depthOfField_updateUI(engine::Toggle* t)
{
    show(t, settings() && settings()->depthOfField());
}

void VoSettingPanel::on_depthOfField(engine::Toggle* t)
{
    if (settings() && t) {
        settings()->setDepthOfField(t->isOn());
    }
}

void VoSettingPanel::on_quality_updateUI(engine::Button* b)
{
    // Either the child or its text component may be absent; then no name is written, but a tap
    // still changes the level.
    engine::Object* icon = b ? b->object().find("icon") : nullptr;
    engine::Text* text = icon ? icon->getComponent<engine::Text>() : nullptr;
    if (text && settings()) {
        text->setText(upperCase(settings()->qualityLevelName()));
    }
}

void VoSettingPanel::on_quality(engine::Button* b)
{
    if (settings()) {
        // There is no upper bound on this line; going from the last level back to the first is up
        // to setQualityLevel.
        settings()->setQualityLevel(settings()->qualityLevel() + 1);
    }
    // Comes after the change, so the name is read back from the settings and matches the level
    // they accepted.
    on_quality_updateUI(b);
}

std::string VoSettingPanel::upperCase(std::string name)
{
    // Works on ASCII codes and so does not depend on the locale: 'h' is 104, and 104 - 97 + 65
    // gives 72, 'H'. The bytes of multi-byte UTF-8 characters lie outside a to z and pass
    // unchanged.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return name;
}
