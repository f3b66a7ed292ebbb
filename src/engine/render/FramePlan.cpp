/*
 * Picks what a frame draws from lists of lights and renderers and puts it in order, without a GL
 * call. CameraPlan::points must be filled before planCamera runs, because planCamera reads that
 * list to build light masks and does not clear it. planCamera and planShadowCasters filter
 * renderers by state, layer and box, then write one DrawItem for each sub-mesh. Their sorting puts
 * items that can be drawn together side by side, which batchEnd relies on when it cuts a list into
 * runs.
 */
#include "engine/render/FramePlan.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>

namespace engine::plan {

namespace {

uint32_t layerBit(const MeshRenderer& r)
{
    // Masking keeps the shift within 0..31, since a longer one is undefined for 32 bits; layer 33
    // would share bit 1 with layer 1.
    return 1u << static_cast<unsigned>(r.object().layer() & 31);
}

// A stable insertion sort: the same order as std::stable_sort, without the buffer that takes every
// call (the lists are short: point lights, transparent items).
template <class T, class Less>
void stableSort(std::vector<T>& list, Less less)
{
    for (std::size_t i = 1; i < list.size(); ++i) {
        T item = list[i];
        std::size_t j = i;
        // The strict comparison stops at an equal item, so ties keep their order.
        while (j > 0 && less(item, list[j - 1])) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = item;
    }
}

} // namespace

bool boxInFrustum(const std::array<Plane, 6>& planes, const Bounds& box)
{
    for (const Plane& p : planes) {
        const Vector3& n = p.normal();
        // The box's reach along the plane's normal: extents (1, 2, 3) and normal (0.6, 0.8, 0)
        // give 0.6 + 1.6 = 2.2, so the box is out only when its centre lies more than 2.2 behind.
        // Planes are tested one by one, so a box outside near a corner can still pass.
        float r = box.extents.x * std::abs(n.x) + box.extents.y * std::abs(n.y) + box.extents.z * std::abs(n.z);
        if (p.signedDistance(box.center) < -r) {
            return false;
        }
    }
    return true;
}

Light* chooseSun(const RenderSettings& settings, const std::vector<Light*>& lights)
{
    if (Light* s = settings.sun.get(); s && s->isActiveAndEnabled() && s->type == LightType::Directional) {
        return s;
    }
    Light* best = nullptr;
    for (Light* l : lights) {
        // Strictly brighter, so of equally bright lights the first in the list wins.
        if (l->isActiveAndEnabled() && l->type == LightType::Directional && (!best || l->intensity > best->intensity)) {
            best = l;
        }
    }
    return best;
}

void choosePointLights(const std::vector<Light*>& lights, const Vector3& eye, std::vector<Light*>& out)
{
    out.clear();
    for (Light* l : lights) {
        if (l->isActiveAndEnabled() && l->type == LightType::Point && l->intensity > 0.0f) {
            out.push_back(l);
        }
    }
    stableSort(out, [&](Light* a, Light* b) {
        return math::distance(a->transform().position(), eye) < math::distance(b->transform().position(), eye);
    });
    // Cut only after sorting, so the lights dropped are the farthest.
    if (out.size() > kMaxPointLights) {
        out.resize(kMaxPointLights);
    }
}

void planCamera(const std::vector<MeshRenderer*>& renderers, const Camera& camera,
                const std::array<Plane, 6>& planes, const Vector3& eye, const Light* sun,
                Material* fallback, CameraPlan& out)
{
    out.opaque.clear();
    out.transparent.clear();
    out.visibleRenderers = 0;
    for (MeshRenderer* r : renderers) {
        if (!r->isActiveAndEnabled() || !r->mesh) {
            continue;
        }
        uint32_t bit = layerBit(*r);
        if (!(camera.cullingMask & bit)) {
            continue;
        }
        Bounds b = r->bounds();
        if (!boxInFrustum(planes, b)) {
            continue;
        }
        out.visibleRenderers += 1;
        int mask = 0;
        if (sun && (sun->cullingMask & bit)) {
            mask |= 1;
        }
        // The sun with points 0 and 2 gives 1 + 2 + 8 = 11. The bits index out.points, so that
        // list must keep its order while the items are in use.
        for (std::size_t i = 0; i < out.points.size(); ++i) {
            if (out.points[i]->cullingMask & bit) {
                mask |= 2 << i;
            }
        }
        Mesh* mesh = r->mesh.get();
        float distance = math::distance(b.center, eye);
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            Material* m = nullptr;
            if (!r->sharedMaterials.empty()) {
                // With two materials and four sub-meshes the slots are 0, 1, 1, 1.
                std::size_t slot = std::min<std::size_t>(static_cast<std::size_t>(s), r->sharedMaterials.size() - 1);
                m = r->sharedMaterials[slot].get();
            }
            if (!m) {
                m = fallback;
            }
            // m is dereferenced here, so fallback must not be null when a renderer may lack a
            // material.
            DrawItem item{r, mesh, s, m, &m->shader(), m->renderQueue(), mask, distance};
            (item.queue < kTransparentQueue ? out.opaque : out.transparent).push_back(item);
        }
    }
    // The keys include all that batchEnd compares for opaque items, so equal ones end up adjacent.
    // Comparing shader addresses only groups items; which shader comes first has no meaning.
    std::sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.shader != b.shader)
            return a.shader < b.shader;
        if (a.material != b.material)
            return a.material->id().index < b.material->id().index;
        if (a.mesh != b.mesh)
            return a.mesh->id().index < b.mesh->id().index;
        if (a.subMesh != b.subMesh)
            return a.subMesh < b.subMesh;
        if (a.lightMask != b.lightMask)
            return a.lightMask < b.lightMask;
        return a.renderer->receiveShadows < b.renderer->receiveShadows;
    });
    // The sub-meshes of a renderer share one distance, so stability keeps them in ascending order
    // within a queue.
    stableSort(out.transparent, [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        return a.distance > b.distance;
    });
}

