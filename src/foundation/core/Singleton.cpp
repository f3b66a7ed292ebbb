#include "foundation/core/Singleton.h"

#include "engine/core/World.h"

namespace Quel::detail {

namespace {
// Kept per world: the game has one world a process, and each test's world starts afresh.
struct QuitState {
    explicit QuitState(engine::World&) {}
    bool quitting = false;
};
} // namespace

bool appIsQuitting()
{
    engine::World* world = engine::World::currentOrNull();
    const QuitState* state = world ? world->findService<QuitState>() : nullptr;
    return state && state->quitting;
}

void setAppIsQuitting()
{
    if (engine::World* world = engine::World::currentOrNull()) {
        world->service<QuitState>().quitting = true;
    }
}

} // namespace Quel::detail
