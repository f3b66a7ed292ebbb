#pragma once

#include "engine/core/Instance.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class World;

/// One loaded scene: its root objects in order. Objects in a scene that is not live (a template held
/// as a resource, a scene still being built by its loader) never count as active.
class Scene final : public Instance {
public:
    const std::string& name() const { return name_; }
    /// The scene file, empty for scenes made at run time.
    const std::string& path() const { return path_; }
    /// Index in the project's scene list, -1 when it has none.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    bool isLive() const { return live_; }

    std::size_t rootCount() const { return roots_.size(); }
    std::vector<Object*> rootObjects() const;

    std::string textForm() const override { return name_; }

private:
    friend class World;
    friend class Object;

    Scene(std::string name, std::string path, int buildIndex, bool live);

    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    bool loaded_ = true;
    bool live_ = true;
    std::vector<std::unique_ptr<Object>> roots_;
};

} // namespace engine
