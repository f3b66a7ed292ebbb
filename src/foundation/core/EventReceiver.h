#pragma once

#include "engine/core/Script.h"
#include "engine/core/Value.h"

#include <string>
#include <vector>

namespace Quel {

/// Receives the events of the nearest `EventSender` above it (or on its own object) whose numbers
/// are set in its mask. Each event received starts the routine `rece` returns, on the sender.
class EventReceiver : public engine::Script {
public:
    /// Bit i set: event number i is received. Scene data.
    int32_t _events = 0;
    /// The last routine started for this receiver; none when its last `rece` returned none.
    engine::RoutineHandle routine;

    int32_t events() const { return _events; }

    /// The routine for one event (none to start nothing). It runs on the sender component, so it
    /// ends with the sender's object.
    virtual engine::Routine rece(std::string _event, engine::Ref<engine::Script> sender,
                                 std::vector<engine::Value> values) = 0;

    static void reflect(engine::Type<EventReceiver>& type);
};

} // namespace Quel
