#pragma once

#include "engine/core/Script.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// A button's feel: pressed, its icon jumps to 1.5 times its size and a click sounds (its own audio
/// source, else the UI manager's); released, it springs back past 1 to exactly 1 in 0.5 s of real
/// time, so it also springs while the game is paused. Hovering plays the hover sound.
class ButtonAnimation : public engine::Script,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    static constexpr float pressedScale = 1.5f;
    static constexpr float springTime = 0.5f; ///< Seconds of real time.

    /// The child "icon"; else, on a toggle, its check graphic while on and its background while
    /// off; else none.
    virtual engine::Object* target() const;

    void onPointerEnter(engine::PointerEventData& pointer) override;
    void onPointerDown(engine::PointerEventData& pointer) override;
    void onPointerUp(engine::PointerEventData& pointer) override;
    engine::Routine onPointerUpE(engine::PointerEventData* pointer, Ref<engine::Object> target);

    static void reflect(engine::Type<ButtonAnimation>& type);
};

} // namespace Quel::UI
