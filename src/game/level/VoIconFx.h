#pragma once

#include "engine/core/Script.h"

namespace engine {
template <class T>
class Type;
}

/// The billboard icon of a pick-up: it always faces the screen, and when the pick-up is collected it
/// rises 2 m while shrinking to nothing in 1 s.
class VoIconFx : public engine::Script {
public:
    /// The collect effect; received by name ("onPlayFx") from the pick-ups.
    Routine onPlayFx();

    static void reflect(engine::Type<VoIconFx>& type);

protected:
    void lateUpdate() override;
};
