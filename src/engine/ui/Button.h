#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// Announces a click (a press and a release over it with the left button or a finger) while it is
/// enabled and interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    /// What a click does: `onClick`, when enabled and interactable.
    void press();

    void onPointerClick(PointerEventData& pointer) override;

    static void reflect(Type<Button>& type);
};

} // namespace engine
