#pragma once

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/core/IJoystickHandler.h"
#include "ui/controls/HandlerRef.h"

#include <optional>

namespace engine {
class Image;
class PointerEventData;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// A pad that lies in the world and moves under the finger: the pad jumps to the press point on its
/// own plane, the knob follows the finger within `range` world units, and the receiver gets the
/// knob's offset over `range` from the frame after the press.
class UIAxis : public engine::Script, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    float range = 1.0f;    ///< World units of the knob's travel.
    float rangeSqr = 1.0f; ///< `range` squared, taken at creation.
    float buttonAlphaInIdle = 0.2f;
    Ref<engine::Image> image; ///< The knob picture; default the child "image".
    Ref<engine::Object> imageT;
    engine::Vector3 originalPosition{0.0f};

    IJoystickHandler* handler() const { return handler_.get(); }
    void setHandler(IJoystickHandler* h) { handler_ = h; }

    void beginState(const engine::PointerEventData& pointer);
    void updateState(const engine::PointerEventData& pointer);
    void endState();
    engine::Routine onPointerMove(int pointerId);

    void onPointerDown(engine::PointerEventData& pointer) override;
    void onPointerUp(engine::PointerEventData& pointer) override;

    static void reflect(engine::Type<UIAxis>& type);

protected:
    void awake() override;
    void onDisable() override;

private:
    /// Where the pointer's ray meets the pad's plane; none when it misses.
    std::optional<engine::Vector3> onPlane(const engine::PointerEventData& pointer) const;
    engine::Vector2 direction() const;

    HandlerRef<IJoystickHandler> handler_;
    bool held_ = false;
    int pointerId_ = 0;
};

} // namespace Quel::UI
