#pragma once

#include "engine/core/Script.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/core/IButtonHandler.h"
#include "ui/controls/HandlerRef.h"

namespace engine {
class Image;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// An on-screen push button ("jumpA"): down, up, enter and exit go to its receiver, which may
/// serve several buttons. A finger slid onto it without pressing gives `onEnter` and no `onDown`.
class UIButton : public engine::Script,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
public:
    float buttonAlphaInIdle = 0.2f;
    Ref<engine::Image> image; ///< Default the child "image".

    IButtonHandler* handler() const { return handler_.get(); }
    void setHandler(IButtonHandler* h) { handler_ = h; }

    /// The pressed (`active`) or idle look of a picture: with `buttonAlphaInIdle` above 0 the
    /// picture's alpha is 1 or that value; with 0 or less the picture is shown or hidden.
    static void updateImageState(bool active, engine::Image* image, float buttonAlphaInIdle);

    /// Presses and releases the button from something other than a finger (a key, a game pad): the
    /// receiver gets `onDown` and `onUp` as from a finger, and the picture shows the press. A second
    /// press before the release does nothing.
    void steerDown();
    void steerUp();
    bool steered() const { return steered_; }

    void onPointerDown(engine::PointerEventData& pointer) override;
    void onPointerUp(engine::PointerEventData& pointer) override;
    void onPointerEnter(engine::PointerEventData& pointer) override;
    void onPointerExit(engine::PointerEventData& pointer) override;

    static void reflect(engine::Type<UIButton>& type);

protected:
    void awake() override;

private:
    HandlerRef<IButtonHandler> handler_;
    bool steered_ = false;
};

} // namespace Quel::UI
