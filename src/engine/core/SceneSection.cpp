/*
 * Keeps two separate tables of section readers by name, one for scene files and one for the
 * project file; registering a name again replaces its reader, and looking up an unknown name gives
 * nullptr.
 */
#include "engine/core/SceneSection.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, SceneSectionReader>& readers()
{
    // Built on first use, so a registration made during static initialisation still finds it
    // ready.
    static std::map<std::string, SceneSectionReader> r;
    return r;
}
std::map<std::string, ProjectSectionReader>& projectReaders()
{
    static std::map<std::string, ProjectSectionReader> r;
    return r;
}
} // namespace

void registerProjectSection(const std::string& name, ProjectSectionReader reader)
{
    projectReaders()[name] = std::move(reader);
}

const ProjectSectionReader* projectSectionReader(const std::string& name)
{
    auto it = projectReaders().find(name);
    return it == projectReaders().end() ? nullptr : &it->second;
}

void registerSceneSection(const std::string& name, SceneSectionReader reader) { readers()[name] = std::move(reader); }

const SceneSectionReader* sceneSectionReader(const std::string& name)
{
    auto it = readers().find(name);
    return it == readers().end() ? nullptr : &it->second;
}

} // namespace engine