void planShadowCasters(const std::vector<MeshRenderer*>& renderers, const Light& sun, const Camera& camera,
                       const std::array<Plane, 6>& planes, std::vector<DrawItem>& out)
{
    out.clear();
    for (MeshRenderer* r : renderers) {
        if (!r->castShadows || !r->isActiveAndEnabled() || !r->mesh) {
            continue;
        }
        uint32_t bit = layerBit(*r);
        if (!(sun.cullingMask & bit) || !(camera.cullingMask & bit)) {
            continue;
        }
        const Material* m = r->sharedMaterial();
        // Tested once for the whole renderer; one without a material still casts.
        if (m && m->shader().blend != BlendMode::Opaque) {
            continue;
        }
        if (!boxInFrustum(planes, r->bounds())) {
            continue;
        }
        Mesh* mesh = r->mesh.get();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            out.push_back(DrawItem{r, mesh, s, nullptr, nullptr, 0, 0, 0.0f});
        }
    }
    std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mesh != b.mesh)
            return a.mesh->id().index < b.mesh->id().index;
        return a.subMesh < b.subMesh;
    });
}

std::size_t batchEnd(const std::vector<DrawItem>& items, std::size_t begin, Batching batching)
{
    // begin must be a valid index. Only the run after it is looked at: shadow items of meshes A,
    // A, B give 2 from begin 0, then 3 from begin 2.
    const DrawItem& first = items[begin];
    std::size_t end = begin + 1;
    auto same = [&](const DrawItem& b) {
        switch (batching) {
        case Batching::Opaque:
            return first.material == b.material && first.mesh == b.mesh && first.subMesh == b.subMesh &&
                   first.lightMask == b.lightMask && first.renderer->receiveShadows == b.renderer->receiveShadows;
        case Batching::Transparent:
            return false;
        case Batching::ShadowCasters:
            return first.mesh == b.mesh && first.subMesh == b.subMesh;
        }
        return false;
    };
    while (end < items.size() && same(items[end])) {
        ++end;
    }
    return end;
}

} // namespace engine::plan
