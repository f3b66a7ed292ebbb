#pragma once

#include "engine/render/RenderResource.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

template <class T>
class Type;

/// One full-screen effect of a profile, switched on and off by `active`.
class PostProcessEffect {
public:
    virtual ~PostProcessEffect() = default;
    bool active = false;
    /// "AmbientOcclusion", "DepthOfField" or "Bloom".
    virtual std::string_view typeName() const = 0;
};

/// Darkens creases and contact points from the depth buffer.
class AmbientOcclusion : public PostProcessEffect {
public:
    float intensity = 0.8f; ///< 0..2.
    float radius = 0.5f;    ///< Metres sampled around each point.
    std::string_view typeName() const override { return "AmbientOcclusion"; }
};

/// Blurs what lies away from the focus distance.
class DepthOfField : public PostProcessEffect {
public:
    float focusDistance = 10.0f; ///< Metres.
    float focusRange = 8.0f;     ///< Metres either side that stay sharp.
    float maxBlur = 6.0f;        ///< Pixels of blur radius at full defocus.
    std::string_view typeName() const override { return "DepthOfField"; }
};

/// A glow around what is brighter than the threshold.
class Bloom : public PostProcessEffect {
public:
    float threshold = 0.9f; ///< Luminance (0..1) where the glow starts.
    float intensity = 0.8f; ///< 0..4.
    std::string_view typeName() const override { return "Bloom"; }
};

/// The effects a camera applies to its image, in the order they run: ambient occlusion, depth of
/// field, bloom. Ambient occlusion starts on, bloom and depth of field off.
class PostProcessProfile : public RenderResource {
public:
    PostProcessProfile();

    const std::vector<std::unique_ptr<PostProcessEffect>>& effects() const { return effects_; }
    template <class T>
    T* get() const
    {
        for (const auto& e : effects_) {
            if (auto* t = dynamic_cast<T*>(e.get())) {
                return t;
            }
        }
        return nullptr;
    }
    /// Sets `active` of the effect of that type name; false when the profile has none.
    bool setActive(std::string_view typeName, bool active);
    bool isActive(std::string_view typeName) const;

    static void reflect(Type<PostProcessProfile>& type);

private:
    std::vector<std::unique_ptr<PostProcessEffect>> effects_;
};

} // namespace engine
