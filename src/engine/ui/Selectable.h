#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

/// The base of the controls: whether it takes input, and the tint its target graphic shows for
/// each state. It is interactable only while its own flag and every canvas group above allow it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    /// Tints over the target graphic's colour for each state; faded over `fadeDuration` seconds of
    /// unscaled time.
    struct ColorBlock {
        Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;

        static void reflect(Type<ColorBlock>& type);
    };

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    /// Its own flag and the canvas groups above.
    bool isInteractable() const;

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic that shows the state; the graphic on the same object by default.
    Ref<Graphic> targetGraphic;

    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    /// Makes this the event system's selected object.
    void select();

    void onPointerDown(PointerEventData& pointer) override;
    void onPointerUp(PointerEventData& pointer) override;
    void onPointerEnter(PointerEventData& pointer) override;
    void onPointerExit(PointerEventData& pointer) override;
    void onSelect() override {}
    void onDeselect() override {}

    static void reflect(Type<Selectable>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class UISystem;
    /// Shows the current state on the target graphic, fading unless `instant`.
    void refreshState(bool instant);

    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    State shown_ = State::Normal;
    bool shownOnce_ = false;
};

} // namespace engine
