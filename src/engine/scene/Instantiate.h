#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

class Object;

/// Copies an object tree (a live one or a template) with its components and their fields. The copy's
/// root is named like the original with "(Clone)"; references inside the tree follow the copy, those
/// outside it stay. The copy is active as the original is, so the copy of an inactive template runs no
/// creation step until it is activated. Without a parent the copy is a root of the active scene.
Object* instantiate(const Object& original, Object* parent = nullptr, bool keepWorldPose = false);
/// The same, placed at a world position and rotation.
Object* instantiate(const Object& original, const Vector3& position, const Quaternion& rotation,
                    Object* parent = nullptr);

template <class T>
T* instantiate(const T& originalComponent, Object* parent = nullptr, bool keepWorldPose = false);

} // namespace engine

#include "engine/core/Component.h"

namespace engine {

class Scene;

namespace detail {
/// The copy of `original` inside the copy of its object's tree.
Component* componentCopy(const Object& originalRoot, Object& copyRoot, const Component& original);
/// The copy of `original`'s tree, named `name`, under `parent` or else a root of `scene`, with the
/// original root's local pose; left inactive for the caller to switch on. nullptr (logged) when the
/// original is being destroyed.
Object* copyUnder(const Object& original, Object* parent, Scene& scene, std::string name);
} // namespace detail

template <class T>
T* instantiate(const T& originalComponent, Object* parent, bool keepWorldPose)
{
    Object* copy = instantiate(originalComponent.object(), parent, keepWorldPose);
    return copy ? static_cast<T*>(detail::componentCopy(originalComponent.object(), *copy, originalComponent)) : nullptr;
}

} // namespace engine
