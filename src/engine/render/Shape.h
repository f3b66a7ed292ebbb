#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <typeinfo>

namespace engine {

class Mesh;
class MeshBuilder;

/// A parametric mesh: its parameters are reflected fields, its mesh is built at creation and again
/// whenever a parameter changes (checked once a frame), and drawn by the MeshRenderer on its object
/// (added when missing). Shapes with equal parameters share one mesh, so repeats draw instanced.
class Shape : public Component {
public:
    Color color{0.8f, 0.8f, 0.8f, 1.0f};

    ~Shape() override;

    /// Builds the mesh again now if a parameter changed.
    void refresh();
    Mesh* mesh() const { return mesh_.get(); }

    static void reflect(Type<Shape>& type);

protected:
    /// Adds the shape's faces, in local space, y up.
    virtual void build(MeshBuilder& b) const = 0;
    /// A hash of every parameter, `color` included.
    virtual uint64_t fingerprint() const = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void rebuild();

    uint64_t built_ = 0;
    const std::type_info* builtType_ = nullptr; ///< Read in the destructor, where typeid(*this) is Shape.
    Ref<Mesh> mesh_;
};

} // namespace engine
