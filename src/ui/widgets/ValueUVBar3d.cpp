/*
 * Builds one quad in awake, hands it to the object's MeshRenderer and reshapes it whenever the
 * value changes. setValue stores the fraction and passes it to refresh, which takes corners and
 * texture coordinates from getVertices and getUVs in the same corner order.
 */
#include "ui/widgets/ValueUVBar3d.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

REGISTER_TYPE(Quel::UI::ValueUVBar3d);

namespace Quel::UI {

void ValueUVBar3d::reflect(engine::Type<ValueUVBar3d>& type)
{
    type.field("_value", &ValueUVBar3d::_value)
        .field("width", &ValueUVBar3d::width)
        .field("height", &ValueUVBar3d::height)
        .field("cant", &ValueUVBar3d::cant)
        .property("value", &ValueUVBar3d::value, &ValueUVBar3d::setValue)
        .method("refresh", &ValueUVBar3d::refresh);
}

ValueUVBar3d::~ValueUVBar3d()
{
    // The mesh came from new in awake; without a renderer none was made, and deleting null does
    // nothing.
    delete mesh_.get();
}

void ValueUVBar3d::awake()
{
    auto* renderer = getComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log::error("meshRenderer == null", this);
        return;
    }
    // The stored fraction waits for the next `value` set; the bar starts full.
    mesh_ = engine::Ref<engine::Mesh>(createMesh());
    renderer->mesh = mesh_;
}

void ValueUVBar3d::setValue(float v)
{
    _value = v;
    refresh(v);
}

std::array<engine::Vector3, 4> ValueUVBar3d::getVertices(float p) const
{
    const float top = height * 0.5f;
    // Width 2, height 1, cant 0.5 and p 0.5 put the top edge at x 0 to 1 and the bottom edge at
    // 0.5 to 1.5.
    return {engine::Vector3(0, top, 0), engine::Vector3(width * p, top, 0), engine::Vector3(cant, -top, 0),
            engine::Vector3(width * p + cant, -top, 0)};
}

std::array<engine::Vector2, 4> ValueUVBar3d::getUVs(float p) const
{
    return {engine::Vector2(0, 1), engine::Vector2(p, 1), engine::Vector2(0, 0), engine::Vector2(p, 0)};
}

engine::Mesh* ValueUVBar3d::createMesh() const
{
    auto* mesh = new engine::Mesh();
    mesh->name = "valueBarMesh";
    const auto v = getVertices(1);
    const auto uv = getUVs(1);
    mesh->setVertices({v.begin(), v.end()});
    mesh->setUv({uv.begin(), uv.end()});
    // Two triangles share the diagonal between corners 1 and 2 and wind the same way.
    mesh->setTriangles({0, 1, 2, 3, 2, 1});
    mesh->recalculateNormals();
    return mesh;
}

void ValueUVBar3d::refresh(float p)
{
    engine::Mesh* mesh = mesh_.get();
    if (!mesh) {
        return;
    }
    const auto v = getVertices(p);
    const auto uv = getUVs(p);
    // Triangles and normals stay as createMesh left them, since the quad remains in the z = 0
    // plane.
    mesh->setVertices({v.begin(), v.end()});
    mesh->setUv({uv.begin(), uv.end()});
}

} // namespace Quel::UI
