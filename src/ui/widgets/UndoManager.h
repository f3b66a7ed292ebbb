#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Quel::UI {

/// A bounded history of paired undo and redo actions. A change is recorded as `addUndo(name, ...)`,
/// then the change, then `addRedo(name, ...)`. Protocol mistakes are logged and worked around.
class UndoManager {
public:
    using Action = std::function<void()>;

    struct DoData {
        std::string name;
        Action undo;
        Action redo;
        Action onRemove; ///< Runs when the record falls out of the history; may be empty.
    };

    /// Most records kept; at least 1 (smaller values count as 1).
    int historySize = 48;

    void addUndo(const std::string& name, Action _undo);
    void addRedo(const std::string& name, Action _redo);
    /// Drops every undone record (without `onRemove`), appends this one and trims the oldest.
    void add(DoData doInfo);
    void undo();
    void redo();
    /// Forgets everything, calling no `onRemove`.
    void clear();

    bool hasUndo() const { return vCurIndex >= 0; }
    bool hasRedo() const { return vCurIndex < static_cast<int>(vDoList.size()) - 1; }
    int curIndex() const { return vCurIndex; }
    const std::vector<DoData>& records() const { return vDoList; }
    bool adding() const { return adding_; }

private:
    std::vector<DoData> vDoList; ///< Oldest first.
    int vCurIndex = -1;          ///< The record the next undo reverts; -1 for none.
    bool adding_ = false;        ///< An undo was added and waits for its redo.
};

} // namespace Quel::UI
