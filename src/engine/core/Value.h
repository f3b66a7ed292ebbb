#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Ref.h"

#include "engine/core/Math.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

/// The argument of a by-name call: nothing, a number, a text, a vector, an engine instance, or any
/// other value. A receiver declares the type it wants; `Value::to<P>()` converts between the numbers
/// (and enums), and down an instance's class tree; anything else must match exactly.
class Value {
public:
    Value() = default;
    Value(bool v) : v_(v) {}
    template <class N, std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool>, int> = 0>
    Value(N v) : v_(static_cast<int64_t>(v))
    {
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    Value(E v) : v_(static_cast<int64_t>(v))
    {
    }
    Value(float v) : v_(static_cast<double>(v)) {}
    Value(double v) : v_(v) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(glm::vec2 v) : v_(v) {}
    Value(glm::vec3 v) : v_(v) {}
    Value(glm::vec4 v) : v_(v) {}
    Value(glm::quat v) : v_(v) {}
    Value(const Instance* v) : v_(v ? v->id() : InstanceId{}) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Instance, T>, int> = 0>
    Value(const Ref<T>& v) : Value(static_cast<const Instance*>(v.get()))
    {
    }
    Value(std::nullptr_t) : v_(InstanceId{}) {}
    /// Any other value, kept as it is.
    template <class T>
    static Value any(T v)
    {
        Value out;
        out.v_ = std::any(std::move(v));
        return out;
    }

    bool isNone() const { return std::holds_alternative<std::monostate>(v_); }

    /// The value as a `P`, or nothing when it cannot be one.
    template <class P>
    std::optional<P> to() const;

    /// A short description for logs: "int 3", "text \"a\"", "none", ...
    std::string describe() const;

private:
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, glm::vec2, glm::vec3,
                                 glm::vec4, glm::quat, InstanceId, std::any>;
    Storage v_;
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
} // namespace detail

template <class P>
std::optional<P> Value::to() const
{
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, bool> || std::is_arithmetic_v<D> || std::is_enum_v<D>) {
        if (auto* b = std::get_if<bool>(&v_)) {
            return static_cast<D>(*b);
        }
        if (auto* i = std::get_if<int64_t>(&v_)) {
            return static_cast<D>(*i);
        }
        if (auto* d = std::get_if<double>(&v_)) {
            if constexpr (std::is_enum_v<D>) {
                return static_cast<D>(static_cast<int64_t>(*d));
            } else {
                return static_cast<D>(*d);
            }
        }
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        if (auto* s = std::get_if<std::string>(&v_)) {
            return D(*s);
        }
    } else if constexpr (std::is_same_v<D, glm::vec2> || std::is_same_v<D, glm::vec3> ||
                         std::is_same_v<D, glm::vec4> || std::is_same_v<D, glm::quat>) {
        if (auto* v = std::get_if<D>(&v_)) {
            return *v;
        }
    } else if constexpr (std::is_pointer_v<D> && std::is_polymorphic_v<std::remove_pointer_t<D>>) {
        if (auto* id = std::get_if<InstanceId>(&v_)) {
            Instance* target = Instance::resolve(*id);
            if (!target) {
                return D(nullptr);
            }
            if (auto* cast = dynamic_cast<D>(target)) {
                return cast;
            }
        }
    } else if constexpr (detail::IsRef<D>::value) {
        if (auto p = to<typename detail::IsRef<D>::Target*>()) {
            return D(*p);
        }
    }
    if constexpr (std::is_copy_constructible_v<D>) {
        if (auto* a = std::get_if<std::any>(&v_)) {
            if (auto* held = std::any_cast<D>(a)) {
                return *held;
            }
        }
    }
    return std::nullopt;
}

} // namespace engine
