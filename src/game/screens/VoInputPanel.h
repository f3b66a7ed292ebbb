#pragma once

#include "engine/core/Script.h"

namespace engine {
class Transform;
template <class T>
class Type;
} // namespace engine

/// Beside the in-game display's panel: each time the panel is shown, it connects the on-screen
/// joysticks and jump buttons of its view "view_input" to the handlers on the player's climber.
class VoInputPanel : public engine::Script {
public:
    void onPanelVisible(bool v);
    /// Binds again on every call; a control or handler that is missing is the scene checker's report.
    void setActorInput(engine::Transform* actorT);

    static void reflect(engine::Type<VoInputPanel>& type);
};
