/*
 * Owns the scenes and takes their objects through activation, frames, delayed calls and
 * destruction. Activation sorts the waiting components by creation order and runs awake, then
 * onEnable; enabled scripts join the update list and wait in the pending starts. frame() runs
 * hooks, starts, fixed steps, updates, routines and delayed calls in a set order, then flushes the
 * destroy queue and closes the gaps in the update list. Script code may destroy or disable other
 * components at nearly any step, so batches hold Ref handles and look again before each call.
 */
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
// The newest world. Each one remembers its predecessor in previous_, so nested worlds must end in
// reverse order of creation.
World* gWorld = nullptr;

// From the steady clock, so only differences between two readings mean anything.
double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Adds the real time a block takes to a total.
struct Stopwatch {
    // A reference, so the total must outlive the stopwatch. Several runs add up: a phase run three
    // times in a frame reports the sum.
    double& total;
    double start = nowMs();
    ~Stopwatch() { total += nowMs() - start; }
};
} // namespace

// Times are in seconds on the Time::time() clock; a repeat of 0 means a single run. Cancelled
// entries stay in the list until runDelayedCalls erases them, which keeps its indices valid.
struct World::DelayedCall {
    Ref<Script> target;
    std::string method;
    double due = 0.0;
    double repeat = 0.0;
    bool cancelled = false;
};

// Holds an id instead of a pointer: a target queued twice, or destroyed before its time, simply no
// longer resolves at the flush.
struct World::Pending {
    InstanceId target;
    double due = 0.0;
};

World::World()
    : delayed_(std::make_unique<std::vector<DelayedCall>>()), destroyQueue_(std::make_unique<std::vector<Pending>>())
{
    previous_ = gWorld;
    gWorld = this;
    Log::setMainThread();
    Time::reset();
}

World::~World()
{
    routines_.clear();
    // Scenes go without their destruction steps: the process or test is ending.
    updateList_.clear();
    pendingStarts_.clear();
    scenes_.clear();
    // The last service added goes first, so a service can still use those added before it while it
    // is being destroyed.
    while (!services_.empty()) {
        services_.pop_back();
    }
    // Restored last, so destructors of scenes and services that call current() still find this
    // world.
    gWorld = previous_;
}

// A world must exist; code that may run without one uses currentOrNull().
World& World::current() { return *gWorld; }
World* World::currentOrNull() { return gWorld; }

// --- scenes -----------------------------------------------------------------------------------------

Scene& World::createScene(std::string name, std::string path, int buildIndex, bool live)
{
    // Each scene has its own allocation, so the returned reference stays valid while scenes_
    // grows.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), std::move(path), buildIndex, live)));
    return *scenes_.back();
}

void World::makeLive(Scene& scene)
{
    if (scene.live_) {
        return;
    }
    // Must be set before activate(), which skips roots whose scene is not live.
    scene.live_ = true;
    activate(scene.rootObjects());
}

void World::unloadScene(Scene& scene)
{
    if (&scene == keptScene_ || &scene == resourceScene_) {
        Log::error("scene cannot be unloaded  scene=" + scene.name());
        return;
    }
    // Cleared first, so code run by the destruction below no longer finds this scene in
    // loadedScenes() and cannot make it active.
    scene.loaded_ = false;
    // A copy of the roots as handles: destroyNow erases from scene.roots_, and an onDestroy may
    // take other roots with it.
    std::vector<Ref<Object>> roots;
    for (const auto& root : scene.roots_) {
        roots.emplace_back(root.get());
    }
    for (const auto& root : roots) {
        if (Object* o = root.get()) {
            destroyNow(*o);
        }
    }
    // The first other live scene in creation order takes over; with none, the active scene stays
    // null until activeSceneOrDefault() makes one.
    if (activeScene_ == &scene) {
        activeScene_ = nullptr;
        for (auto& s : scenes_) {
            if (s.get() != &scene && s->live_ && s.get() != keptScene_ && s.get() != resourceScene_) {
                activeScene_ = s.get();
                break;
            }
        }
    }
    // Frees the scene, so the caller's reference is dead from here on.
    std::erase_if(scenes_, [&scene](const auto& s) { return s.get() == &scene; });
}

