#include "engine/render/RenderResource.h"

#include <vector>

namespace engine {
namespace {
std::vector<RenderResource*>& live()
{
    static std::vector<RenderResource*> list;
    return list;
}
} // namespace

RenderResource::RenderResource() { live().push_back(this); }

RenderResource::~RenderResource() { std::erase(live(), this); }

void RenderResource::destroyAll()
{
    // Per-renderer copies and cached meshes may free others as they go: take the last one each time.
    while (!live().empty()) {
        delete live().back();
    }
}

} // namespace engine
