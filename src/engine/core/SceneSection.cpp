#include "engine/core/SceneSection.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, SceneSectionReader>& readers()
{
    static std::map<std::string, SceneSectionReader> r;
    return r;
}
} // namespace

void registerSceneSection(const std::string& name, SceneSectionReader reader) { readers()[name] = std::move(reader); }

const SceneSectionReader* sceneSectionReader(const std::string& name)
{
    auto it = readers().find(name);
    return it == readers().end() ? nullptr : &it->second;
}

} // namespace engine