Scene* World::activeSceneOrDefault()
{
    if (!activeScene_) {
        activeScene_ = &createScene("Untitled");
    }
    return activeScene_;
}

bool World::setActiveScene(Scene* scene)
{
    if (!scene || !scene->loaded_ || scene == resourceScene_ || scene == keptScene_) {
        return false;
    }
    activeScene_ = scene;
    return true;
}

std::vector<Scene*> World::loadedScenes() const
{
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        if (s->live_ && s->loaded_ && s.get() != keptScene_ && s.get() != resourceScene_) {
            out.push_back(s.get());
        }
    }
    return out;
}

Scene* World::sceneByBuildIndex(int buildIndex) const
{
    // If two loaded scenes share a build index, the one created first wins.
    for (Scene* s : loadedScenes()) {
        if (s->buildIndex() == buildIndex) {
            return s;
        }
    }
    return nullptr;
}

Scene& World::keptScene()
{
    if (!keptScene_) {
        keptScene_ = &createScene("KeptAcrossLoads");
    }
    return *keptScene_;
}

Scene& World::resourceScene()
{
    if (!resourceScene_) {
        // Created as not live, so activate() passes over the objects in it and their components
        // get no awake or onEnable.
        resourceScene_ = &createScene("Resources", {}, -1, false);
    }
    return *resourceScene_;
}

Component* World::attach(Object& object, std::unique_ptr<Component> component)
{
    Component* c = component.get();
    // The back pointer comes before activation, which reads it. On an inactive object the
    // component just waits for the object's next activation.
    c->object_ = &object;
    object.components_.push_back(std::move(component));
    if (object.activeInHierarchy()) {
        activate({&object});
    }
    return c;
}

void World::keepAcrossLoads(Object& object)
{
    // Scenes own only roots, so the whole tree moves: keeping C in A > B > C moves A with
    // everything below it.
    Object* root = &object;
    while (root->parent_) {
        root = root->parent_;
    }
    Scene& kept = keptScene();
    if (root->scene_ == &kept) {
        return;
    }
    auto& from = root->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [root](const auto& p) { return p.get() == root; });
    if (it == from.end()) {
        return;
    }
    std::unique_ptr<Object> owned = std::move(*it);
    from.erase(it);
    kept.roots_.push_back(std::move(owned));
    // Every object carries its own scene pointer, so the whole tree has to be updated.
    root->visit([&kept](Object& o) { o.scene_ = &kept; });
}

// --- activity ---------------------------------------------------------------------------------------

void World::refreshActivity(Object& object)
{
    // Active means: own flag on, scene live and parent active. An object whose flag is on under an
    // inactive parent therefore stays inactive.
    bool shouldBe = object.activeSelf_ && object.scene_ && object.scene_->live_ &&
                    (!object.parent_ || object.parent_->activeInHierarchy_);
    if (shouldBe == object.activeInHierarchy_) {
        return;
    }
    if (shouldBe) {
        activate({&object});
    } else {
        deactivate(object);
    }
}

