#pragma once

#include "engine/ui/UIEvent.h"
#include "foundation/core/Singleton.h"
#include "ui/panels/UIPanel.h"

#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class Camera;
class EventSystem;
class RectTransform;
} // namespace engine

namespace Quel::UI {

class IUIPanelFader;
class MessageBox;

/// The UI root's component. It keeps the channel table (the panel shown on each channel), the fade
/// state of each channel (any change also switches the UI's pointer input: off while a fade runs),
/// and the fade sequences through which every panel is shown and hidden. Routines that must outlive
/// their starter (toasts) run on it.
class UIManager : public Singleton<UIManager> {
public:
    /// Seconds of each dimming step of `fadeInForce`.
    static constexpr float fadeForceTime = 0.5f;

    /// Turns the UI's pointer input off for its lifetime and back on at its end.
    class InputDisable {
    public:
        InputDisable();
        ~InputDisable();
        InputDisable(const InputDisable&) = delete;
        InputDisable& operator=(const InputDisable&) = delete;
    };

    Ref<engine::AudioClip> clickSound;
    Ref<engine::AudioClip> hoverSound;
    /// The new current panel (or none) and the one it replaced (or none) of a changed slot.
    engine::UIEvent<UIPanel*, UIPanel*> onCurPanelChanged;

    /// The UI root's rectangle, none without a manager.
    static engine::RectTransform* singletonRT();
    /// The first component on the UI root that is a panel fader.
    static IUIPanelFader* fader();

    engine::Camera* GUICamera() const;
    /// The dialog on the root's child "messageBox", none without one.
    MessageBox* messageBox() const;
    int layer() const;
    bool inputEnabled() const;
    void setInputEnabled(bool on);

    // --- the channel table ---
    UIPanel* getCurPanel(int channel) const;
    bool hasCurPanel(int channel) const;
    engine::RectTransform* getCurPanelT(int channel) const;
    /// The non-empty slots in channel order (a snapshot).
    std::vector<UIPanel*> getCurPanels() const;
    void setCurPanel(UIPanel* panel);
    void removeCurPanel(UIPanel* panel);
    int channelCount() const { return static_cast<int>(vCurPanels.size()); }

    // --- fade states ---
    /// Grows the table with `None` entries to cover the channel.
    UIPanel::FadeState getFadingState(int channel);
    /// Stores the state, then switches input on exactly when it is `None`.
    void setFadingState(int channel, UIPanel::FadeState state);

    // --- the fade sequences (nothing runs until the routine is run) ---
    static engine::Routine fadeIn(Ref<UIPanel> panel);
    static engine::Routine fadeOut(Ref<UIPanel> panel);
    static engine::Routine fadeOut(int channel);
    static engine::Routine fadeInForce(Ref<UIPanel> panel);

    void updateCurUIPanel();
    void broadcastMessageToAllPanels(std::string_view methodName, const engine::Value& value = {});
    void broadcastMessageToCurPanels(std::string_view methodName, const engine::Value& value = {});
    void setCurPanelViewAlpha(float a);
    void playClickSound();
    void playHoverSound();
    static std::vector<UIPanel*> getUIBindingTargets(UIPanel* panel);
    static void inAudio(UIPanel* panel);
    static void outAudio(UIPanel* panel);

    static void reflect(engine::Type<UIManager>& type);

protected:
    void awake() override;
    void start() override;

private:
    static void playAt(engine::AudioClip* clip);
    engine::EventSystem* system() const;

    mutable Ref<engine::EventSystem> eventSystem; ///< Its enabled flag is the UI's input switch.
    std::vector<Ref<UIPanel>> vCurPanels;
    std::vector<UIPanel::FadeState> vFadeEnums;
};

} // namespace Quel::UI
