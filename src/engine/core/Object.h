#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;
class TypeInfo;
class World;

/// Whether a by-name message must find a receiver.
enum class SendOptions { DontRequireReceiver, RequireReceiver };

/// A scene object: a name, an own active flag, a layer, a tag, a transform, ordered children and
/// ordered components. Objects belong to a scene; children are owned by their parent.
class Object final : public Instance {
public:
    /// A new empty object under `parent`, or a root of the active scene when there is none.
    static Object* create(std::string name = "GameObject", Object* parent = nullptr);
    /// A new empty root object of `scene`.
    static Object* create(std::string name, Scene& scene);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string textForm() const override { return name_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs creation steps (first time) and enable steps; deactivation runs disable steps
    /// and ends the routines hosted on this subtree.
    void setActive(bool active);

    /// 0..31.
    int layer() const { return layer_; }
    void setLayer(int layer);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // --- hierarchy ---

    Object* parent() const { return parent_; }
    /// Moves under `parent` (none: a root of its scene), keeping the world pose or the local one.
    void setParent(Object* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t index) const;
    /// The children in order (a snapshot).
    std::vector<Object*> children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    /// A descendant by a slash path of child names ("view_input/move/bg"); inactive ones included.
    Object* find(std::string_view path) const;
    bool isChildOf(const Object* ancestor) const;
    /// The names from the scene root down: "VoApp/mainActor/actor".
    std::string path() const;
    /// Visits this object and its descendants, parents before children. Return false to skip a subtree.
    template <class F>
    void visit(F&& f);

    // --- components ---

    template <class T>
    T* addComponent();
    /// Adds a registered component class; nullptr when it cannot be made.
    Component* addComponent(const TypeInfo& type);
    std::size_t componentCount() const { return components_.size(); }
    Component* component(std::size_t index) const { return components_[index].get(); }

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then each ancestor.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInParent(bool includeInactive = false) const;
    Component* getComponent(const TypeInfo& type) const;

    // --- messages ---

    /// Calls the method `name` on every script of this object (disabled ones too), when the object is
    /// active in the hierarchy. A method that returns a routine is started on its own script.
    void sendMessage(std::string_view name, const Value& argument = {},
                     SendOptions options = SendOptions::DontRequireReceiver);
    void sendMessage(std::string_view name, SendOptions options) { sendMessage(name, Value{}, options); }
    /// The same for this object and every active descendant.
    void broadcastMessage(std::string_view name, const Value& argument = {},
                          SendOptions options = SendOptions::DontRequireReceiver);
    void broadcastMessage(std::string_view name, SendOptions options) { broadcastMessage(name, Value{}, options); }
    /// The same for this object and its active ancestors.
    void sendMessageUpwards(std::string_view name, const Value& argument = {},
                            SendOptions options = SendOptions::DontRequireReceiver);

    // --- global searches over the loaded scenes ---

    /// The first active object of that name, nullptr when none.
    static Object* findActive(std::string_view name);
    /// The first enabled or not component of this class on an active object, in scene order.
    template <class T>
    static T* findObjectOfType();
    template <class T>
    static std::vector<T*> findObjectsOfType();

    /// Deferred destruction in progress.
    bool isDestroying() const { return destroying_; }

private:
    friend class World;
    friend class Scene;
    friend class Component;

    explicit Object(std::string name);
    /// Tells the components whose creation step ran: this subtree's parent changed, or this
    /// object's children changed.
    void notifyParentChanged();
    void notifyChildrenChanged();
    void collectComponents(std::vector<Component*>& out, const TypeInfo* type) const;
    template <class T>
    void componentsInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Destroys an object or a component at the end of the frame, or after `delaySeconds` of game time.
void destroy(Instance* target, double delaySeconds = 0.0);
/// Destroys at once, running disable and destruction steps now.
void destroyImmediate(Instance* target);
/// Moves a root object to the scene that is never unloaded.
void keepAcrossLoads(Object* object);

} // namespace engine

#include "engine/core/Object.inl"
