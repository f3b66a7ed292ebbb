/*
 * Tells what the canvas groups from an object up to its root do to that object. The setters and
 * the enable hooks store state and tell UISystem what went stale: alpha asks for new meshes, while
 * raycast blocking, parent ignoring and switching on or off count as a structure change. The
 * result of effectOn is worked out on each call and kept nowhere.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/UISystem.h"

namespace engine {

REGISTER_TYPE(engine::CanvasGroup);

void CanvasGroup::reflect(Type<CanvasGroup>& type)
{
    type.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable)
        .property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts)
        .property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
                  &CanvasGroup::setIgnoreParentGroups);
}

void CanvasGroup::setAlpha(float alpha)
{
    if (alpha != alpha_) {
        alpha_ = alpha;
        UISystem::meshChanged();
    }
}

void CanvasGroup::setInteractable(bool on)
{
    // No notice to UISystem here, unlike the other setters; a later effectOn reads the new value.
    interactable_ = on;
}

void CanvasGroup::setBlocksRaycasts(bool on)
{
    if (on != blocksRaycasts_) {
        blocksRaycasts_ = on;
        UISystem::structureChanged();
    }
}

void CanvasGroup::setIgnoreParentGroups(bool on)
{
    if (on != ignoreParentGroups_) {
        ignoreParentGroups_ = on;
        UISystem::structureChanged();
    }
}

CanvasGroup::Effect CanvasGroup::effectOn(const Object& object)
{
    Effect e;
    for (const Object* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            auto* g = dynamic_cast<CanvasGroup*>(o->component(i));
            if (!g || !g->enabled()) {
                continue;
            }
            // Alphas multiply, so 0.5 under a parent's 0.5 gives 0.25.
            e.alpha *= g->alpha_;
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        // Tested after the component loop, so other enabled groups on the same object still count,
        // whatever their order.
        if (stop) {
            break;
        }
    }
    return e;
}

void CanvasGroup::onEnable()
{
    UISystem::structureChanged();
}

void CanvasGroup::onDisable()
{
    UISystem::structureChanged();
}

} // namespace engine
