/*
 * Keeps the console entries that game code registers, and lets them be read as JSON and set by
 * name. The static functions reach the list through the current world, so the same call made under
 * another world works on another list. The typed registration functions fill in one entry each and
 * pass it to a common add, where the name is the key. Reading and setting both start from the
 * accessor that first drops entries whose owner is gone, so their callbacks are not called. An
 * exception from a callback passes through to the caller.
 */
#include "engine/platform/DebugConsole.h"

#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using nlohmann::json;

const char* consoleEntryKindName(ConsoleEntryKind kind)
{
    switch (kind) {
    case ConsoleEntryKind::Label:
        return "label";
    case ConsoleEntryKind::Button:
        return "button";
    case ConsoleEntryKind::Toggle:
        return "toggle";
    case ConsoleEntryKind::Number:
        return "number";
    case ConsoleEntryKind::Choice:
        return "choice";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new kind is not handled.
    return "label";
}

DebugConsole& DebugConsole::here()
{
    return World::current().service<DebugConsole>();
}

void DebugConsole::add(ConsoleEntry entry, const Instance* owner)
{
    // The owned flag remembers that there was an owner: once that object is destroyed its
    // reference reads as null, just like that of an entry registered without one.
    if (owner) {
        entry.owner = const_cast<Instance*>(owner);
        entry.owned = true;
    }
    // On a match the whole entry is replaced, kind, callbacks and owner included, and keeps its
    // position in the list.
    auto same = std::find_if(entries_.begin(), entries_.end(),
                             [&](const ConsoleEntry& e) { return e.name == entry.name; });
    if (same != entries_.end()) {
        *same = std::move(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
}

void DebugConsole::addLabel(std::string name, std::function<std::string()> text, const Instance* owner)
{
    ConsoleEntry e;
    e.name = std::move(name);
    e.kind = ConsoleEntryKind::Label;
    e.text = std::move(text);
    here().add(std::move(e), owner);
}

void DebugConsole::addButton(std::string name, std::function<void()> press, const Instance* owner)
{
    ConsoleEntry e;
    e.name = std::move(name);
    e.kind = ConsoleEntryKind::Button;
    e.press = std::move(press);
    here().add(std::move(e), owner);
}

void DebugConsole::addToggle(std::string name, std::function<bool()> get, std::function<void(bool)> set,
                             const Instance* owner)
{
    ConsoleEntry e;
    e.name = std::move(name);
    e.kind = ConsoleEntryKind::Toggle;
    e.flag = std::move(get);
    e.setFlag = std::move(set);
    here().add(std::move(e), owner);
}

void DebugConsole::addNumber(std::string name, float min, float max, std::function<float()> get,
                             std::function<void(float)> set, const Instance* owner)
{
    ConsoleEntry e;
    e.name = std::move(name);
    e.kind = ConsoleEntryKind::Number;
    // Bounds given in the wrong order are swapped: 10 and 2 become the range 2 to 10. The slider
    // and the range check in apply rely on min not exceeding max.
    e.min = std::min(min, max);
    e.max = std::max(min, max);
    e.number = std::move(get);
    e.setNumber = std::move(set);
    here().add(std::move(e), owner);
}

void DebugConsole::addChoice(std::string name, std::vector<std::string> choices, std::function<int()> get,
                             std::function<void(int)> set, const Instance* owner)
{
    ConsoleEntry e;
    e.name = std::move(name);
    e.kind = ConsoleEntryKind::Choice;
    e.choices = std::move(choices);
    e.choice = std::move(get);
    e.setChoice = std::move(set);
    here().add(std::move(e), owner);
}

void DebugConsole::remove(std::string_view name)
{
    // A name that is not registered changes nothing.
    std::erase_if(here().entries_, [&](const ConsoleEntry& e) { return e.name == name; });
}

void DebugConsole::removeOwnedBy(const Instance* owner)
{
    // The owned test keeps entries registered without an owner from matching a null argument.
    std::erase_if(here().entries_, [&](const ConsoleEntry& e) { return e.owned && e.owner.get() == owner; });
}

const std::vector<ConsoleEntry>& DebugConsole::entries()
{
    std::vector<ConsoleEntry>& all = here().entries_;
    // Dead entries are removed lazily, here, not at the moment their owner is destroyed.
    std::erase_if(all, [](const ConsoleEntry& e) { return e.owned && !e.owner; });
    // This is the stored list itself, not a copy. Adding, removing or calling this function again
    // can invalidate references and iterators into it.
    return all;
}

bool DebugConsole::isOpen()
{
    return here().open_;
}

void DebugConsole::setOpen(bool open)
{
    here().open_ = open;
}

json DebugConsole::describe()
{
    json out = json::array();
    // Values come from the getters at the time of the call. A missing getter gives the default of
    // its kind: empty text, false or 0.
    for (const ConsoleEntry& e : entries()) {
        json item = {{"name", e.name}, {"kind", consoleEntryKindName(e.kind)}};
        switch (e.kind) {
        case ConsoleEntryKind::Label:
            item["value"] = e.text ? e.text() : std::string();
            break;
        // A button has no state, so its item carries no "value" key.
        case ConsoleEntryKind::Button:
            break;
        case ConsoleEntryKind::Toggle:
            item["value"] = e.flag ? e.flag() : false;
            break;
        case ConsoleEntryKind::Number:
            item["value"] = e.number ? e.number() : 0.0f;
            item["min"] = e.min;
            item["max"] = e.max;
            break;
        case ConsoleEntryKind::Choice:
            item["value"] = e.choice ? e.choice() : 0;
            item["choices"] = e.choices;
            break;
        }
        out.push_back(std::move(item));
    }
    return out;
}

std::string DebugConsole::apply(std::string_view name, const json* value)
{
    // Every refusal below returns its message before a callback runs, so a rejected value changes
    // nothing.
    const std::vector<ConsoleEntry>& all = entries();
    auto it = std::find_if(all.begin(), all.end(), [&](const ConsoleEntry& e) { return e.name == name; });
    if (it == all.end()) {
        return "no console entry named " + std::string(name);
    }
    // A copy: the callback may register or remove entries.
    ConsoleEntry e = *it;
    switch (e.kind) {
    case ConsoleEntryKind::Label:
        return e.name + " is a label: nothing to set";
    case ConsoleEntryKind::Button:
        // Only a null pointer means "no value"; a pointer to a JSON null counts as a value and is
        // refused.
        if (value) {
            return e.name + " is a button: it takes no value";
        }
        if (e.press) {
            e.press();
        }
        return {};
    case ConsoleEntryKind::Toggle:
        // No conversion is tried: 1 and "true" are refused like a missing value.
        if (!value || !value->is_boolean()) {
            return e.name + " is a toggle: it takes true or false";
        }
        if (e.setFlag) {
            e.setFlag(value->get<bool>());
        }
        return {};
    case ConsoleEntryKind::Number: {
        if (!value || !value->is_number()) {
            return e.name + " is a number: it takes a number";
        }
        double v = value->get<double>();
        // Compared as a double, before narrowing to float. The bounds themselves are accepted and
        // nothing is clamped: with the range 0 to 1, 1.5 is refused. NaN would pass both
        // comparisons, hence the finite test.
        if (!std::isfinite(v) || v < e.min || v > e.max) {
            return e.name + " takes " + json(e.min).dump() + " to " + json(e.max).dump() + ", got " +
                   value->dump();
        }
        if (e.setNumber) {
            e.setNumber(static_cast<float>(v));
        }
        return {};
    }
    case ConsoleEntryKind::Choice: {
        // -1 stands for no match. With the choices "low" and "high", both 1 and "high" give 1,
        // while 2, -1, "High" and 1.0 all stay at -1.
        int index = -1;
        if (value && value->is_number_integer()) {
            int64_t i = value->get<int64_t>();
            // The range is checked in 64 bits before the cast, so a large number cannot wrap into
            // a valid index.
            index = i >= 0 && i < static_cast<int64_t>(e.choices.size()) ? static_cast<int>(i) : -1;
        } else if (value && value->is_string()) {
            // The match is exact and case-sensitive; if a text occurs twice, the first index wins.
            auto found = std::find(e.choices.begin(), e.choices.end(), value->get<std::string>());
            index = found == e.choices.end() ? -1 : static_cast<int>(found - e.choices.begin());
        }
        // A missing value, a wrong type and an unknown choice all end here with one message, which
        // lists the choices.
        if (index < 0) {
            return e.name + " is a choice: it takes one of " + json(e.choices).dump() +
                   " or its index, got " + (value ? value->dump() : std::string("nothing"));
        }
        if (e.setChoice) {
            e.setChoice(index);
        }
        return {};
    }
    }
    return {};
}

} // namespace engine
