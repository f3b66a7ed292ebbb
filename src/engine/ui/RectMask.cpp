/*
 * Reports to the UI system whenever a mask comes or goes, and holds no clipping state of its own.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

REGISTER_TYPE(engine::RectMask);

void RectMask::reflect(Type<RectMask>&) {}

void RectMask::awake()
{
    // A mask needs a rectangle to clip to, so one is added if missing.
    if (!RectTransform::of(object())) {
        object().addComponent<RectTransform>();
    }
}

void RectMask::onEnable()
{
    UISystem::structureChanged();
}

void RectMask::onDisable()
{
    UISystem::structureChanged();
}

} // namespace engine
