#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {

struct Receiver {
    Ref<Script> script;
    const MethodInfo* method;
};

// One receiver list per nesting depth of messages, kept between calls so that sending allocates
// nothing once the lists have grown.
std::vector<std::vector<Receiver>>& receiverLists()
{
    static std::vector<std::vector<Receiver>> lists;
    return lists;
}
int gMessageDepth = 0;

void collectReceivers(const Object& object, std::string_view name, bool withArgument, std::vector<Receiver>& out)
{
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.component(i);
        auto* script = dynamic_cast<Script*>(c);
        if (!script) {
            continue;
        }
        const TypeInfo* type = script->type();
        if (!type) {
            continue;
        }
        if (const MethodInfo* m = type->messageReceiver(name, withArgument)) {
            out.push_back(Receiver{script, m});
        }
    }
}

void collectTree(Object& object, std::string_view name, bool withArgument, std::vector<Receiver>& out)
{
    if (!object.activeInHierarchy()) {
        return;
    }
    collectReceivers(object, name, withArgument, out);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        collectTree(*object.child(i), name, withArgument, out);
    }
}

template <class Collect>
void deliver(const Object& origin, std::string_view name, const Value& argument, SendOptions options,
             Collect&& collect)
{
    auto& lists = receiverLists();
    if (static_cast<int>(lists.size()) <= gMessageDepth) {
        lists.resize(gMessageDepth + 1);
    }
    std::vector<Receiver> receivers = std::move(lists[gMessageDepth]);
    receivers.clear();
    collect(receivers);
    if (receivers.empty() && options == SendOptions::RequireReceiver) {
        Log::error("receiver == null  message=" + std::string(name) + "  object=" + origin.name(), &origin);
    }
    ++gMessageDepth;
    for (const Receiver& r : receivers) {
        Script* script = r.script.get();
        if (!script) {
            continue; // destroyed by an earlier receiver
        }
        Routine routine;
        guarded(script, r.method->name, [&] {
            const Value* args = argument.isNone() ? nullptr : &argument;
            if (!r.method->invoke(script, std::span<const Value>(args, args ? 1 : 0), nullptr, &routine)) {
                Log::error("argument does not fit  message=" + std::string(name) +
                               "  argument=" + argument.describe(),
                           script);
            }
        });
        if (routine) {
            script->startRoutine(std::move(routine));
        }
    }
    --gMessageDepth;
    lists[gMessageDepth] = std::move(receivers);
}

} // namespace

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object()
{
    // Children first, then components, so that handles into the subtree die before their owners.
    children_.clear();
    components_.clear();
}

Object* Object::create(std::string name, Object* parent)
{
    auto owned = std::unique_ptr<Object>(new Object(std::move(name)));
    Object* object = owned.get();
    World& world = World::current();
    if (parent) {
        object->scene_ = parent->scene_;
        object->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene* scene = world.activeSceneOrDefault();
        object->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    world.refreshActivity(*object);
    if (parent) {
        parent->notifyChildrenChanged();
    }
    return object;
}

Object* Object::create(std::string name, Scene& scene)
{
    auto owned = std::unique_ptr<Object>(new Object(std::move(name)));
    Object* object = owned.get();
    object->scene_ = &scene;
    scene.roots_.push_back(std::move(owned));
    World::current().refreshActivity(*object);
    return object;
}

void Object::setActive(bool active)
{
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    World::current().refreshActivity(*this);
}

void Object::setLayer(int layer)
{
    if (layer < 0 || layer > 31) {
        Log::error("layer out of range  layer=" + std::to_string(layer), this);
        return;
    }
    layer_ = layer;
}

Object* Object::child(std::size_t index) const
{
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<Object*> Object::children() const
{
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) {
        out.push_back(c.get());
    }
    return out;
}

int Object::siblingIndex() const
{
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Object::setSiblingIndex(int index)
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int current = siblingIndex();
    if (current < 0) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) {
        return;
    }
    auto owned = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
    if (parent_) {
        parent_->notifyChildrenChanged();
    }
}

void Object::setAsLastSibling()
{
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    setSiblingIndex(static_cast<int>(list.size()) - 1);
}

void Object::setParent(Object* parent, bool keepWorldPose)
{
    if (parent == parent_) {
        return;
    }
    if (parent && (parent == this || parent->isChildOf(this))) {
        Log::error("parent is a descendant  parent=" + parent->name_, this);
        return;
    }
    Object* previous = parent_;
    Vector3 position = transform_.position();
    Quaternion rotation = transform_.rotation();
    Vector3 scale = transform_.lossyScale();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<Object> owned = std::move(*it);
    from.erase(it);

    Scene* newScene = parent ? parent->scene_ : scene_;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        scene_->roots_.push_back(std::move(owned));
    }
    parent_ = parent;
    if (newScene != scene_) {
        visit([newScene](Object& o) { o.scene_ = newScene; });
    }
    transform_.invalidate();
    if (keepWorldPose) {
        transform_.setPositionAndRotation(position, rotation);
        Vector3 parentScale = parent ? parent->transform_.lossyScale() : Vector3(1.0f);
        Vector3 local = scale;
        for (int i = 0; i < 3; ++i) {
            local[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
        }
        transform_.setLocalScale(local);
    }
    World::current().refreshActivity(*this);
    Ref<Object> before(previous);
    Ref<Object> after(parent);
    notifyParentChanged();
    if (Object* p = before.get()) {
        p->notifyChildrenChanged();
    }
    if (Object* p = after.get()) {
        p->notifyChildrenChanged();
    }
}

