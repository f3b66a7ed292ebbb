#pragma once

#include <string>

namespace engine {
template <class T>
class Type;
}

namespace Quel {

/// A scene descriptor kept in data.
struct SceneInfo {
    std::string sceneName;
    int sceneIndex = -1;
    bool mulitiScene = false;

    /// No name and no index.
    bool isNull() const { return sceneName.empty() && sceneIndex < 0; }
    const std::string& fullName() const { return sceneName; }

    static void reflect(engine::Type<SceneInfo>& type);
};

} // namespace Quel