// Marks all objects of the batch active before the first step runs, so an awake already sees the
// others as active.
void World::activate(const std::vector<Object*>& roots)
{
    struct Item {
        Component* component;
        int order;
    };
    std::vector<Item> items;
    std::vector<Object*> objects;
    for (Object* root : roots) {
        bool parentActive = !root->parent_ || root->parent_->activeInHierarchy_;
        if (!root->activeSelf_ || !root->scene_ || !root->scene_->live_ || !parentActive) {
            continue;
        }
        root->visit([&](Object& o) {
            if (!o.activeSelf_) {
                return false;
            }
            o.activeInHierarchy_ = true;
            objects.push_back(&o);
            for (auto& c : o.components_) {
                // Either step may be outstanding: after a deactivation only onEnable is due again,
                // because awake_ stays set.
                if (!c->awake_ || (c->enabled_ && !c->enableCalled_)) {
                    const TypeInfo* t = c->type();
                    items.push_back(Item{c.get(), t ? t->creationOrder() : 0});
                }
            }
            return true;
        });
    }
    // Stable, so equal orders keep the order of the walk: A, B, C with orders 0, -10, 0 run as B,
    // A, C.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    // A component destroyed by an earlier step in this batch must not be touched: check by handle.
    std::vector<Ref<Component>> refs;
    refs.reserve(items.size());
    for (const Item& item : items) {
        refs.emplace_back(item.component);
    }
    for (const Ref<Component>& ref : refs) {
        Component* c = ref.get();
        // An earlier step may also have deactivated the object; the component then keeps its steps
        // for the next activation.
        if (!c || c->destroying_ || !c->object_->activeInHierarchy_) {
            continue;
        }
        if (!c->awake_) {
            // Set before the call, so an activation started from inside awake does not run it
            // again.
            c->awake_ = true;
            guarded(c, "awake", [c] { c->awake(); });
        }
        // Read again because awake may have destroyed its own component. Both steps run back to
        // back for one component before the next gets its turn.
        c = ref.get();
        if (c && c->enabled_ && !c->enableCalled_ && !c->destroying_ && c->object_->activeInHierarchy_) {
            enableComponent(*c);
        }
    }
}

// Clears the flags of the whole tree first, so every onDisable already sees its object as
// inactive.
void World::deactivate(Object& object)
{
    std::vector<Ref<Component>> comps;
    object.visit([&](Object& o) {
        if (!o.activeInHierarchy_) {
            return false;
        }
        o.activeInHierarchy_ = false;
        for (auto& c : o.components_) {
            comps.emplace_back(c.get());
        }
        return true;
    });
    for (const Ref<Component>& ref : comps) {
        Component* c = ref.get();
        if (!c) {
            continue;
        }
        retire(*c);
    }
}

// Goes further than disableComponent, which leaves routines and delayed calls alone. They end here
// even for a component that is disabled; the empty method name cancels all its calls.
void World::retire(Component& c)
{
    if (auto* s = dynamic_cast<Script*>(&c)) {
        routines_.stopAll(*s);
        cancelInvoke(*s, {});
    }
    if (c.enableCalled_) {
        disableComponent(c);
    }
}

void World::enableComponent(Component& c)
{
    if (c.enableCalled_) {
        return;
    }
    // enableCalled_ pairs each onEnable with one onDisable. It changes before the call, so a
    // nested enable returns early.
    c.enableCalled_ = true;
    if (auto* s = dynamic_cast<Script*>(&c)) {
        listScript(*s);
        // A script disabled and enabled again before its start is queued twice; started_ makes the
        // second entry do nothing.
        if (!s->started_) {
            pendingStarts_.emplace_back(s);
        }
    }
    guarded(&c, "onEnable", [&c] { c.onEnable(); });
}

void World::disableComponent(Component& c)
{
    if (!c.enableCalled_) {
        return;
    }
    c.enableCalled_ = false;
    if (auto* s = dynamic_cast<Script*>(&c)) {
        unlistScript(*s);
    }
    guarded(&c, "onDisable", [&c] { c.onDisable(); });
}

void World::listScript(Script& s)
{
    // updateSlot_ is the script's index in updateList_, or -1 while it is not listed.
    if (s.updateSlot_ >= 0) {
        return;
    }
    s.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&s);
}

void World::unlistScript(Script& s)
{
    if (s.updateSlot_ < 0) {
        return;
    }
    // The slot is emptied, not erased: a running pass and the slots of other scripts depend on the
    // positions. frame() closes the gaps later.
    updateList_[s.updateSlot_] = nullptr;
    s.updateSlot_ = -1;
    updateListDirty_ = true;
}

// --- frame ------------------------------------------------------------------------------------------

