/*
 * Builds a shape's mesh from its parameters and hands it to the MeshRenderer on the same object,
 * sharing it with equal shapes through a static map of counted entries. awake() makes the first
 * mesh, and refresh() rebuilds when the fingerprint has changed. Each built shape holds one share,
 * given back on rebuild or in the destructor.
 */
#include "engine/render/Shape.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <map>
#include <typeindex>

REGISTER_TYPE(engine::Shape);

namespace engine {

namespace {

// Meshes of equal shapes are shared: one mesh per class and fingerprint, counted.
struct CacheKey {
    std::type_index type;
    uint64_t fingerprint;
    bool operator<(const CacheKey& o) const
    {
        return type != o.type ? type < o.type : fingerprint < o.fingerprint;
    }
};
struct CacheEntry {
    Ref<Mesh> mesh;
    int users = 0;
};
std::map<CacheKey, CacheEntry>& cache()
{
    static std::map<CacheKey, CacheEntry> entries;
    return entries;
}

// Gives back one share; the last one deletes the mesh and its entry. An unknown key is ignored.
void release(const std::type_index& type, uint64_t fingerprint)
{
    auto it = cache().find(CacheKey{type, fingerprint});
    if (it == cache().end()) {
        return;
    }
    if (--it->second.users <= 0) {
        delete it->second.mesh.get();
        cache().erase(it);
    }
}

} // namespace

void Shape::reflect(Type<Shape>& type)
{
    type.field("color", &Shape::color).method("refresh", &Shape::refresh);
}

Shape::~Shape()
{
    if (built_) {
        release(*builtType_, built_);
    }
}

void Shape::awake()
{
    if (!object().getComponent<MeshRenderer>()) {
        object().addComponent<MeshRenderer>();
    }
    rebuild();
}

void Shape::onEnable()
{
    World::current().service<Renderer>().add(this);
}
void Shape::onDisable()
{
    World::current().service<Renderer>().remove(this);
}

void Shape::refresh()
{
    uint64_t f = fingerprint();
    if (f != built_ || !mesh_) {
        rebuild();
    }
}

void Shape::rebuild()
{
    uint64_t f = fingerprint();
    std::type_index type = typeid(*this);
    CacheEntry& entry = cache()[CacheKey{type, f}];
    if (!entry.mesh) {
        auto* mesh = new Mesh();
        mesh->name = this->type() ? this->type()->name() : std::string("shape");
        MeshBuilder b;
        build(b);
        b.writeTo(*mesh);
        entry.mesh = mesh;
        entry.users = 0;
    }
    ++entry.users;
    // The new share is counted before the old one is dropped. With an unchanged fingerprint the
    // count goes 1, 2, 1 and the mesh survives; the other way round release() would erase the very
    // entry used below. Erasing another key leaves a std::map reference valid.
    if (built_) {
        release(type, built_);
    }
    built_ = f;
    builtType_ = &typeid(*this);
    mesh_ = entry.mesh;
    if (auto* r = object().getComponent<MeshRenderer>()) {
        r->mesh = mesh_;
    }
}

} // namespace engine
