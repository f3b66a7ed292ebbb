#pragma once

#include "engine/core/TypeInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Scene;

/// Reads references as scene files and the runner write them: {"resource": "name"}, a path text, or
/// {"ref": "path", "component": "Class"} (without "component", a field holding a component takes the
/// first one of its class). Subclasses say where paths are looked up.
class PathResolver : public RefResolver {
public:
    Instance* resolve(const nlohmann::json& ref, const TypeInfo* wanted) override;

protected:
    /// The object a path names, or nullptr.
    virtual Object* findPath(const std::string& path) = 0;
};

/// Builds objects from the JSON of a scene file or a template (the format is in docs/levels.md).
/// Nothing here runs creation steps: the caller builds into a scene that is not live yet, or under a
/// root it keeps inactive, and activates the whole batch afterwards.
class SceneReader {
public:
    /// Parses a JSON file. A file that is missing or malformed logs its path, line and reason and
    /// gives nothing.
    static std::optional<nlohmann::json> readFile(const std::string& path);
    /// The same for JSON text that came from elsewhere (`origin` names it in logs).
    static std::optional<nlohmann::json> parse(std::string_view text, const std::string& origin);

    /// Builds the objects of `objects` (an array of object documents) as roots of `scene`, or under
    /// `parent` when it is given. Unknown component classes and fields are logged and skipped; the
    /// rest loads. Returns the new roots in order.
    static std::vector<Object*> build(const nlohmann::json& objects, Scene& scene, Object* parent,
                                      const std::string& origin);

    /// How a layer given by name in a file becomes a number (the physics module's layer names);
    /// without one, only numbers are understood.
    static void setLayerLookup(std::function<int(std::string_view)> lookup);
};

} // namespace engine