void World::runPendingStarts()
{
    // Starts may enable more scripts; those join the list and start in this pass too.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Script* s = pendingStarts_[i].get();
        // A script disabled before its start loses its entry here; enableComponent queues it
        // again.
        if (!s || s->started_ || !s->enableCalled_ || s->destroying_) {
            continue;
        }
        s->started_ = true;
        guarded(s, "start", [s] { s->start(); });
    }
    pendingStarts_.clear();
}

template <class Step>
void World::runScripts(const char* name, Step step)
{
    // Scripts enabled during the pass join the list but wait for the next frame.
    std::size_t n = updateList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read by index each time, since a step may grow the list or empty a slot further on.
        if (Script* s = updateList_[i]) {
            guarded(s, name, [s, &step] { step(*s); });
        }
    }
}

void World::runHooks(FramePhase phase)
{
    Stopwatch watch{timings_.phase[static_cast<int>(phase)]};
    ++hooksRunning_;
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase == phase) {
            hooks_[i].hook();
        }
    }
    --hooksRunning_;
    // Only the outermost run adds the waiting hooks. The counter is 0 by then, so addHook inserts
    // them directly.
    if (hooksRunning_ == 0 && !addedHooks_.empty()) {
        std::vector<HookEntry> added = std::move(addedHooks_);
        addedHooks_.clear();
        for (HookEntry& e : added) {
            addHook(e.phase, std::move(e.hook), e.order);
        }
    }
}

void World::addHook(FramePhase phase, Hook hook, int order)
{
    // A hook may add hooks (a module's service made on first use). The list must not move while one
    // of its hooks runs, so those join once the running phase is through.
    if (hooksRunning_ > 0) {
        addedHooks_.push_back(HookEntry{phase, order, std::move(hook)});
        return;
    }
    // Goes before the first hook of the same phase with a higher order, else to the end. With
    // orders 0 and 10 present, a new 0 lands between them. Phases may be mixed in the list, since
    // runHooks filters by phase.
    auto at = std::find_if(hooks_.begin(), hooks_.end(),
                           [&](const HookEntry& e) { return e.phase == phase ? e.order > order : false; });
    hooks_.insert(at, HookEntry{phase, order, std::move(hook)});
}

int64_t World::frameCount() const { return Time::frameCount(); }

void World::frame(double unscaledNow)
{
    // Reset before the stopwatch below, which adds to the frame total when the function returns.
    timings_ = Timings{};
    Stopwatch frameWatch{timings_.frame};
    Time::beginFrame(unscaledNow);
    Log::flush();

    runHooks(FramePhase::Input);
    {
        Stopwatch watch{timings_.scripts};
        // Before the fixed steps, so scripts enabled since the last frame get start before their
        // first fixedUpdate.
        runPendingStarts();
    }

    while (Time::nextFixedStep()) {
        {
            Stopwatch watch{timings_.scripts};
            runScripts("fixedUpdate", [](Script& s) { s.fixedUpdate(); });
        }
        runHooks(FramePhase::FixedStep);
    }
    Time::endFixedSteps();

    {
        Stopwatch watch{timings_.scripts};
        // Again, for scripts enabled by the input hooks or the fixed steps.
        runPendingStarts();
        runScripts("update", [](Script& s) { s.update(); });
        routines_.resumeRoutines();
        runDelayedCalls();
    }
    runHooks(FramePhase::Update);

    runHooks(FramePhase::Animation);
    {
        Stopwatch watch{timings_.scripts};
        runScripts("lateUpdate", [](Script& s) { s.lateUpdate(); });
    }
    runHooks(FramePhase::Layout);
    runHooks(FramePhase::Render);
    {
        Stopwatch watch{timings_.scripts};
        routines_.resumeEndOfFrame();
    }
    // After rendering and the end-of-frame routines, so objects queued during the frame take part
    // until its end; before the compaction, which then also drops their scripts.
    flushDestroyQueue();

    if (updateListDirty_) {
        // Moves the live entries forward and renumbers them: [A, empty, C] becomes [A, C], and C's
        // slot goes from 2 to 1.
        std::size_t out = 0;
        for (Script* s : updateList_) {
            if (s) {
                s->updateSlot_ = static_cast<int>(out);
                updateList_[out++] = s;
            }
        }
        updateList_.resize(out);
        updateListDirty_ = false;
    }
}

