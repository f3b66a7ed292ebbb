#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

/// A directional light shines along its object's forward; a point light from its position out to
/// `range`. One directional light (the render settings' sun, else the brightest) casts shadows.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f; ///< Multiplies colour; 0..8.
    float range = 10.0f;    ///< Point lights: metres to where the light ends.
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;        ///< 0 no darkening .. 1 full.
    float shadowBias = 0.05f;           ///< Metres along the surface normal, against acne.
    uint32_t cullingMask = 0xFFFFFFFFu; ///< Bit n lights layer n.

    static void reflect(Type<Light>& type);

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