void Object::notifyParentChanged()
{
    // Collected first: a receiver may change the hierarchy it is told about.
    std::vector<Ref<Component>> receivers;
    visit([&receivers](Object& o) {
        for (const auto& c : o.components_) {
            if (c->awake_ && !c->destroying_) {
                receivers.emplace_back(c.get());
            }
        }
    });
    for (const auto& ref : receivers) {
        if (Component* c = ref.get()) {
            guarded(c, "onTransformParentChanged", [c] { c->onTransformParentChanged(); });
        }
    }
}

void Object::notifyChildrenChanged()
{
    if (destroying_) {
        return;
    }
    std::vector<Ref<Component>> receivers;
    for (const auto& c : components_) {
        if (c->awake_ && !c->destroying_) {
            receivers.emplace_back(c.get());
        }
    }
    for (const auto& ref : receivers) {
        if (Component* c = ref.get()) {
            guarded(c, "onTransformChildrenChanged", [c] { c->onTransformChildrenChanged(); });
        }
    }
}

Object* Object::find(std::string_view path) const
{
    const Object* at = this;
    while (!path.empty() && at) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const Object* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        at = next;
    }
    return const_cast<Object*>(at == this ? nullptr : at);
}

bool Object::isChildOf(const Object* ancestor) const
{
    for (const Object* o = this; o; o = o->parent_) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

std::string Object::path() const
{
    std::string out = name_;
    for (const Object* o = parent_; o; o = o->parent_) {
        out = o->name_ + "/" + out;
    }
    return out;
}

Component* Object::addComponent(const TypeInfo& type)
{
    if (!type.canCreate()) {
        Log::error("type cannot be added  type=" + type.name(), this);
        return nullptr;
    }
    Instance* made = type.factory()(nullptr);
    auto* component = dynamic_cast<Component*>(made);
    if (!component) {
        delete made;
        Log::error("type is no component  type=" + type.name(), this);
        return nullptr;
    }
    return detail::attachComponent(*this, std::unique_ptr<Component>(component));
}

void Object::collectComponents(std::vector<Component*>& out, const TypeInfo* type) const
{
    for (const auto& c : components_) {
        if (!type || type->matches(c.get())) {
            out.push_back(c.get());
        }
    }
}

Component* Object::getComponent(const TypeInfo& type) const
{
    for (const auto& c : components_) {
        if (type.matches(c.get())) {
            return c.get();
        }
    }
    return nullptr;
}

void Object::sendMessage(std::string_view name, const Value& argument, SendOptions options)
{
    bool withArgument = !argument.isNone();
    deliver(*this, name, argument, options, [&](std::vector<Receiver>& out) {
        if (activeInHierarchy_) {
            collectReceivers(*this, name, withArgument, out);
        }
    });
}

void Object::broadcastMessage(std::string_view name, const Value& argument, SendOptions options)
{
    bool withArgument = !argument.isNone();
    deliver(*this, name, argument, options,
            [&](std::vector<Receiver>& out) { collectTree(*this, name, withArgument, out); });
}

void Object::sendMessageUpwards(std::string_view name, const Value& argument, SendOptions options)
{
    bool withArgument = !argument.isNone();
    deliver(*this, name, argument, options, [&](std::vector<Receiver>& out) {
        for (Object* o = this; o; o = o->parent_) {
            if (o->activeInHierarchy_) {
                collectReceivers(*o, name, withArgument, out);
            }
        }
    });
}

Object* Object::findActive(std::string_view name)
{
    Object* found = nullptr;
    for (Object* root : detail::loadedRoots()) {
        root->visit([&](Object& o) {
            if (found || !o.activeInHierarchy_) {
                return false;
            }
            if (o.name_ == name) {
                found = &o;
                return false;
            }
            return true;
        });
        if (found) {
            break;
        }
    }
    return found;
}

namespace detail {

Component* attachComponent(Object& object, std::unique_ptr<Component> component)
{
    return World::current().attach(object, std::move(component));
}

std::vector<Object*> loadedRoots()
{
    std::vector<Object*> out;
    World* world = World::currentOrNull();
    if (!world) {
        return out;
    }
    for (Scene* scene : world->loadedScenes()) {
        for (Object* root : scene->rootObjects()) {
            out.push_back(root);
        }
    }
    for (Object* root : world->keptScene().rootObjects()) {
        out.push_back(root);
    }
    return out;
}

} // namespace detail

void destroy(Instance* target, double delaySeconds)
{
    if (target) {
        World::current().destroy(target, delaySeconds);
    }
}

void destroyImmediate(Instance* target)
{
    if (target) {
        World::current().destroyImmediate(target);
    }
}

void keepAcrossLoads(Object* object)
{
    if (object) {
        World::current().keepAcrossLoads(*object);
    }
}

} // namespace engine