void World::applicationPause(bool paused)
{
    forEachScript([paused](Script& s) { ScriptNotices::applicationPause(s, paused); });
}

void World::applicationQuit()
{
    forEachScript([](Script& s) { ScriptNotices::applicationQuit(s); });
}

// Reaches disabled scripts on active objects too, which the update list does not hold. Handles are
// gathered first because f may destroy scripts still to come.
void World::forEachScript(const std::function<void(Script&)>& f)
{
    std::vector<Ref<Script>> scripts;
    for (Object* root : detail::loadedRoots()) {
        root->visit([&](Object& o) {
            if (!o.activeInHierarchy()) {
                return false;
            }
            for (std::size_t i = 0; i < o.componentCount(); ++i) {
                if (auto* s = dynamic_cast<Script*>(o.component(i))) {
                    scripts.emplace_back(s);
                }
            }
            return true;
        });
    }
    for (const auto& ref : scripts) {
        if (Script* s = ref.get()) {
            f(*s);
        }
    }
}

// --- delayed calls ----------------------------------------------------------------------------------

void World::addInvoke(Script& s, std::string method, double delay, double repeat)
{
    // A negative delay counts as 0.
    delayed_->push_back(DelayedCall{&s, std::move(method), Time::time() + std::max(0.0, delay), repeat, false});
}

void World::cancelInvoke(Script& s, std::string_view method)
{
    for (DelayedCall& call : *delayed_) {
        if (call.target.get() == &s && (method.empty() || call.method == method)) {
            // Only marked, since this may be called from a method that runDelayedCalls is running.
            call.cancelled = true;
        }
    }
}

bool World::isInvoking(const Script& s, std::string_view method) const
{
    for (const DelayedCall& call : *delayed_) {
        if (!call.cancelled && call.target.get() == &s && (method.empty() || call.method == method)) {
            return true;
        }
    }
    return false;
}

void World::runDelayedCalls()
{
    double now = Time::time();
    // Calls added by the methods run below wait for the next pass.
    std::size_t n = delayed_->size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy, because the method may add calls and so move the vector's storage.
        DelayedCall call = (*delayed_)[i];
        Script* s = call.target.get();
        if (call.cancelled || !s) {
            (*delayed_)[i].cancelled = true;
            continue;
        }
        // The margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, yet a
        // call due at 1.0 should run then.
        if (now + 1e-9 < call.due) {
            continue;
        }
        // Settled before the call, so a cancelInvoke inside the method holds. The next time counts
        // from the last due time, not from now: due 0.1 with repeat 0.1 at time 0.35 runs once, is
        // due at 0.2 and catches up over the following frames.
        if (call.repeat > 0.0) {
            (*delayed_)[i].due += call.repeat;
        } else {
            (*delayed_)[i].cancelled = true;
        }
        const TypeInfo* type = s->type();
        // Looked up by name on each run, and only a method without parameters fits.
        const MethodInfo* m = type ? type->method(call.method, 0) : nullptr;
        if (!m) {
            Log::error("method == null  method=" + call.method, s);
            (*delayed_)[i].cancelled = true;
            continue;
        }
        Routine routine;
        guarded(s, m->name, [&] { m->invoke(s, {}, nullptr, &routine); });
        if (routine && s->object().activeInHierarchy()) {
            s->startRoutine(std::move(routine));
        }
    }
    std::erase_if(*delayed_, [](const DelayedCall& c) { return c.cancelled; });
}

// --- destruction ------------------------------------------------------------------------------------

void World::destroy(Instance* target, double delaySeconds)
{
    if (auto* o = dynamic_cast<Object*>(target); o && o->destroying_) {
        return;
    }
    if (auto* c = dynamic_cast<Component*>(target); c && c->destroying_) {
        return;
    }
    destroyQueue_->push_back(Pending{target->id(), Time::time() + std::max(0.0, delaySeconds)});
}

