#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class Instance;
class Object;
class Scene;
class Script;

/// The points in a frame where engine modules do their work, in frame order.
enum class FramePhase {
    Input,       ///< platform events, pointer events
    FixedStep,   ///< once per fixed step, after the scripts' fixed update: drives, the physics step, contacts
    Update,      ///< after the scripts' update, the routines and delayed calls: asynchronous operations
    Animation,   ///< animators, inverse kinematics, the ragdoll reading the pose
    Layout,      ///< after late update: UI layout
    Render,      ///< cameras and canvases, visibility notices
};

/// Every engine service's place in the frame, in frame order: the one table of who runs when. A
/// service hooks in with `World::addHook(FrameSlot, hook)`; the phase and the order within it come
/// from `frameSlotPlace`.
enum class FrameSlot {
    // Input phase
    InputState,    ///< Input: what the platform injected becomes this frame's fingers and keys
    AudioClock,    ///< the mixer's play positions advance, so every script sees them
    WebRequests,   ///< web requests polled (the runtime's)
    PointerEvents, ///< the UI's pointer events, which read this frame's fingers
    // FixedStep phase, once per fixed step after the scripts' fixed update
    PhysicsStep,       ///< the physics step (ragdoll drives before each substep), then contacts and triggers
    RagdollSpeedClamp, ///< the ragdolls' speed clamps, after the step
    // Update phase, after the scripts' update, the routines and the delayed calls
    SceneLoads,       ///< asynchronous scene loads and unloads
    ResourceRequests, ///< asynchronous resource loads
    BundleRequests,   ///< asset-bundle downloads and loads
    Particles,        ///< particle systems advance
    // Animation phase
    Animators,   ///< animators with their state callbacks, then inverse kinematics
    RagdollPose, ///< the ragdolls read the animated pose
    // Layout phase, after late update
    UILayout, ///< UI layout
    // Render phase
    UICanvases,  ///< the canvases' draw lists, before the cameras draw them
    Cameras,     ///< the renderer: cameras and canvases, visibility notices
    AudioSubmit, ///< the sound card's list of sources, once everything has moved
};

/// Where a slot runs: its phase and its order among the phase's hooks (hooks added with a number
/// of their own sit among these by that number).
struct FrameSlotPlace {
    FramePhase phase;
    int order;
};

constexpr FrameSlotPlace frameSlotPlace(FrameSlot slot)
{
    switch (slot) {
    case FrameSlot::InputState:
        return {FramePhase::Input, -1000};
    case FrameSlot::AudioClock:
        return {FramePhase::Input, -900};
    case FrameSlot::WebRequests:
        return {FramePhase::Input, -100};
    case FrameSlot::PointerEvents:
        return {FramePhase::Input, 0};
    case FrameSlot::PhysicsStep:
        return {FramePhase::FixedStep, 0};
    case FrameSlot::RagdollSpeedClamp:
        return {FramePhase::FixedStep, 100};
    case FrameSlot::SceneLoads:
        return {FramePhase::Update, -100};
    case FrameSlot::ResourceRequests:
        return {FramePhase::Update, 0};
    case FrameSlot::BundleRequests:
        return {FramePhase::Update, 10};
    case FrameSlot::Particles:
        return {FramePhase::Update, 100};
    case FrameSlot::Animators:
        return {FramePhase::Animation, 0};
    case FrameSlot::RagdollPose:
        return {FramePhase::Animation, 100};
    case FrameSlot::UILayout:
        return {FramePhase::Layout, 0};
    case FrameSlot::UICanvases:
        return {FramePhase::Render, -10};
    case FrameSlot::Cameras:
        return {FramePhase::Render, 0};
    case FrameSlot::AudioSubmit:
        return {FramePhase::Render, 1000};
    }
    return {FramePhase::Update, 0};
}

