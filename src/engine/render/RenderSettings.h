#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace engine {

class Scene;
template <class T>
class Type;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// One scene's look: fog, sky and ambient light. Each scene has its own, read from its file's
/// "renderSettings" section; the active scene's are in force.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f; ///< Per metre, for the exponential modes.
    float fogStart = 0.0f;    ///< Metres, linear mode.
    float fogEnd = 300.0f;    ///< Metres, linear mode.
    Ref<Material>
        skybox; ///< A "sky" material; none: cameras clearing to the sky use their background colour.
    Color ambientSkyColor{0.54f, 0.62f, 0.74f, 1.0f};
    Color ambientEquatorColor{0.42f, 0.45f, 0.5f, 1.0f};
    Color ambientGroundColor{0.3f, 0.28f, 0.26f, 1.0f};
    Ref<Light> sun; ///< The light that casts shadows; none: the brightest directional light.

    /// The active scene's settings (a scene-less default when there is none).
    static RenderSettings& active();
    static RenderSettings& of(Scene& scene);

    static void reflect(Type<RenderSettings>& type);
};

} // namespace engine
