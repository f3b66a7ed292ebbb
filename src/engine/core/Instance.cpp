/*
 * Keeps the global slot table behind instance ids. The constructor takes a slot, the destructor
 * returns it under a new generation, and resolve compares generations to tell a live id from a
 * stale one.
 */
#include "engine/core/Instance.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Instance* instance = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never handed out
    std::vector<uint32_t> free;
    std::size_t live = 0;
};

Table& table()
{
    static Table t;
    return t;
}

} // namespace

Instance::Instance()
{
    Table& t = table();
    uint32_t index;
    if (t.free.empty()) {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    } else {
        index = t.free.back();
        t.free.pop_back();
    }
    t.slots[index].instance = this;
    id_ = InstanceId{index, t.slots[index].generation};
    ++t.live;
}

Instance::~Instance()
{
    Table& t = table();
    Slot& slot = t.slots[id_.index];
    slot.instance = nullptr;
    // After slot 5 of generation 1 is freed, its next user gets {5, 2}, and {5, 1} no longer
    // resolves. Wrapping skips 0, which is kept for ids that name nothing.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    t.free.push_back(id_.index);
    --t.live;
}

Instance* Instance::resolve(InstanceId id)
{
    const Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) {
        return nullptr;
    }
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.instance : nullptr;
}

std::size_t Instance::liveCount()
{
    return table().live;
}

} // namespace engine
