/*
 * Finds, destroys, shows and calls things in an object hierarchy, and runs routines under a key.
 * The searches by tag, layer and whole name share one walk, and deferred destruction of an object
 * ends in one method that first takes it out of the scene's sight. Calls by method name go through
 * callByReflection, which gathers the matching methods along the type chain and starts the
 * routines they return. Keyed routines run on a RoutineManager object and are listed in a map per
 * world, so that a start under a key in use replaces the routine running there.
 */
#include "foundation/helpers/EntityEx.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

REGISTER_TYPE(Quel::EntityEx::RoutineManager);

namespace Quel {

namespace {

// Depth-first pre-order over `self` and its descendants, inactive ones included.
void collect(engine::Transform* self, const std::function<bool(engine::Object&)>& wanted,
             std::vector<engine::Transform*>& list, bool firstOnly)
{
    if (!self) {
        return;
    }
    self->object().visit([&](engine::Object& o) {
        // With firstOnly nothing is taken once `list` holds an entry, so the caller must pass it
        // in empty.
        if (firstOnly && !list.empty()) {
            return false;
        }
        if (wanted(o)) {
            list.push_back(&o.transform());
        }
        return true;
    });
}

engine::Transform* first(engine::Transform* self, const std::function<bool(engine::Object&)>& wanted)
{
    std::vector<engine::Transform*> list;
    collect(self, wanted, list, true);
    return list.empty() ? nullptr : list.front();
}

// Routines started under a key: one map a world, so a test's world never sees another's handles.
struct RoutineMap {
    explicit RoutineMap(engine::World&) {}
    struct Entry {
        engine::InstanceId key;
        engine::RoutineHandle routine;
    };
    std::vector<Entry> entries; ///< In the order the keys were first used.