/// Everything that lives: the loaded scenes, the scripts, the routines, the destroy queue and the
/// frame that steps them. One world at a time is current; engine calls reach it through `current()`.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* currentOrNull();

    // --- scenes ---

    /// A new empty scene, live (its objects can be active) or not (a template holder, a scene that
    /// its loader is still filling).
    Scene& createScene(std::string name, std::string path = {}, int buildIndex = -1, bool live = true);
    /// Makes a scene that was built while not live live, activating its objects as one batch.
    void makeLive(Scene& scene);
    /// Destroys a scene's objects at once (disable and destruction steps run) and drops it.
    void unloadScene(Scene& scene);
    Scene* activeScene() const { return activeScene_; }
    /// The active scene, made (empty, "Untitled") when there is none: where new root objects go.
    Scene* activeSceneOrDefault();
    bool setActiveScene(Scene* scene);
    /// The loaded live scenes in load order, without the scene that is never unloaded.
    std::vector<Scene*> loadedScenes() const;
    Scene* sceneByBuildIndex(int buildIndex) const;
    /// The scene of objects kept across loads; made on first use.
    Scene& keptScene();
    /// Holds objects that are not part of any loaded scene (templates); never live.
    Scene& resourceScene();

    // --- frame ---

    /// Runs one frame whose unscaled clock reads `unscaledNow` seconds.
    void frame(double unscaledNow);
    int64_t frameCount() const;

    using Hook = std::function<void()>;
    /// A module's work at a point of the frame; hooks of one phase run by ascending `order`.
    void addHook(FramePhase phase, Hook hook, int order = 0);
    /// A service's work in its slot of the frame (the table above).
    void addHook(FrameSlot slot, Hook hook)
    {
        FrameSlotPlace place = frameSlotPlace(slot);
        addHook(place.phase, std::move(hook), place.order);
    }

    /// Sent to every script of the loaded scenes.
    void applicationPause(bool paused);
    void applicationQuit();

    RoutineScheduler& routines() { return routines_; }

    /// Where the last frame's time went, in milliseconds of the real clock (for measurements only).
    struct Timings {
        double frame = 0.0;
        double scripts = 0.0; ///< starts, fixed updates, updates, late updates, routines, delayed calls
        double phase[6] = {}; ///< the hooks of each FramePhase
    };
    const Timings& lastTimings() const { return timings_; }

    /// A module's per-world state (the physics world, the renderer, the mixer): made on first use
    /// with `T(World&)`, destroyed after the scenes, in reverse order of making.
    template <class T>
    T& service()
    {
        for (auto& s : services_) {
            if (s.type == typeid(T)) {
                return *static_cast<T*>(s.object.get());
            }
        }
        auto made = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(made.get());
        services_.push_back(Service{typeid(T), std::move(made)});
        return *raw;
    }
    /// The service if it has been made, else nullptr.
    template <class T>
    T* findService() const
    {
        for (auto& s : services_) {
            if (s.type == typeid(T)) {
                return static_cast<T*>(s.object.get());
            }
        }
        return nullptr;
    }

    // --- destruction ---

    void destroy(Instance* target, double delaySeconds);
    void destroyImmediate(Instance* target);

    // --- counts, for the runner ---

    std::size_t objectCount() const;
    std::size_t scriptCount() const;

    /// Takes ownership of a new component; its creation step runs at once on an active object.
    Component* attach(Object& object, std::unique_ptr<Component> component);
    /// Moves the root of `object` to the scene that is never unloaded.
    void keepAcrossLoads(Object& object);

    /// Runs creation and enable steps of everything newly active under these objects, as one batch:
    /// by creation order of the class, then parents before children, then component order.
    void activate(const std::vector<Object*>& roots);

private:
    friend class Object;
    friend class Component;
    friend class Script;

    struct DelayedCall;
    struct Pending;

    void refreshActivity(Object& object);
    void deactivate(Object& object);
    /// Stops a component's routines and delayed calls and runs its disable step if it is enabled.
    void retire(Component& c);
    /// One step (update, fixed update, late update) of every listed script, in list order.
    template <class Step>
    void runScripts(const char* name, Step step);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void listScript(Script& s);
    void unlistScript(Script& s);
    void runPendingStarts();
    void runHooks(FramePhase phase);
    void runDelayedCalls();
    void flushDestroyQueue();
    void destroyNow(Object& object);
    void destroyNow(Component& component);
    void addInvoke(Script& s, std::string method, double delay, double repeat);
    void cancelInvoke(Script& s, std::string_view method);
    bool isInvoking(const Script& s, std::string_view method) const;
    void forEachScript(const std::function<void(Script&)>& f);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;
    Scene* resourceScene_ = nullptr;
    RoutineScheduler routines_;
    std::vector<Script*> updateList_;
    bool updateListDirty_ = false;
    std::vector<Ref<Script>> pendingStarts_;
    struct HookEntry {
        FramePhase phase;
        int order;
        Hook hook;
    };
    std::vector<HookEntry> hooks_;
    std::vector<HookEntry> addedHooks_; ///< added while hooks ran; they join when the phase is through
    int hooksRunning_ = 0;
    std::unique_ptr<std::vector<DelayedCall>> delayed_;
    std::unique_ptr<std::vector<Pending>> destroyQueue_;
    struct Service {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::vector<Service> services_;
    Timings timings_;
    World* previous_ = nullptr;
};

} // namespace engine
