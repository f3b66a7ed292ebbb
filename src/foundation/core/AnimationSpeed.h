#pragma once

#include "engine/core/Script.h"

#include <string>

namespace Quel {

/// Sets the playback speed of one clip of the simple clip player on its object, at start.
class AnimationSpeed : public engine::Script {
public:
    std::string animationName = "Take 001"; ///< The clip's name.
    float speed = 1.0f;                     ///< Playback speed; 1 is the clip's own pace.

    static void reflect(engine::Type<AnimationSpeed>& type);

protected:
    void start() override;
};

} // namespace Quel
