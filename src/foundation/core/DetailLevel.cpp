/*
 * Activates the object when the reported level reaches its own: with level 2, a report of 1 hides
 * it and 2 shows it.
 */
#include "foundation/core/DetailLevel.h"

#include "engine/core/Type.h"

REGISTER_TYPE(Quel::DetailLevel);

namespace Quel {

void DetailLevel::reflect(engine::Type<DetailLevel>& type)
{
    type.field("level", &DetailLevel::level).method("onDetailLevel", &DetailLevel::onDetailLevel);
}

void DetailLevel::onDetailLevel(int detailLevel)
{
    object().setActive(detailLevel >= level);
}

} // namespace Quel
