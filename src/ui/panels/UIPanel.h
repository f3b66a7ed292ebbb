#pragma once

#include "engine/core/Script.h"
#include "ui/panels/UIInterfaces.h"

#include <string>
#include <string_view>

namespace engine {
class RectTransform;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// One screen or overlay of the UI, a direct child of the UI root: its channel, its visibility, its
/// view children (direct children whose names contain "view"), and the fades through which it is
/// shown and hidden. Every change of visibility is told by name to the panel's own scripts
/// ("onPanelVisible") and to the `IUIElement`s below it.
class UIPanel : public engine::Script {
public:
    enum class VisibleStateInAwake { Show = 0, Hide = 1, FadeIn = 2 };
    enum class FadeState { None = 0, Fadeout = 1, Fadein = 2 };

    /// The first channel handed out to panels with `newChannel`; 0 to 15 are fixed channels.
    static constexpr int ChannelBeginNum = 16;
    static constexpr std::string_view ui_view_name = "view";

    bool newChannel = false; ///< Take a fresh channel from 16 upward each time the panel is shown.
    int channel = 0;         ///< 0..15 for a fixed channel; the slot taken when `newChannel` is set.
    bool miniLoadingEnable = true; ///< Show the busy overlay while `IOnLoadUI` work runs before a fade-in.
    VisibleStateInAwake visibleStateInAwake = VisibleStateInAwake::Hide;
    bool autoDestroy = true; ///< Destroyed at every scene unload; boot-scene screens clear it.
    int siblingIndex = 0;    ///< Taken when the panel moves itself under the UI root.
    bool positionX2Zero = true;
    bool positionY2Zero = true;

    bool visible() const { return vVisible; }
    /// Setting the value it already has is logged and changes nothing.
    void setVisible(bool v);

    void panelVisible(bool v);
    /// Switches every direct child whose name contains "view".
    void viewVisible(bool v);
    void enableUI();
    void disableUI();
    void updateUI();

    engine::RectTransform* view() const;
    engine::RectTransform* getView(std::string_view viewName) const;

    FadeState fadeState() const;
    void setFadeState(FadeState state);
    bool fading() const { return fadeState() != FadeState::None; }
    bool fadeout() const { return fadeState() == FadeState::Fadeout; }
    bool fadein() const { return fadeState() == FadeState::Fadein; }

    /// The manager's fade sequences for this panel; nothing runs until the routine is run.
    engine::Routine In();
    engine::Routine Out();
    engine::Routine fadeInForce();
    /// `back` becomes this panel's way back (its `BPanel`), then `In()`.
    engine::Routine In(UIPanel* back);
    void startIn();
    void startOut();
    void startIn(UIPanel* back);
    void addHistory(UIPanel* back);
    /// Sends "on_back" to the panel's own scripts; a receiver is required.
    void inBackPanel();

    void onSceneUnloaded(int sceneIndex);

    static void reflect(engine::Type<UIPanel>& type);

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine startE();
    /// The creation step stopped early: another panel of this name is already under the root, so
    /// this one stays where it is and does nothing.
    bool skipped_ = false;
    bool awoken_ = false; ///< The creation step has run.
    bool vVisible = false;
};

/// A panel tied to `target`: the target is hidden with this panel at creation.
class UIPanelBinding : public engine::Script, public IUIPanelBinding {
public:
    Ref<UIPanel> target;

    UIPanel* getTarget() override { return target.get(); }

    static void reflect(engine::Type<UIPanelBinding>& type);

protected:
    void start() override;
};

} // namespace Quel::UI

namespace Quel::UI3D {

/// A panel placed in the world: views shown and hidden, with no channel and no fade.
class UI3DPanel : public engine::Script {
public:
    static constexpr std::string_view ui_view_name = "view";

    bool visible() const { return vVisible; }
    /// Setting the value it already has is logged and applied anyway.
    void setVisible(bool v);
    void panelVisible(bool v);
    void viewVisible(bool v);

    static void reflect(engine::Type<UI3DPanel>& type);

private:
    bool vVisible = false;
};

} // namespace Quel::UI3D
