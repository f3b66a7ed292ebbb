#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {

class TypeInfo;
template <class T>
class Type;

/// Something attached to a scene object. Engine components (bodies, colliders, cameras, ...) and
/// scripts alike get the life-cycle steps below, each called by the engine with exceptions caught
/// and logged.
class Component : public Instance {
public:
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

    /// The registered class of this component (its own or the nearest registered base).
    const TypeInfo* type() const;
    /// "name (Dotted.ClassName)".
    std::string textForm() const override;

    template <class T>
    T* getComponent() const
    {
        return object_->getComponent<T>();
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const
    {
        return object_->getComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const
    {
        return object_->getComponentInParent<T>(includeInactive);
    }

    /// Whether the creation step has run.
    bool isAwake() const { return awake_; }

    static void reflect(Type<Component>& type);

protected:
    Component() = default;

    /// Once, when the object is first active in the hierarchy (at once when added to an active one).
    virtual void awake() {}
    /// After the creation step, and on each activation or enabling.
    virtual void onEnable() {}
    /// On deactivation or disabling, and before destruction.
    virtual void onDisable() {}
    /// When the destruction takes effect, for a component whose creation step ran.
    virtual void onDestroy() {}
    /// After this object, or one of its ancestors, moved to another parent.
    virtual void onTransformParentChanged() {}
    /// After a child of this object was added, removed or moved to another place among its siblings.
    virtual void onTransformChildrenChanged() {}

private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    mutable const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool enableCalled_ = false;
    bool destroying_ = false;
};

} // namespace engine
