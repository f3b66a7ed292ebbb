#pragma once

#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Instance;
class World;

/// What one entry of the debug console is.
enum class ConsoleEntryKind { Label, Button, Toggle, Number, Choice };

/// One line of the debug console, registered by game code. Which of the callbacks are set depends on
/// the kind: a label shows `text`; a button calls `press`; a toggle reads `flag` and writes `setFlag`;
/// a number reads `number` and writes `setNumber` within [min, max]; a choice reads `choice` (an index
/// into `choices`) and writes `setChoice`.
struct ConsoleEntry {
    std::string name;
    ConsoleEntryKind kind = ConsoleEntryKind::Label;
    std::function<std::string()> text;
    std::function<void()> press;
    std::function<bool()> flag;
    std::function<void(bool)> setFlag;
    std::function<float()> number;
    std::function<void(float)> setNumber;
    float min = 0.0f;
    float max = 1.0f;
    std::vector<std::string> choices;
    std::function<int()> choice;
    std::function<void(int)> setChoice;
    /// The component or object that registered it: the entry goes when its owner is destroyed.
    Ref<Instance> owner;
    bool owned = false;
};

/// The debug console's entries, in the order they were registered; one list per world. The window
/// draws them (it opens by the F1 key or a three-finger tap); headless, the runner's `option` reads
/// and sets the same entries. A name registered again replaces the earlier entry in its place.
class DebugConsole {
public:
    explicit DebugConsole(World&) {}

    static void addLabel(std::string name, std::function<std::string()> text,
                         const Instance* owner = nullptr);
    static void addButton(std::string name, std::function<void()> press, const Instance* owner = nullptr);
    static void addToggle(std::string name, std::function<bool()> get, std::function<void(bool)> set,
                          const Instance* owner = nullptr);
    static void addNumber(std::string name, float min, float max, std::function<float()> get,
                          std::function<void(float)> set, const Instance* owner = nullptr);
    static void addChoice(std::string name, std::vector<std::string> choices, std::function<int()> get,
                          std::function<void(int)> set, const Instance* owner = nullptr);
    static void remove(std::string_view name);
    /// Every entry registered by `owner`.
    static void removeOwnedBy(const Instance* owner);

    /// The live entries (those whose owner is gone are dropped first).
    static const std::vector<ConsoleEntry>& entries();

    static bool isOpen();
    static void setOpen(bool open);

    /// The entries as the runner shows them: [{"name", "kind", "value"?, "min"?, "max"?, "choices"?}].
    static nlohmann::json describe();
    /// Presses a button (no value) or sets a toggle (true or false), a number (within its range) or a
    /// choice (its index or its text). Empty when done, else what was wrong.
    static std::string apply(std::string_view name, const nlohmann::json* value);

private:
    static DebugConsole& here();
    void add(ConsoleEntry entry, const Instance* owner);

    std::vector<ConsoleEntry> entries_;
    bool open_ = false;
};

const char* consoleEntryKindName(ConsoleEntryKind kind);

} // namespace engine
