#pragma once

#include "ui/panels/BasePanel.h"

#include <string>

namespace engine {
class Button;
class InputField;
class Toggle;
template <class T>
class Type;
} // namespace engine

/// The settings screen: sound on or off, bloom, depth of field and the quality level, all on the
/// stored settings, which are written each time the screen closes. Its back button returns to the
/// screen that opened it.
class VoSettingPanel : public Quel::UI::BasePanel<VoSettingPanel> {
public:
    void onViewLoadComplete() {}
    /// Hidden: the settings are stored.
    void onPanelVisible(bool v);

    void on_volume_updateUI(engine::Toggle* t);
    void on_volume(engine::Toggle* t);
    void on_bloom_updateUI(engine::Toggle* t);
    void on_bloom(engine::Toggle* t);
    void on_depthOfField_updateUI(engine::Toggle* t);
    void on_depthOfField(engine::Toggle* t);
    /// The text "icon" on the button shows the level's name in capitals.
    void on_quality_updateUI(engine::Button* b);
    /// The next level, the first after the last.
    void on_quality(engine::Button* b);
    // A field "_ip" may stand in the view; it does nothing.
    void on_ipChange(engine::InputField*) {}
    void on_ip_updateUI(engine::InputField*) {}
    void on_ipEnd(engine::InputField*) {}

    /// `name` in capitals (ASCII letters; the rest stays as it is).
    static std::string upperCase(std::string name);

    static void reflect(engine::Type<VoSettingPanel>& type);
};
