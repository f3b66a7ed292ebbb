/*
 * Builds a scene record and lists its root objects in order as borrowed pointers, while the scene
 * itself keeps owning the objects.
 */
#include "engine/core/Scene.h"

#include "engine/core/Object.h"

namespace engine {

Scene::Scene(std::string name, std::string path, int buildIndex, bool live)
    : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex), live_(live)
{
}

std::vector<Object*> Scene::rootObjects() const
{
    std::vector<Object*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        out.push_back(r.get());
    }
    return out;
}

} // namespace engine