void World::destroyImmediate(Instance* target)
{
    if (auto* o = dynamic_cast<Object*>(target)) {
        destroyNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        destroyNow(*c);
    } else if (target) {
        delete target; // a resource made at run time
    }
}

void World::flushDestroyQueue()
{
    if (destroyQueue_->empty()) {
        return;
    }
    double now = Time::time();
    std::vector<Pending> due;
    // Due entries leave the queue before any is destroyed, because an onDestroy may queue more.
    // Those wait for the next flush, even with no delay.
    std::erase_if(*destroyQueue_, [&](const Pending& p) {
        if (now + 1e-9 >= p.due) {
            due.push_back(p);
            return true;
        }
        return false;
    });
    for (const Pending& p : due) {
        if (Instance* target = Instance::resolve(p.target)) {
            destroyImmediate(target);
        }
    }
}

void World::destroyNow(Component& c)
{
    if (c.destroying_) {
        return;
    }
    // Set first: it stops a second destruction from inside the callbacks and keeps activate() from
    // enabling the component again.
    c.destroying_ = true;
    Ref<Component> ref(&c);
    retire(c);
    // A component that never ran awake gets no onDestroy.
    if (ref && c.awake_) {
        guarded(&c, "onDestroy", [&c] { c.onDestroy(); });
    }
    if (!ref) {
        return;
    }
    // updateList_ holds raw pointers, so a script listed again by its own callbacks must leave it
    // before it is freed.
    if (auto* s = dynamic_cast<Script*>(&c)) {
        unlistScript(*s);
    }
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Taken out of the list before it is freed, so its destructor runs when the object no
        // longer lists it.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

// Marks the whole tree, then works in passes: every component is retired before the first
// onDestroy, and nothing is freed until all of them have run. Callbacks can thus still reach the
// other components of the tree.
void World::destroyNow(Object& object)
{
    if (object.destroying_) {
        return;
    }
    std::vector<Object*> objects;
    object.visit([&](Object& o) {
        o.destroying_ = true;
        objects.push_back(&o);
    });
    std::vector<Ref<Component>> comps;
    for (Object* o : objects) {
        for (auto& c : o->components_) {
            c->destroying_ = true;
            comps.emplace_back(c.get());
        }
    }
    for (const auto& ref : comps) {
        if (Component* c = ref.get()) {
            retire(*c);
        }
    }
    for (const auto& ref : comps) {
        if (Component* c = ref.get(); c && c->awake_) {
            guarded(c, "onDestroy", [c] { c->onDestroy(); });
        }
    }
    for (const auto& ref : comps) {
        if (auto* s = dynamic_cast<Script*>(ref.get())) {
            unlistScript(*s);
        }
    }
    Ref<Object> alive(&object);
    if (!alive) {
        return;
    }
    Object* parent = object.parent_;
    auto& from = parent ? parent->children_ : object.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&object](const auto& p) { return p.get() == &object; });
    if (it != from.end()) {
        // Owns the object until the end of this block; its components and children go with it.
        std::unique_ptr<Object> owned = std::move(*it);
        from.erase(it);
    }
    // Told after the removal, so the parent's list no longer has the child.
    if (parent) {
        parent->notifyChildrenChanged();
    }
}

// --- counts -----------------------------------------------------------------------------------------

std::size_t World::objectCount() const
{
    std::size_t n = 0;
    for (const auto& s : scenes_) {
        // Resources are not counted; inactive objects and those in the kept scene are.
        if (s.get() == resourceScene_) {
            continue;
        }
        for (const auto& root : s->roots_) {
            root->visit([&n](Object&) { ++n; });
        }
    }
    return n;
}

std::size_t World::scriptCount() const
{
    std::size_t n = 0;
    for (Script* s : updateList_) {
        // Slots emptied since the last compaction do not count.
        n += s ? 1 : 0;
    }
    return n;
}

} // namespace engine
