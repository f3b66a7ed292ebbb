#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/scene/Instantiate.h"
#include "foundation/core/Singleton.h"
#include "foundation/helpers/Sequence.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class Camera;
class MeshRenderer;
class Plane;
template <class T>
class Type;
} // namespace engine

namespace Quel {

/// The scene-graph helpers every framework and game script uses instead of the engine's raw calls:
/// children by path, tag, layer or name; template copies whose creation waits for activation; the
/// framework's way of destroying; layers; reflective calls by name or prefix; hierarchy paths; and
/// routines run from static code on a host that outlives scene changes.
///
/// A child path is slash-separated names below the given transform ("view/tables"); a plain name is a
/// direct child. Layer masks take bit (layer mod 32).
class EntityEx {
public:
    EntityEx() = delete;

    class RoutineManager;

    // --- finding ---

    /// The `T` on the child at `name` below `self`; none, without a log, when either is missing.
    template <class T>
    static T* find(engine::Transform* self, std::string_view name)
    {
        engine::Object* child = self ? self->object().find(name) : nullptr;
        return child ? child->getComponent<T>() : nullptr;
    }
    /// The child at path `name` below `self`, else the first found by the same search under each
    /// direct child in turn, going at most `level` levels deep.
    static engine::Transform* _find(engine::Transform* self, std::string_view name, int level = 2147483647,
                                    int curLevel = 0);
    /// The first direct child whose name contains `namePart`.
    static engine::Transform* _find2(engine::Transform* self, std::string_view namePart);

    /// `self` and its descendants in depth-first pre-order, inactive ones included.
    static engine::Transform* findObjectByTag(engine::Transform* self, std::string_view tag);
    static std::vector<engine::Transform*> findObjectsByTag(engine::Transform* self, std::string_view tag);
    static void findObjectsByTag(engine::Transform* self, std::string_view tag,
                                 std::vector<engine::Transform*>& list);
    static engine::Transform* findObjectByLayer(engine::Transform* self, int layerMask);
    static std::vector<engine::Transform*> findObjectsByLayer(engine::Transform* self, int layerMask);
    static void findObjectsByLayer(engine::Transform* self, int layerMask,
                                   std::vector<engine::Transform*>& list);
    static std::vector<engine::Transform*> findObjectsByName(engine::Transform* self, std::string_view name);
    static void findObjectsByName(engine::Transform* self, std::string_view name,
                                  std::vector<engine::Transform*>& list);

    /// The first `T` of each direct child that has one, walking the children afresh each enumeration.
    template <class T>
    static Sequence<T*> getComponentsInOneLevelChildren(engine::Transform* self)
    {
        engine::Ref<engine::Object> parent(self ? &self->object() : nullptr);
        return Sequence<T*>([parent] {
            return typename Sequence<T*>::Cursor([parent, i = std::size_t{0}]() mutable -> std::optional<T*> {
                while (parent && i < parent->childCount()) {
                    if (T* t = parent->child(i++)->template getComponent<T>()) {
                        return t;
                    }
                }
                return std::nullopt;
            });
        });
    }

    // --- copying ---

    /// An ordinary copy of the template's object (an `engine::Object` or a component's) under
    /// `parent`, keeping the world pose when `worldStays`; returns the copy's counterpart of `template_`.
    template <class T>
    static T* instantiate(T* template_, engine::Transform* parent, bool worldStays)
    {
        if (!template_) {
            engine::Log::error("template == null");
            return nullptr;
        }
        return engine::instantiate(*template_, parent ? &parent->object() : nullptr, worldStays);
    }
    /// The copy is made from a deactivated template and then set to `active`, so none of its creation
    /// code runs before it is active; the template keeps its own active flag.
    template <class T>
    static T* instantiate(T* template_, engine::Transform* parent, bool worldStays, bool active)
    {
        if (!template_) {
            engine::Log::error("template == null");
            return nullptr;
        }
        engine::Object& original = objectOf(*template_);
        const bool wasActive = original.activeSelf();
        original.setActive(false);
        T* copy = engine::instantiate(*template_, parent ? &parent->object() : nullptr, worldStays);
        original.setActive(wasActive);
        if (copy) {
            objectOf(*copy).setActive(active);
        }
        return copy;
    }

    // --- destroying ---

    /// Appends "(destroy)" to the name, deactivates and detaches the object at once; the engine
    /// removes it at the end of the frame, or after `delay` seconds of game time.
    static void destroy(engine::Object* go);
    static void destroy(engine::Object* go, float delay);
    static void destroyEnt(engine::Component* self);
    static void destroyEnt(engine::Component* self, float delay);
    /// The component alone.
    static void destroy(engine::Component* self);
    /// `destroyEnt` on each direct child, except those `ignore` picks or those named `ignoreName`.
    static void destroyChildrenEnt(engine::Component* self);
    static void destroyChildrenEnt(engine::Component* self,
                                   const std::function<bool(engine::Object&)>& ignore);
    static void destroyChildrenEnt(engine::Component* self, std::string_view ignoreName);
    /// Each direct child gets "(destroy)" and is destroyed now, without deactivating or detaching it.
    static void destroyChildrenEntImmediate(engine::Component* self);
    static void destroyImmediate(engine::Component* self);
    static void destroyImmediateEnt(engine::Component* self);

