/*
 * Gives the events declared by the scripts on an object their numbers, and starts the routines of
 * the receivers subscribed to a played event. `refresh` collects the full names and sorts them; a
 * name's place in `eventNames` is both its number and its bit in a receiver's mask. `_play` turns
 * the name into a number, picks the receivers with that bit and runs their routines on the sender,
 * leaving each handle in its receiver, where `_stop` finds it. Before `awake` has filled
 * `eventNames`, no event is known.
 */
#include "foundation/core/EventSender.h"

#include "foundation/core/EventAttribute.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"

#include <algorithm>
#include <cctype>

REGISTER_TYPE(Quel::_EventSender);
REGISTER_TYPE(Quel::EventSender);
REGISTER_TYPE(Quel::EventReceiver);

namespace Quel {

namespace Log = engine::Log;

namespace {

// The usual alphabetical order of names: letters compared without case first, then lower case
// before upper case at the first place where only the case differs.
bool alphabetical(const std::string& a, const std::string& b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y;
        }
    }
    // A name that is the beginning of the other comes first: "open" before "opened".
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    // Here the names differ at most in case, so the first unequal pair is one lower and one upper
    // case letter: "open" comes before "Open".
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return std::islower(static_cast<unsigned char>(a[i])) != 0;
        }
    }
    // Equal names give false, as `std::sort` needs a strict order.
    return false;
}

} // namespace

void EventReceiver::reflect(engine::Type<EventReceiver>& type)
{
    type.field("_events", &EventReceiver::_events);
}

void _EventSender::reflect(engine::Type<_EventSender>& type)
{
    type.method("refresh", &_EventSender::refresh);
}

void _EventSender::awake()
{
    refresh();
}

void _EventSender::refresh()
{
    // Without this a second call would find every name already listed and log it as a duplicate.
    eventNames.clear();
    for (engine::Script* s : object().getComponents<engine::Script>()) {
        if (s != this && s->type()) {
            getEventNames(*s->type(), eventNames);
        }
    }
    // Numbers depend on the whole set of names. With "Door.Sound.close" and "Door.Sound.open",
    // open is 1 and its mask bit is 2; adding "Door.Sound.creak" makes open 2 with bit 4, so masks
    // saved in scenes must be set again.
    std::sort(eventNames.begin(), eventNames.end(), alphabetical);
    if (eventNames.size() > static_cast<std::size_t>(kMaxEvents)) {
        Log::error("eventNames.Count > 32  eventNames.Count=" + std::to_string(eventNames.size()), this);
    }
}

void _EventSender::getEventNames(const engine::TypeInfo& type, std::vector<std::string>& eventNames)
{
    const engine::TypeInfo* script = engine::TypeRegistry::of<engine::Script>();
    // Goes from the class up through its bases, so an inherited enum is listed under the class
    // that declares it. Two scripts sharing such a base bring the same names, and the second set
    // is logged and dropped.
    for (const engine::TypeInfo* t = &type; t && t != script; t = t->base()) {
        for (const engine::TypeInfo* nested : t->nestedTypes()) {
            if (!nested->isEnum() || !nested->hasAttribute<EventAttribute>()) {
                continue;
            }
            for (const engine::EnumValue& v : nested->enumValues()) {
                std::string fullName = getEventFullName(*nested, v.value);
                if (std::find(eventNames.begin(), eventNames.end(), fullName) != eventNames.end()) {
                    Log::error("eventNames.Contains(fullName) == true  eventName=" + fullName);
                } else {
                    eventNames.push_back(std::move(fullName));
                }
            }
        }
    }
}

std::string _EventSender::getEventFullName(const engine::TypeInfo& enumType, int64_t value)
{
    const engine::TypeInfo* owner = enumType.outerType();
    std::string name = owner ? std::string(owner->shortName()) + "." : std::string();
    return name + std::string(enumType.shortName()) + "." + std::string(enumType.enumName(value));
}

int _EventSender::getEventIndex(std::string_view fullName)
{
    auto it = std::find(eventNames.begin(), eventNames.end(), fullName);
    if (it == eventNames.end()) {
        Log::error("can not find fullName=" + std::string(fullName) +
                       "  eventNames.Count=" + std::to_string(eventNames.size()),
                   this);
        return -1;
    }
    return static_cast<int>(it - eventNames.begin());
}

_EventSender* _EventSender::senderOf(engine::Script& sender)
{
    auto* s = sender.getComponent<_EventSender>();
    if (!s) {
        Log::error("eventSender == null", &sender);
    }
    return s;
}

void _EventSender::stopAll(engine::Script& sender)
{
    if (_EventSender* s = senderOf(sender)) {
        s->stopAllRoutines();
    }
}

void EventSender::reflect(engine::Type<EventSender>& type)
{
    type.base<_EventSender>().field("receivers", &EventSender::receivers);
}

void EventSender::awake()
{
    // The names are collected first, whether or not the scene supplies the receivers.
    _EventSender::awake();
    // A list from the scene is taken as it is; the search below doesn't add to it.
    if (!receivers.empty()) {
        return;
    }
    for (EventReceiver* r : object().getComponentsInChildren<EventReceiver>(true)) {
        // The search also goes through objects below a nested sender; those receivers belong to
        // that sender and are left out.
        if (r->object().getComponentInParent<EventSender>(true) == this) {
            receivers.emplace_back(r);
        }
    }
}

std::vector<EventReceiver*> EventSender::getReceivers(std::string_view fullName)
{
    std::vector<EventReceiver*> out;
    int index = getEventIndex(fullName);
    if (index < 0 || index >= kMaxEvents) {
        return out;
    }
    // The shift is unsigned because number 31 would reach the sign bit of an int. Number 3 gives
    // 8, which a mask of 10 (bits 1 and 3) contains.
    const uint32_t bit = uint32_t{1} << index;
    for (const engine::Ref<EventReceiver>& r : receivers) {
        if (r && (static_cast<uint32_t>(r->events()) & bit) != 0) {
            out.push_back(r.get());
        }
    }
    return out;
}

engine::RoutineHandle EventSender::_play(const std::string& eventname, engine::Script& sender,
                                         const std::vector<engine::Value>& values)
{
    std::vector<EventReceiver*> found = getReceivers(eventname);
    if (found.empty()) {
        Log::warning(textForm() + ".receCount <= 0  eventname=" + eventname, this);
        return {};
    }
    engine::RoutineHandle first;
    for (EventReceiver* r : found) {
        engine::Routine routine = r->rece(eventname, engine::Ref<engine::Script>(&sender), values);
        // Started on the sender, so `stopAll` reaches it. A receiver that returns no routine loses
        // its earlier handle.
        r->routine = routine ? startRoutine(std::move(routine)) : engine::RoutineHandle();
        // The caller gets the first valid handle only; the other routines are reached through
        // their receivers.
        if (!first) {
            first = r->routine;
        }
    }
    return first;
}

void EventSender::_stop(const std::string& eventname)
{
    for (EventReceiver* r : getReceivers(eventname)) {
        if (r->routine) {
            stopRoutine(r->routine);
        }
    }
}

} // namespace Quel
