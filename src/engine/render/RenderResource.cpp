#include "engine/render/RenderResource.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {
namespace {
std::vector<RenderResource*>& live()
{
    // Never destroyed: a world held by a static object (a tool's, a fuzzer's) ends after the
    // function statics, and its renderer still frees what is left through this list.
    static auto* list = new std::vector<RenderResource*>;
    return *list;
}
} // namespace

RenderResource::RenderResource()
{
    live().push_back(this);
    // The world's renderer frees what is left when the world ends: make sure there is one.
    if (World* world = World::currentOrNull()) {
        world->service<Renderer>();
    }
}

RenderResource::~RenderResource()
{
    std::erase(live(), this);
}

void RenderResource::destroyAll()
{
    // Per-renderer copies and cached meshes may free others as they go: take the last one each time.
    while (!live().empty()) {
        delete live().back();
    }
}

} // namespace engine