    // --- visibility and layers ---

    /// Switches every renderer, UI graphic and collider on self's object and below (inactive ones
    /// included) and broadcasts "onVisible" with `v`; an object with none of them is itself
    /// activated or deactivated instead, with no message.
    static void visible(engine::Component* self, bool v);
    /// Switches every collider on self's object and below, inactive ones included.
    static void collidersEnable(engine::Component* self, bool v);

    /// The object and every descendant.
    static void setLayer(engine::Component* self, int layer);
    static void setLayer(engine::Object* self, int layer);

    /// The renderer's world box meets the camera's view.
    static bool isVisibleFrom(const engine::MeshRenderer* r, const engine::Camera* cam);
    /// The same with the renderer on `c`'s object; false without one.
    static bool isVisibleFrom(const engine::Component* c, const engine::Camera* cam);
    /// The point lies strictly on the side every plane faces.
    static bool testPointInPlanes(std::span<const engine::Plane> planes, const engine::Vector3& point);
    /// The same with the camera's six view planes.
    static bool testPointInFrustum(const engine::Camera* camera, const engine::Vector3& point);

    // --- calls ---

    /// `f` with each `T` on self's object, in component order, disabled ones included.
    template <class T, class F>
    static void sendMessage(engine::Component* self, F&& f)
    {
        if (self) {
            for (T* t : self->object().getComponents<T>()) {
                f(*t);
            }
        }
    }
    /// The same over self's object and every descendant, inactive ones included.
    template <class T, class F>
    static void broadcastMessage(engine::Component* self, F&& f)
    {
        if (self) {
            for (T* t : self->object().getComponentsInChildren<T>(true)) {
                f(*t);
            }
        }
    }
    /// `f` once, with the first `T` on self's object or its ancestors.
    template <class T, class F>
    static void sendMessageUpwards(engine::Component* self, F&& f)
    {
        if (T* t = self ? self->object().getComponentInParent<T>(true) : nullptr) {
            f(*t);
        }
    }

    /// Calls by reflection every registered method named `methodName` of every script on self's
    /// object (not its descendants), active or not, enabled or not: each script's own methods of any
    /// access, static ones too, then the instance methods it inherits that are not private to a base,
    /// in declaration order. A method whose parameters do not fit `args` is skipped with an error; a
    /// returned routine is started on its script.
    static void sendMessage(engine::Component* self, std::string_view methodName,
                            const std::vector<engine::Value>& args = {});
    /// The same for the methods whose names start with `methodPrefix` (the "Awake_" start-up hook).
    static void sendMessagePrefix(engine::Component* self, std::string_view methodPrefix,
                                  const std::vector<engine::Value>& args = {});

    // --- paths and text ---

    /// The names from just below `root` down to `t`, joined by "/"; up to and including the
    /// top-level object when `root` is none or no ancestor.
    static std::string getHierarchy(engine::Transform* t, engine::Transform* root = nullptr);
    /// Splits at the last "/": `n` the name after it, `h` the parent path before it (empty without one).
    static void get_name_hierarchy(std::string_view hierarchy, std::string& n, std::string& h);
    /// The component's text form, then two blanks, a parameter and a line feed for each parameter.
    static std::string str(engine::Component* c, const std::vector<std::string>& parameters);

    // --- routines on the host that outlives scenes ---

    /// Starts `r` on the routine host under `key`, stopping the one already running under it. The key
    /// is an identity (handle and generation), never dereferenced; an ended routine leaves the map.
    /// Nothing starts while the application quits.
    static void startRoutine(const engine::Instance* key, engine::Routine r);
    static void stopRoutine(const engine::Instance* key);

private:
    template <class T>
    static engine::Object& objectOf(T& t)
    {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return t;
        } else {
            return t.object();
        }
    }
    static void callByReflection(engine::Component* self,
                                 const std::function<bool(std::string_view)>& matches,
                                 const std::vector<engine::Value>& args);
    static void destroyChildren(engine::Component* self, const std::function<bool(engine::Object&)>& ignore);
};

/// Hosts routines started from static code; made on first use and kept across scene loads.
class EntityEx::RoutineManager : public Singleton<EntityEx::RoutineManager> {
public:
    /// The registered host, made now when there is none; none while the application quits.
    static RoutineManager* singleton();

    /// One log line with every key of the routine map, each followed by "; ".
    void printRoutine();

    static void reflect(engine::Type<RoutineManager>& type);
};

} // namespace Quel
