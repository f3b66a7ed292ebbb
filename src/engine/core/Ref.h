#pragma once

#include "engine/core/Instance.h"

#include <type_traits>

namespace engine {

/// A weak handle to an instance: reads as none (nullptr) once its target has been deleted.
/// `Ref<T>` converts to `Ref<Base>`; `Ref<Base>::as<T>()` converts down, none when the target is no T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Instance*>(target)->id() : InstanceId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get())
    {
    }

    /// The target, or nullptr when there is none.
    T* get() const { return static_cast<T*>(Instance::resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    template <class U>
    Ref<U> as() const
    {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    InstanceId id() const { return get() ? id_ : InstanceId{}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    InstanceId id_;
};

} // namespace engine
