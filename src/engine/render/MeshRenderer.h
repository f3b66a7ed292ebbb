#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Draws a mesh with one material per sub-mesh (the last material serves the rest). Without a
/// material it draws with the default lit one. Scripts on its object get visibility notices.
class MeshRenderer : public Component {
public:
    Ref<Mesh> mesh;
    std::vector<Ref<Material>> sharedMaterials; ///< Shared with other renderers; registered as "materials".
    bool castShadows = true;
    bool receiveShadows = true;

    ~MeshRenderer() override;

    Material* sharedMaterial() const;
    void setSharedMaterial(Material* material);
    /// This renderer's own copy of its first material, made on first access (the shared one is
    /// left as it is).
    Material* material();
    /// Own copies of all materials, made on first access.
    std::vector<Material*> materials();

    /// The mesh's box in world space (axis-aligned around the transformed box).
    Bounds bounds() const;
    /// Whether some camera saw it in the last frame.
    bool isVisible() const { return visible_; }

    static void reflect(Type<MeshRenderer>& type);

    // --- renderer side ---
    void setVisible(bool visible) { visible_ = visible; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Material* ownCopy(std::size_t slot);

    std::vector<Ref<Material>> owned_;
    bool visible_ = false;
    mutable Bounds bounds_;
    mutable uint32_t boundsTransform_ = 0xFFFFFFFFu;
    mutable uint32_t boundsMesh_ = 0;
    mutable const Mesh* boundsMeshPtr_ = nullptr;
};

} // namespace engine
