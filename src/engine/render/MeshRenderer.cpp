/*
 * Connects an object's mesh and materials to the world's renderer, registering on enable and
 * leaving on disable. Materials stay shared until material or materials is called; both go through
 * ownCopy, which puts a private copy in the slot and notes it in owned_ for the destructor to
 * free. The world box is cached until the transform or mesh changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

REGISTER_TYPE(engine::MeshRenderer);

namespace engine {

void MeshRenderer::reflect(Type<MeshRenderer>& type)
{
    type.field("mesh", &MeshRenderer::mesh)
        .field("materials", &MeshRenderer::sharedMaterials)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .property("isVisible", &MeshRenderer::isVisible);
}

MeshRenderer::~MeshRenderer()
{
    // Frees only the copies made by ownCopy; shared materials are left alone.
    for (const Ref<Material>& m : owned_) {
        delete m.get();
    }
}

void MeshRenderer::onEnable()
{
    World::current().service<Renderer>().add(this);
}

void MeshRenderer::onDisable()
{
    World::current().service<Renderer>().remove(this);
    visible_ = false;
}

Material* MeshRenderer::sharedMaterial() const
{
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void MeshRenderer::setSharedMaterial(Material* material)
{
    if (sharedMaterials.empty()) {
        sharedMaterials.emplace_back(material);
    } else {
        sharedMaterials[0] = material;
    }
}

Material* MeshRenderer::ownCopy(std::size_t slot)
{
    if (slot >= sharedMaterials.size()) {
        sharedMaterials.resize(slot + 1);
    }
    Material* current = sharedMaterials[slot].get();
    // A slot that already holds one of our copies returns it, so repeated calls give the same
    // pointer. If another material was assigned since, it is copied anew and the earlier copy
    // stays in owned_ until destruction.
    if (current) {
        for (const Ref<Material>& m : owned_) {
            if (m.get() == current) {
                return current;
            }
        }
    }
    auto* copy = new Material(current);
    owned_.push_back(copy);
    sharedMaterials[slot] = copy;
    return copy;
}

Material* MeshRenderer::material()
{
    return ownCopy(0);
}

std::vector<Material*> MeshRenderer::materials()
{
    std::vector<Material*> out;
    // At least one slot, so a renderer without materials still returns one.
    std::size_t n = std::max<std::size_t>(sharedMaterials.size(), 1);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(ownCopy(i));
    }
    return out;
}

Bounds MeshRenderer::bounds() const
{
    const Mesh* m = mesh.get();
    if (!m) {
        return Bounds{transform().position(), Vector3(0.0f)};
    }
    // The pointer is compared too, because each mesh counts its own versions from 1 and two meshes
    // can show the same number.
    if (boundsTransform_ == transform().version() && boundsMesh_ == m->version() && boundsMeshPtr_ == m) {
        return bounds_;
    }
    const Bounds& local = m->bounds();
    const Matrix4x4& w = transform().localToWorldMatrix();
    Vector3 centre = Vector3(w * Vector4(local.center, 1.0f));
    // The box of a transformed box: each world extent sums the absolute matrix entries.
    Vector3 e = local.extents;
    // Absolute values stop opposite signs from cancelling. Unit extents turned 45 degrees about z
    // give about 1.414 in x and y, and 1 in z.
    Vector3 extents;
    for (int i = 0; i < 3; ++i) {
        extents[i] = std::abs(w[0][i]) * e.x + std::abs(w[1][i]) * e.y + std::abs(w[2][i]) * e.z;
    }
    bounds_ = Bounds{centre, extents};
    boundsTransform_ = transform().version();
    boundsMesh_ = m->version();
    boundsMeshPtr_ = m;
    return bounds_;
}

} // namespace engine
