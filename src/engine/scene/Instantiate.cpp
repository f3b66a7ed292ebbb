/*
 * Copies an object tree in two passes. The first builds the objects and components and records
 * which copy belongs to which original; the second copies the fields and uses that record to point
 * references inside the tree at the copies. The new root stays inactive meanwhile, and instantiate
 * sets its pose before switching it on. A component's counterpart can also be found afterwards by
 * its place in the tree.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace engine {

namespace {

// Redirects references in two forms: map takes direct pointers, and resolve takes the path strings
// of the JSON form.
class TreeMap final : public RefRemap, public RefResolver {
public:
    std::unordered_map<const Instance*, Instance*> map_;

    Instance* map(Instance* original) const override
    {
        if (!original) {
            return nullptr;
        }
        auto it = map_.find(original);
        // A target outside the copied tree has no entry and is returned as it is, so original and
        // copy share it.
        return it == map_.end() ? original : it->second;
    }
    /// The original tree's root, where property references (written as paths) are looked up.
    const Object* originalRoot = nullptr;

    // Properties are copied through their JSON form, where a reference is its target's path from the
    // root of its scene: find the original, then its copy.
    Instance* resolve(const nlohmann::json& ref, const TypeInfo* wanted) override
    {
        if (!ref.is_string() || !originalRoot || !originalRoot->scene()) {
            return nullptr;
        }
        std::string path = ref.get<std::string>();
        std::size_t slash = path.find('/');
        // "Body/Arm/Hand" gives the root name "Body" and leaves "Arm/Hand" for find. Without a
        // slash, the whole string is the root's name.
        std::string first = path.substr(0, slash);
        const Object* target = nullptr;
        for (const Object* root : originalRoot->scene()->rootObjects()) {
            if (root->name() == first) {
                target = slash == std::string::npos ? root : root->find(path.substr(slash + 1));
                // Several roots may share a name, so the search goes on until one of them holds
                // the rest of the path.
                if (target) {
                    break;
                }
            }
        }
        if (!target) {
            return nullptr;
        }
        Instance* original = const_cast<Object*>(target);
        // The path names only an object; wanted picks the component on it, or null when it has
        // none.
        if (wanted) {
            original = target->getComponent(*wanted);
        }
        return map(original);
    }
};

void copyTree(const Object& from, Object& to, TreeMap& map, std::vector<std::pair<const Component*, Component*>>& pairs)
{
    map.map_[&from] = &to;
    to.setLayer(from.layer());
    to.setTag(from.tag());
    to.transform().copyLocalPose(from.transform());
    for (std::size_t i = 0; i < from.componentCount(); ++i) {
        const Component* c = from.component(i);
        const TypeInfo* type = c->type();
        if (!type || !type->canCreate()) {
            Log::error("component cannot be copied  component=" + c->textForm(), c);
            // With no map entry, references to this component keep pointing at the original.
            continue;
        }
        Component* made = to.addComponent(*type);
        if (!made) {
            continue;
        }
        map.map_[c] = made;
        pairs.emplace_back(c, made);
    }
    for (std::size_t i = 0; i < from.childCount(); ++i) {
        const Object* child = from.child(i);
        Object* copy = Object::create(child->name(), &to);
        // Copies the object's own switch, not the state that follows from its parents.
        copy->setActive(child->activeSelf());
        copyTree(*child, *copy, map, pairs);
    }
}

} // namespace

namespace detail {

// Returns the copy still inactive, so the caller must set its active state; nullptr when the
// original is being destroyed.
Object* copyUnder(const Object& original, Object* parent, Scene& scene, std::string name)
{
    if (original.isDestroying()) {
        Log::error("original is destroyed  original=" + original.name());
        return nullptr;
    }
    // The copy is built under an inactive root; the caller switches it on as one batch.
    Object* root = parent ? Object::create(std::move(name), parent) : Object::create(std::move(name), scene);
    root->setActive(false);
    TreeMap map;
    map.originalRoot = &original;
    // Reference paths start at a root of the scene, so the climb goes past the copied object to
    // the top.
    while (map.originalRoot->parent()) {
        map.originalRoot = map.originalRoot->parent();
    }
    std::vector<std::pair<const Component*, Component*>> pairs;
    copyTree(original, *root, map, pairs);
    // Runs only after the whole tree is built, because a field may refer to an object or component
    // that comes later in it.
    for (auto& [from, to] : pairs) {
        const TypeInfo* type = from->type();
        for (const FieldInfo* f : type->allFields()) {
            // A field may be inherited, so its address is taken through the class that declares
            // it.
            void* dst = f->declaringType->fromInstance(to);
            const void* src = f->declaringType->fromInstance(const_cast<Component*>(from));
            if (!dst || !src) {
                continue;
            }
            if (f->copy) {
                // A field with a copy function skips the JSON form. "enabled" is left to
                // setEnabled below, which runs once the other fields are in place.
                f->copy(dst, src, map);
            } else if (f->set && !f->readOnly && f->name != "enabled") {
                // A property is set only where the copy differs: a setter may refuse (and log) a
                // value it already has, as a panel's visibility does.
                nlohmann::json value = f->get(src);
                if (f->get(dst) != value) {
                    f->set(dst, value, map);
                }
            }
        }
        to->setEnabled(from->enabled());
    }
    return root;
}

} // namespace detail

Object* instantiate(const Object& original, Object* parent, bool keepWorldPose)
{
    Object* root = detail::copyUnder(original, parent, *World::current().activeSceneOrDefault(),
                                     original.name() + "(Clone)");
    if (!root) {
        return nullptr;
    }
    // The copied pose is local. An original at local x 1 under a parent at x 10 stands at 11, but
    // its copy without a parent would stand at 1, so the world pose is set. With a parent and no
    // keepWorldPose, the local pose holds under the new parent.
    if (keepWorldPose || !parent) {
        root->transform().setPositionAndRotation(original.transform().position(), original.transform().rotation());
    }
    root->setActive(original.activeSelf());
    return root;
}

// Position and rotation are world values, even when a parent is given.
Object* instantiate(const Object& original, const Vector3& position, const Quaternion& rotation, Object* parent)
{
    Object* copy = instantiate(original, parent, false);
    if (copy) {
        copy->transform().setPositionAndRotation(position, rotation);
    }
    return copy;
}

namespace detail {

Component* componentCopy(const Object& originalRoot, Object& copyRoot, const Component& original)
{
    // Same place in the tree, same index among the object's components.
    const Object& object = original.object();
    std::vector<std::size_t> path;
    // Climbs from the component's object to originalRoot, which must be that object or lie above
    // it. Indices go in at the front, so the path reads downwards: the third child of the first
    // child gives {0, 2}.
    for (const Object* o = &object; o != &originalRoot; o = o->parent()) {
        path.insert(path.begin(), static_cast<std::size_t>(o->siblingIndex()));
    }
    Object* at = &copyRoot;
    for (std::size_t index : path) {
        // Once a child is missing, at stays null for the rest of the path.
        at = at ? at->child(index) : nullptr;
    }
    if (!at) {
        return nullptr;
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (object.component(i) == &original) {
            // The copy may hold fewer components than the original, so the index is checked first.
            return i < at->componentCount() ? at->component(i) : nullptr;
        }
    }
    return nullptr;
}

} // namespace detail
} // namespace engine