    // Nothing removes an entry at the moment its routine ends, so the users of the map call this
    // themselves.
    void dropEnded()
    {
        std::erase_if(entries, [](const Entry& e) { return !e.routine.isRunning(); });
    }
    // The pointer leads into the vector and is no longer valid after an entry is added or erased.
    Entry* find(engine::InstanceId key)
    {
        auto it =
            std::find_if(entries.begin(), entries.end(), [key](const Entry& e) { return e.key == key; });
        return it == entries.end() ? nullptr : &*it;
    }
};

RoutineMap& routineMap()
{
    return engine::World::current().service<RoutineMap>();
}

// Overridden methods are registered again by the deriving class: the most derived one stands for both.
bool sameSignature(const engine::MethodInfo& a, const engine::MethodInfo& b)
{
    return a.name == b.name && a.parameterTypes == b.parameterTypes;
}

} // namespace

// --- finding ----------------------------------------------------------------------------------------

engine::Transform* EntityEx::_find(engine::Transform* self, std::string_view name, int level, int curLevel)
{
    // Asks each object for `name` and goes a level deeper only on a miss. With curLevel 0 and
    // level 2 the object itself, its children and its grandchildren are asked; level 0 asks only
    // the object itself. The first child's branch is searched to its full depth before the second
    // child is asked, so a deep match there wins over a shallower one further on.
    if (!self || level < curLevel) {
        return nullptr;
    }
    if (engine::Object* hit = self->object().find(name)) {
        return &hit->transform();
    }
    for (engine::Object* child : self->object().children()) {
        if (engine::Transform* t = _find(&child->transform(), name, level, curLevel + 1)) {
            return t;
        }
    }
    return nullptr;
}

engine::Transform* EntityEx::_find2(engine::Transform* self, std::string_view namePart)
{
    if (!self) {
        return nullptr;
    }
    // Looks at direct children only, in order, and compares case. An empty namePart matches the
    // first child.
    for (engine::Object* child : self->object().children()) {
        if (child->name().find(namePart) != std::string::npos) {
            return &child->transform();
        }
    }
    return nullptr;
}

engine::Transform* EntityEx::findObjectByTag(engine::Transform* self, std::string_view tag)
{
    return first(self, [tag](engine::Object& o) { return o.compareTag(tag); });
}

std::vector<engine::Transform*> EntityEx::findObjectsByTag(engine::Transform* self, std::string_view tag)
{
    std::vector<engine::Transform*> list;
    findObjectsByTag(self, tag, list);
    return list;
}

// Adds to `list` without clearing it, as the layer and name forms do, so several searches can
// gather into one list.
void EntityEx::findObjectsByTag(engine::Transform* self, std::string_view tag,
                                std::vector<engine::Transform*>& list)
{
    collect(
        self, [tag](engine::Object& o) { return o.compareTag(tag); }, list, false);
}

engine::Transform* EntityEx::findObjectByLayer(engine::Transform* self, int layerMask)
{
    // The mask has a bit for each layer wanted; an object matches if its own layer is among them,
    // and a mask of 0 matches nothing.
    return first(
        self, [layerMask](engine::Object& o) { return (engine::Layers::bit(o.layer()) & layerMask) != 0; });
}

std::vector<engine::Transform*> EntityEx::findObjectsByLayer(engine::Transform* self, int layerMask)
{
    std::vector<engine::Transform*> list;
    findObjectsByLayer(self, layerMask, list);
    return list;
}

void EntityEx::findObjectsByLayer(engine::Transform* self, int layerMask,
                                  std::vector<engine::Transform*>& list)
{
    collect(
        self, [layerMask](engine::Object& o) { return (engine::Layers::bit(o.layer()) & layerMask) != 0; },
        list, false);
}

std::vector<engine::Transform*> EntityEx::findObjectsByName(engine::Transform* self, std::string_view name)
{
    std::vector<engine::Transform*> list;
    findObjectsByName(self, name, list);
    return list;
}

void EntityEx::findObjectsByName(engine::Transform* self, std::string_view name,
                                 std::vector<engine::Transform*>& list)
{
    // The whole name must be equal, unlike the part that _find2 looks for.
    collect(
        self, [name](engine::Object& o) { return o.name() == name; }, list, false);
}

// --- destroying -------------------------------------------------------------------------------------

void EntityEx::destroy(engine::Object* go)
{
    destroy(go, 0.0f);
}

void EntityEx::destroy(engine::Object* go, float delay)
{
    if (!go) {
        engine::Log::error("destroy  self == null");
        return;
    }
    // The object may live on until its delay has passed, so it is taken out of use now: "Box"
    // becomes "Box(destroy)", is switched off and leaves its parent. A search by exact name or a
    // walk over the parent's children then no longer meets it. A delay therefore puts off only the
    // removal, not the disappearance.
    go->setName(go->name() + "(destroy)");
    go->setActive(false);
    go->setParent(nullptr);
    engine::destroy(go, delay);
}

void EntityEx::destroyEnt(engine::Component* self)
{
    destroyEnt(self, 0.0f);
}

void EntityEx::destroyEnt(engine::Component* self, float delay)
{
    // Null is passed on rather than handled here, so that the object form logs it.
    destroy(self ? &self->object() : nullptr, delay);
}

void EntityEx::destroy(engine::Component* self)
{
    if (!self) {
        engine::Log::error("destroy  self == null");
        return;
    }
    // Only the component goes; its object stays as it is. destroyEnt is the form that removes the
    // object.
    engine::destroy(self);
}

void EntityEx::destroyChildren(engine::Component* self, const std::function<bool(engine::Object&)>& ignore)
{
    if (!self) {
        engine::Log::error("destroy  self == null");
        return;
    }
    // A list of this call's own: a destruction step may itself destroy the children of another object.
    std::vector<engine::Ref<engine::Object>> removes;
    // destroy() takes each child from its parent, which would change the list being walked, so the
    // children are gathered first. An empty `ignore` spares none.
    for (engine::Object* child : self->object().children()) {
        if (!ignore || !ignore(*child)) {
            removes.emplace_back(child);
        }
    }
    for (const auto& child : removes) {
        // Destroying one child can take a later one with it; its reference is then empty and is
        // skipped.
        if (child) {
            destroy(child.get());
        }
    }
}

void EntityEx::destroyChildrenEnt(engine::Component* self)
{
    destroyChildren(self, {});
}

void EntityEx::destroyChildrenEnt(engine::Component* self, const std::function<bool(engine::Object&)>& ignore)
{
    destroyChildren(self, ignore);
}

void EntityEx::destroyChildrenEnt(engine::Component* self, std::string_view ignoreName)
{
    // Spares each direct child of exactly this name, not just the first.
    destroyChildren(self, [ignoreName](engine::Object& o) { return o.name() == ignoreName; });
}

void EntityEx::destroyChildrenEntImmediate(engine::Component* self)
{
    if (!self) {
        engine::Log::error("destroy  self == null");
        return;
    }
    std::vector<engine::Ref<engine::Object>> removes;
    for (engine::Object* child : self->object().children()) {
        removes.emplace_back(child);
    }
    for (const auto& child : removes) {
        if (engine::Object* o = child.get()) {
            o->setName(o->name() + "(destroy)");
            // The children are gone when the call returns, so they are neither switched off nor
            // detached first as in destroyChildren. The gathered references matter here too, since
            // the child list shrinks during the loop.
            engine::destroyImmediate(o);
        }
    }
}

void EntityEx::destroyImmediate(engine::Component* self)
{
    if (!self) {
        engine::Log::error("destroy  self == null");
        return;
    }
    engine::destroyImmediate(self);
}

void EntityEx::destroyImmediateEnt(engine::Component* self)
{
    if (!self) {
        engine::Log::error("destroy  self == null");
        return;
    }
    engine::destroyImmediate(&self->object());
}

// --- visibility and layers -------------------------------------------------------------------------

void EntityEx::visible(engine::Component* self, bool v)
{
    // Hides by switching components off and leaves the objects active, so their scripts keep
    // running.
    if (!self) {
        engine::Log::error("self == null");
        return;
    }
    engine::Object& o = self->object();
    const auto renderers = o.getComponentsInChildren<engine::MeshRenderer>(true);
    const auto graphics = o.getComponentsInChildren<engine::Graphic>(true);
    const auto colliders = o.getComponentsInChildren<engine::Collider>(true);
    // With nothing to draw or hit in the whole subtree, the object itself is switched, and
    // onVisible is not sent on this path.
    if (renderers.empty() && graphics.empty() && colliders.empty()) {
        o.setActive(v);
        return;
    }
    // Earlier states are not remembered: showing also enables parts that were disabled on their
    // own before the hiding.
    for (engine::MeshRenderer* r : renderers) {
        r->setEnabled(v);
    }
    for (engine::Graphic* g : graphics) {
        g->setEnabled(v);
    }
    for (engine::Collider* c : colliders) {
        c->setEnabled(v);
    }
    // Sent after the switching, so a receiver finds the components already in their new state and
    // can set its own exceptions.
    o.broadcastMessage("onVisible", v);
}

void EntityEx::collidersEnable(engine::Component* self, bool v)
{
    if (!self) {
        engine::Log::error("self == null");
        return;
    }
    for (engine::Collider* c : self->object().getComponentsInChildren<engine::Collider>(true)) {
        c->setEnabled(v);
    }
}

void EntityEx::setLayer(engine::Component* self, int layer)
{
    setLayer(self ? &self->object() : nullptr, layer);
}

void EntityEx::setLayer(engine::Object* self, int layer)
{
    if (self) {
        self->visit([layer](engine::Object& o) { o.setLayer(layer); });
    }
}

bool EntityEx::isVisibleFrom(const engine::MeshRenderer* r, const engine::Camera* cam)
{
    if (!r || !cam) {
        return false;
    }
    // The box around the mesh is tested, not the mesh. A box outside near a corner of the frustum
    // can still pass each single plane, so false means surely out of view and true means possibly
    // in view.
    const engine::Bounds box = r->bounds();
    for (const engine::Plane& p : cam->frustumPlanes()) {
        // The box corner furthest along the plane's normal: outside only when even that is behind.
        const engine::Vector3& n = p.normal();
        // For a normal of (-1, 0, 0) and extents of (2, 1, 1) the reach is (-2, 1, 1), which adds
        // 2 to the centre's distance. A centre 1.5 behind the plane gives 0.5 and passes; one 3
        // behind gives -1 and the box is out.
        const engine::Vector3 reach(n.x >= 0.0f ? box.extents.x : -box.extents.x,
                                    n.y >= 0.0f ? box.extents.y : -box.extents.y,
                                    n.z >= 0.0f ? box.extents.z : -box.extents.z);
        if (p.signedDistance(box.center + reach) < 0.0f) {
            return false;
        }
    }
    return true;
}

bool EntityEx::isVisibleFrom(const engine::Component* c, const engine::Camera* cam)
{
    return c && isVisibleFrom(c->getComponent<engine::MeshRenderer>(), cam);
}

bool EntityEx::testPointInPlanes(std::span<const engine::Plane> planes, const engine::Vector3& point)
{
    // One plane with the point on its other side is enough for false; with no planes at all the
    // answer is true.
    return std::all_of(planes.begin(), planes.end(),
                       [&point](const engine::Plane& p) { return p.positiveSide(point); });
}

bool EntityEx::testPointInFrustum(const engine::Camera* camera, const engine::Vector3& point)
{
    if (!camera) {
        return false;
    }
    // The local keeps the planes alive while the span passed on refers to them.
    const auto planes = camera->frustumPlanes();
    return testPointInPlanes(planes, point);
}

// --- calls ------------------------------------------------------------------------------------------

void EntityEx::callByReflection(engine::Component* self, const std::function<bool(std::string_view)>& matches,
                                const std::vector<engine::Value>& args)
{
    if (!self) {
        engine::Log::error("self == null");
        return;
    }
    // The scripts are gathered before the first call, because a called method may add or destroy
    // components. Scripts added meanwhile are not called, and destroyed ones show up as empty
    // references.
    std::vector<engine::Ref<engine::Script>> scripts;
    for (engine::Script* s : self->object().getComponents<engine::Script>()) {
        scripts.emplace_back(s);
    }
    for (const auto& ref : scripts) {
        engine::Script* script = ref.get();
        const engine::TypeInfo* type = script ? script->type() : nullptr;
        if (!type) {
            continue;
        }
        std::vector<const engine::MethodInfo*> methods;
        // Goes from the script's own type up to its bases, so the most derived methods are found,
        // and later called, first.
        for (const engine::TypeInfo* t = type; t; t = t->base()) {
            for (const engine::MethodInfo& m : t->methods()) {
                const bool inherited = t != type;
                // The script's own type offers all its methods, but from a base the static and
                // private ones are left out.
                if (!matches(m.name) || (inherited && (m.isStatic || m.access == engine::Access::Private))) {
                    continue;
                }
                // An override is already in the list when its base version comes up, and is thus
                // called once. A base method of the same name with other parameter types is a
                // separate entry and is called as well.
                if (std::none_of(methods.begin(), methods.end(),
                                 [&m](const engine::MethodInfo* seen) { return sameSignature(*seen, m); })) {
                    methods.push_back(&m);
                }
            }
        }
        for (const engine::MethodInfo* m : methods) {
            script = ref.get();
            if (!script) {
                break; // destroyed by an earlier call
            }
            engine::Routine routine;
            // The number of arguments is compared first, and invoke is tried only when it agrees.
            // A method that does not fit is logged and the rest still get their call, so overloads
            // matched by name can each log once.
            bool fits = args.size() == m->arity();
            if (fits) {
                engine::guarded(script, [&] { fits = m->invoke(script, args, nullptr, &routine); });
            }
            if (!fits) {
                engine::Log::error("args do not fit  method=" + m->name + "  args=" +
                                       std::to_string(args.size()) + "  this=" + script->textForm(),
                                   script);
                continue;
            }
            // A method that is itself a routine hands it back here. It is started on the script,
            // not on the RoutineManager, and has no key to stop it by.
            if (routine) {
                script->startRoutine(std::move(routine));
            }
        }
    }
}

void EntityEx::sendMessage(engine::Component* self, std::string_view methodName,
                           const std::vector<engine::Value>& args)
{
    callByReflection(
        self, [methodName](std::string_view name) { return name == methodName; }, args);
}

void EntityEx::sendMessagePrefix(engine::Component* self, std::string_view methodPrefix,
                                 const std::vector<engine::Value>& args)
{
    // An empty prefix matches every method name.
    callByReflection(
        self, [methodPrefix](std::string_view name) { return name.starts_with(methodPrefix); }, args);
}

// --- paths and text ---------------------------------------------------------------------------------

std::string EntityEx::getHierarchy(engine::Transform* t, engine::Transform* root)
{
    std::string path;
    // Climbs from `t` and stops before `root`, whose name is left out. For C below B below A the
    // path is "A/B/C" without a root and "B/C" with A as root. A root that is not above `t` has no
    // effect, and `t` equal to `root` gives an empty path.
    for (engine::Object* o = t ? &t->object() : nullptr; o && (!root || o != &root->object());
         o = o->parent()) {
        path = path.empty() ? o->name() : o->name() + "/" + path;
    }
    return path;
}

void EntityEx::get_name_hierarchy(std::string_view hierarchy, std::string& n, std::string& h)
{
    // "a/b/c" gives n "c" and h "a/b"; "c" alone gives an empty h, and "a/" an empty n.
    // `hierarchy` must not view into `n`, which is written before h is cut.
    std::size_t cut = hierarchy.rfind('/');
    if (cut == std::string_view::npos) {
        n = std::string(hierarchy);
        h.clear();
        return;
    }
    n = std::string(hierarchy.substr(cut + 1));
    h = std::string(hierarchy.substr(0, cut));
}

std::string EntityEx::str(engine::Component* c, const std::vector<std::string>& parameters)
{
    // Each parameter ends its line, and the first shares the line of the text form: null with "a"
    // and "b" gives "null  a", then "  b".
    std::string out = c ? c->textForm() : "null";
    for (const std::string& p : parameters) {
        out += "  " + p + "\n";
    }
    return out;
}

// --- routines ---------------------------------------------------------------------------------------

void EntityEx::startRoutine(const engine::Instance* key, engine::Routine r)
{
    RoutineManager* host = RoutineManager::singleton();
    // Without a key, or while the application is quitting, `r` is dropped without being started.
    if (!host || !key) {
        return;
    }
    RoutineMap& map = routineMap();
    map.dropEnded();
    if (RoutineMap::Entry* running = map.find(key->id())) {
        // The old routine is stopped before the new one starts, so the two do not overlap under
        // this key. Its entry stays until the sweep below.
        host->stopRoutine(running->routine);
    }
    engine::RoutineHandle handle = host->startRoutine(std::move(r));
    map.dropEnded(); // the one stopped above, and `r` when it ended at once
    if (handle.isRunning()) {
        // The key is kept by id, not by pointer, so the entry does no harm when the key object is
        // destroyed; the routine runs on the host and does not depend on the key.
        map.entries.push_back({key->id(), handle});
    }
}

void EntityEx::stopRoutine(const engine::Instance* key)
{
    RoutineManager* host = RoutineManager::singleton();
    if (!host || !key) {
        return;
    }
    RoutineMap& map = routineMap();
    // A key with nothing running is fine: there is nothing to stop, and only the sweep is done.
    if (RoutineMap::Entry* running = map.find(key->id())) {
        host->stopRoutine(running->routine);
    }
    map.dropEnded();
}

EntityEx::RoutineManager* EntityEx::RoutineManager::singleton()
{
    // Comes before the lookup, so no new host is created during shutdown; callers must expect
    // null.
    if (appIsQuitting()) {
        return nullptr;
    }
    if (RoutineManager* host = Singleton<RoutineManager>::singleton()) {
        return host;
    }
    // The first use creates the host. It is kept across scene loads, so keyed routines are not cut
    // off when the scene changes.
    engine::Object* o = engine::Object::create("RoutineManager");
    o->addComponent<RoutineManager>();
    engine::keepAcrossLoads(o);
    return Singleton<RoutineManager>::singleton();
}

void EntityEx::RoutineManager::printRoutine()
{
    RoutineMap& map = routineMap();
    map.dropEnded();
    std::string line;
    for (const RoutineMap::Entry& e : map.entries) {
        // A key that has been destroyed while its routine goes on is printed by its id, such as
        // "12.3" for index 12 and generation 3.
        const engine::Instance* key = engine::Instance::resolve(e.key);
        line +=
            (key ? key->textForm() : std::to_string(e.key.index) + "." + std::to_string(e.key.generation)) +
            "; ";
    }
    engine::Log::log(line, this);
}

void EntityEx::RoutineManager::reflect(engine::Type<RoutineManager>& type)
{
    type.method("printRoutine", &RoutineManager::printRoutine);
}

} // namespace Quel
