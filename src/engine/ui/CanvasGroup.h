#pragma once

#include "engine/core/Component.h"

namespace engine {

class Object;

/// Fades, locks or unhooks a whole subtree of UI at once. Each setting multiplies (alpha) or ands
/// (interactable, blocks raycasts) with the groups above, up to one that ignores its parents.
class CanvasGroup final : public Component {
public:
    /// 0 transparent .. 1 as drawn.
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    /// Controls below take input.
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    /// Graphics below can be hit by pointers.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on);

    /// What the enabled groups on `object` and above add up to.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectOn(const Object& object);

    static void reflect(Type<CanvasGroup>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
