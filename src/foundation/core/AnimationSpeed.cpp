#include "foundation/core/AnimationSpeed.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Type.h"

REGISTER_TYPE(Quel::AnimationSpeed);

namespace Quel {

void AnimationSpeed::reflect(engine::Type<AnimationSpeed>& type)
{
    type.field("animationName", &AnimationSpeed::animationName).field("speed", &AnimationSpeed::speed);
}

void AnimationSpeed::start()
{
    // Without a clip player there is nothing to set: the object plays no simple animation.
    if (auto* player = getComponent<engine::ClipPlayer>()) {
        player->setSpeed(animationName, speed);
    }
}

} // namespace Quel
