#pragma once

#include "engine/core/Script.h"
#include "foundation/easing/Equations.h"

namespace engine {
template <class T>
class Type;
}

/// A platform that travels along the waypoints under `pathRoot`, leg after leg, for ever. It moves its
/// transform directly (a kinematic body on it glides and carries what stands on it).
class VoFloatingIsland : public engine::Script {
public:
    bool playAtStart = true;            ///< False: the platform stays at the first waypoint.
    Ref<engine::Object> pathRoot;       ///< Its children, two or more, are the waypoints in child order.
    float time = 1.0f;                  ///< Seconds of game time for each leg.
    Quel::Equations::Enum equation = Quel::Equations::Enum::linear;

    /// The travel loop, started at creation.
    Routine play();

    static void reflect(engine::Type<VoFloatingIsland>& type);

protected:
    void awake() override;
};
