/*
 * Keeps a linear history in which vCurIndex splits the records: those up to it can be undone,
 * those after it redone. addUndo opens a record through add, and addRedo completes the record at
 * vCurIndex; adding_ pairs the two calls. undo and redo run the stored actions and move the index
 * by one.
 */
#include "ui/widgets/UndoManager.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Quel::UI {

void UndoManager::add(DoData doInfo)
{
    // With five records and vCurIndex 2, records 3 and 4 go and the new one lands at 3.
    vDoList.erase(vDoList.begin() + (vCurIndex + 1), vDoList.end());
    vDoList.push_back(std::move(doInfo));
    vCurIndex = static_cast<int>(vDoList.size()) - 1;
    const std::size_t limit = static_cast<std::size_t>(std::max(historySize, 1));
    while (vDoList.size() > limit) {
        // Moved out first: the action may look at this history.
        DoData oldest = std::move(vDoList.front());
        // List and index shrink together before onRemove runs, so the action sees a consistent
        // history.
        vDoList.erase(vDoList.begin());
        --vCurIndex;
        if (oldest.onRemove) {
            oldest.onRemove();
        }
    }
}

void UndoManager::addUndo(const std::string& name, Action _undo)
{
    if (adding_) {
        engine::Log::error("adding == true");
        return;
    }
    adding_ = true;
    add(DoData{name, std::move(_undo), nullptr, nullptr});
}

void UndoManager::addRedo(const std::string& name, Action _redo)
{
    if (!adding_) {
        engine::Log::error("adding == false");
        return;
    }
    adding_ = false;
    if (vCurIndex < 0) {
        // The history was cleared between the two halves: there is no record to complete.
        engine::Log::error("vCurIndex < 0");
        return;
    }
    DoData& doInfo = vDoList[static_cast<std::size_t>(vCurIndex)];
    if (doInfo.name != name) {
        engine::Log::error("doInfo.name != name");
    }
    if (doInfo.redo) {
        engine::Log::error("doInfo.redo != null");
    }
    doInfo.redo = std::move(_redo);
}

void UndoManager::undo()
{
    if (vCurIndex < 0) {
        return;
    }
    // Index moves after the action here but before it in redo, so curIndex() names the running
    // record in both.
    Action action = vDoList[static_cast<std::size_t>(vCurIndex)].undo;
    if (action) {
        action();
    }
    --vCurIndex;
}

void UndoManager::redo()
{
    if (!hasRedo()) {
        return;
    }
    ++vCurIndex;
    Action action = vDoList[static_cast<std::size_t>(vCurIndex)].redo;
    if (!action) {
        engine::Log::error("doInfo.redo == null");
        return;
    }
    action();
}

void UndoManager::clear()
{
    vDoList.clear();
    vCurIndex = -1;
}

} // namespace Quel::UI
