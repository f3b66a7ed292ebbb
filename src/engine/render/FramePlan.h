#pragma once

// The frame's plan, before any GL: which renderers each camera and the sun's shadow map see, with
// which lights, in which order, batched how. The GL layer (gl/Device) only walks the plan.
// Plain data and functions of the scene's components, so it is tested without a context.

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class MeshRenderer;
struct RenderSettings;
class Shader;

namespace plan {

/// The most point lights an object is lit by.
inline constexpr std::size_t kMaxPointLights = 4;
/// Render queues from this one up are drawn after the sky, back to front, unbatched.
inline constexpr int kTransparentQueue = 2500;

/// One sub-mesh of one renderer, to draw with one material.
struct DrawItem {
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    int subMesh = 0;
    Material* material = nullptr; ///< nullptr in shadow casters.
    const Shader* shader = nullptr;
    int queue = 0;
    int lightMask = 0; ///< Bit 0: the sun; bit 1 + i: point light i of the camera's choice.
    float distance = 0.0f; ///< From the camera to the centre of the renderer's box.
};

/// What one camera draws.
struct CameraPlan {
    std::vector<Light*> points; ///< The chosen point lights, nearest first.
    std::vector<DrawItem> opaque; ///< Sorted by queue, shader, material, mesh, sub-mesh, lights.
    std::vector<DrawItem> transparent; ///< Sorted by queue, then back to front.
    int visibleRenderers = 0;
};

/// Whether any part of the box may be inside the planes (which face inwards).
bool boxInFrustum(const std::array<Plane, 6>& planes, const Bounds& box);

/// The scene's sun if it is an enabled directional light, else the brightest enabled directional
/// light; nullptr when there is none.
Light* chooseSun(const RenderSettings& settings, const std::vector<Light*>& lights);

/// Enabled point lights that give light, nearest to `eye` first (ties keep their order), at most
/// kMaxPointLights. `out` is emptied first and keeps its storage.
void choosePointLights(const std::vector<Light*>& lights, const Vector3& eye, std::vector<Light*>& out);

/// Fills `out` (its vectors emptied first, their storage kept) with what `camera` sees: enabled
/// renderers with a mesh on its culling mask inside `planes`, one item a sub-mesh, the renderer's
/// material for it (its last for the sub-meshes beyond, `fallback` without one), lit by `sun` and
/// `out.points` where their culling masks take the renderer's layer.
void planCamera(const std::vector<MeshRenderer*>& renderers, const Camera& camera,
                const std::array<Plane, 6>& planes, const Vector3& eye, const Light* sun,
                Material* fallback, CameraPlan& out);

/// The shadow casters inside the light's `planes`: opaque, casting renderers on both culling masks,
/// sorted by mesh and sub-mesh. `out` is emptied first and keeps its storage.
void planShadowCasters(const std::vector<MeshRenderer*>& renderers, const Light& sun, const Camera& camera,
                       const std::array<Plane, 6>& planes, std::vector<DrawItem>& out);

/// The end of the batch that starts at `begin`: the items drawn instanced in one call with it.
/// Opaque items batch on equal material, mesh, sub-mesh, lights and shadow receiving; transparent
/// ones never; shadow casters on equal mesh and sub-mesh.
enum class Batching { Opaque, Transparent, ShadowCasters };
std::size_t batchEnd(const std::vector<DrawItem>& items, std::size_t begin, Batching batching);

} // namespace plan

} // namespace engine
