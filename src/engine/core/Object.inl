#pragma once

// Template members of Object; included at the end of Object.h.

#include <type_traits>

namespace engine {

namespace detail {
/// Takes ownership of a new component and runs its creation step when the object is active.
Component* attachComponent(Object& object, std::unique_ptr<Component> component);
/// Every loaded scene's root objects, active scene order.
std::vector<Object*> loadedRoots();
} // namespace detail

template <class F>
void Object::visit(F&& f)
{
    if constexpr (std::is_same_v<std::invoke_result_t<F, Object&>, bool>) {
        if (!f(*this)) {
            return;
        }
    } else {
        f(*this);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->visit(f);
    }
}

template <class T>
T* Object::addComponent()
{
    static_assert(std::is_base_of_v<Component, T>, "addComponent takes a component class");
    return static_cast<T*>(detail::attachComponent(*this, std::unique_ptr<Component>(new T())));
}

template <class T>
T* Object::getComponent() const
{
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const
{
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T>
void Object::componentsInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const
{
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : children_) {
        child->componentsInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    componentsInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    componentsInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* Object::getComponentInParent(bool includeInactive) const
{
    for (const Object* o = this; o; o = o->parent_) {
        if (includeInactive || o->activeInHierarchy_) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInParent(bool includeInactive) const
{
    std::vector<T*> out;
    for (const Object* o = this; o; o = o->parent_) {
        if (includeInactive || o->activeInHierarchy_) {
            for (T* t : o->getComponents<T>()) {
                out.push_back(t);
            }
        }
    }
    return out;
}

template <class T>
T* Object::findObjectOfType()
{
    for (Object* root : detail::loadedRoots()) {
        if (T* t = root->getComponentInChildren<T>(false)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::findObjectsOfType()
{
    std::vector<T*> out;
    for (Object* root : detail::loadedRoots()) {
        root->componentsInChildren(out, false, false);
    }
    return out;
}

} // namespace engine
