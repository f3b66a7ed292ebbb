/*
 * Registers the scene descriptor's fields by name; isNull and fullName are derived from them and
 * left out.
 */
#include "foundation/core/SceneInfo.h"

#include "engine/core/Type.h"

REGISTER_TYPE(Quel::SceneInfo);

namespace Quel {

void SceneInfo::reflect(engine::Type<SceneInfo>& type)
{
    type.field("sceneName", &SceneInfo::sceneName)
        .field("sceneIndex", &SceneInfo::sceneIndex)
        .field("mulitiScene", &SceneInfo::mulitiScene);
}

} // namespace Quel
