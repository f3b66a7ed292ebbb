#pragma once

#include "foundation/core/EventReceiver.h"

#include "engine/core/Script.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quel {

/// Publishes the events declared by the scripts on its object (enums registered with
/// `QUEL_EVENTS`). The full names of all of them, sorted, give each event its number; at most 32,
/// as a receiver's mask holds 32 bits.
class _EventSender : public engine::Script {
public:
    static constexpr int kMaxEvents = 32;

    /// The full names of the events known here, sorted (letters without case first, lower case
    /// before upper case on a tie).
    std::vector<std::string> eventNames;

    /// Collects the event names of every other script on this object again, in component order,
    /// and sorts them. More than 32 are logged; those past the 32nd reach nobody.
    void refresh();
    /// Appends the events declared by `type` and its bases (below the script base), logging names
    /// already listed.
    static void getEventNames(const engine::TypeInfo& type, std::vector<std::string>& eventNames);
    /// "Class.Enum.value"; empty when the enum is not registered.
    static std::string getEventFullName(const engine::TypeInfo& enumType, int64_t value);
    template <class E>
        requires std::is_enum_v<E>
    static std::string getEventFullName(E e)
    {
        const engine::TypeInfo* t = engine::TypeRegistry::of<E>();
        return t ? getEventFullName(*t, static_cast<int64_t>(e)) : std::string();
    }
    /// The event's number, or -1 (logged) when it is unknown here.
    int getEventIndex(std::string_view fullName);

    virtual engine::RoutineHandle _play(const std::string& eventname, engine::Script& sender,
                                        const std::vector<engine::Value>& values) = 0;
    virtual void _stop(const std::string& eventname) = 0;
    template <class E>
        requires std::is_enum_v<E>
    engine::RoutineHandle _play(E e, engine::Script& sender, const std::vector<engine::Value>& values = {})
    {
        return _play(getEventFullName(e), sender, values);
    }
    template <class E>
        requires std::is_enum_v<E>
    void _stop(E e)
    {
        _stop(getEventFullName(e));
    }

    /// Plays an event through the sender on `sender`'s object: the handle of the first routine
    /// started, or none.
    template <class E>
        requires std::is_enum_v<E>
    static engine::RoutineHandle play(engine::Script& sender, E e, const std::vector<engine::Value>& values = {})
    {
        _EventSender* s = senderOf(sender);
        return s ? s->_play(getEventFullName(e), sender, values) : engine::RoutineHandle();
    }
    template <class E>
        requires std::is_enum_v<E>
    static void stop(engine::Script& sender, E e)
    {
        if (_EventSender* s = senderOf(sender)) {
            s->_stop(getEventFullName(e));
        }
    }
    /// Stops every routine of every event played through the sender on `sender`'s object.
    static void stopAll(engine::Script& sender);

    static void reflect(engine::Type<_EventSender>& type);

protected:
    void awake() override;

private:
    /// The sender on the script's object; logged when there is none.
    static _EventSender* senderOf(engine::Script& sender);
};

/// The event sender: hands each played event to the receivers below it that subscribe to it.
class EventSender : public _EventSender {
public:
    /// Scene data; else, at creation, every `EventReceiver` on this object and its descendants
    /// (inactive ones too) whose nearest sender upwards is this one.
    std::vector<engine::Ref<EventReceiver>> receivers;

    /// The receivers, in list order, whose mask has the event's bit; none for an unknown name.
    std::vector<EventReceiver*> getReceivers(std::string_view fullName);

    using _EventSender::_play;
    using _EventSender::_stop;
    /// Starts on this component the routine of each receiver of the event; logs a warning when the
    /// event has no receiver.
    engine::RoutineHandle _play(const std::string& eventname, engine::Script& sender,
                                const std::vector<engine::Value>& values) override;
    /// Stops the routines last started for the event's receivers.
    void _stop(const std::string& eventname) override;

    static void reflect(engine::Type<EventSender>& type);

protected:
    void awake() override;
};

} // namespace Quel
