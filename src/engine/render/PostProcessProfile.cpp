/*
 * Builds a profile's fixed set of effects and switches them by type name through a linear search.
 */
#include "engine/render/PostProcessProfile.h"

#include "engine/core/Type.h"

REGISTER_TYPE(engine::PostProcessProfile);

namespace engine {

PostProcessProfile::PostProcessProfile()
{
    name = "PostProcessProfile";
    // The order here is the order of effects(), and index 0 below relies on ambient occlusion
    // coming first.
    effects_.push_back(std::make_unique<AmbientOcclusion>());
    effects_.push_back(std::make_unique<DepthOfField>());
    effects_.push_back(std::make_unique<Bloom>());
    effects_[0]->active = true;
}

bool PostProcessProfile::setActive(std::string_view typeName, bool active)
{
    for (auto& e : effects_) {
        if (e->typeName() == typeName) {
            e->active = active;
            return true;
        }
    }
    return false;
}

bool PostProcessProfile::isActive(std::string_view typeName) const
{
    for (const auto& e : effects_) {
        if (e->typeName() == typeName) {
            return e->active;
        }
    }
    // An unknown name reads as off, just like an inactive effect; setActive's result tells the two
    // apart.
    return false;
}

void PostProcessProfile::reflect(Type<PostProcessProfile>& type)
{
    type.method("setActive", &PostProcessProfile::setActive)
        .method("isActive", &PostProcessProfile::isActive);
}

} // namespace engine
