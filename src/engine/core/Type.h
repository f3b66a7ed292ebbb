/*
 * Turns pointers to fields, accessors and methods into type-erased closures that read, write, copy
 * or call them on untyped objects, with arguments given as `Value` or as JSON. REGISTER_TYPE runs
 * `registerType` during static initialisation: it adds a `TypeInfo` to the registry, wraps it in a
 * `Type<T>` builder and hands that to the class's `reflect`. Fields and methods are stored in the
 * `TypeInfo` at once, while bases and nested classes are noted only by type index, because their
 * own registration may not have run yet. A call through a `MethodInfo` first converts the
 * arguments into held slots, runs the method only if all of them converted, and then converts the
 * result back.
 */
#pragma once

// Reflection: how a class tells the engine its fields, properties and methods. Include this in the
// .cpp that registers a class; headers need only `template <class T> class Type;`.
//
//     REGISTER_TYPE(Beacon);
//     void Beacon::reflect(engine::Type<Beacon>& type)
//     {
//         type.field("lamp", &Beacon::lamp).field("period", &Beacon::period).method("on_toggle", &Beacon::on_toggle);
//     }

#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

template <class T>
T* selfAs(Instance* self)
{
    // A class derived from `Instance` is reached by a static downcast, which checks nothing, so
    // `self` must really be a T. A class outside that hierarchy, such as an interface a component
    // also implements, needs the cross-cast that only `dynamic_cast` can do.
    if constexpr (std::is_base_of_v<Instance, T>) {
        return static_cast<T*>(self);
    } else {
        return dynamic_cast<T*>(self);
    }
}

// What a parameter is stored as while a call is made: references and pointers to instances are
// held as pointers, everything else by value.
template <class A>
struct Param {
    using Bare = std::remove_cvref_t<A>;
    // `Light&` is held as `Light*` when Light is polymorphic, so the call reaches the live object
    // and not a copy. `const std::string&` is held as a `std::string`, and a `Light*` parameter is
    // already a pointer and stays one.
    static constexpr bool byPointer =
        std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>> && std::is_polymorphic_v<Bare>;
    using Held = std::conditional_t<byPointer, Bare*, Bare>;

    // An empty optional means the argument cannot be supplied and the call must not happen. It
    // differs from a held null pointer, which is a valid argument for a pointer parameter.
    static std::optional<Held> fromValue(const Value* v)
    {
        // A missing argument becomes the type's default: 0 for an int, null for a pointer, an
        // empty string. A reference has nothing to bind to, so it refuses the call instead.
        if (!v || v->isNone()) {
            if constexpr (byPointer) {
                return std::nullopt;
            } else if constexpr (std::is_default_constructible_v<Held>) {
                return Held{};
            } else {
                return std::nullopt;
            }
        }
        if constexpr (byPointer) {
            auto p = v->to<Bare*>();
            // Two separate failures: the value does not convert to this class, or it converts to a
            // null pointer that must not be dereferenced in `pass`.
            if (!p || !*p) {
                return std::nullopt;
            }
            return *p;
        } else {
            return v->to<Held>();
        }
    }

    // Pointer and reference parameters are decoded as a `Ref`, with `refs` there to look up the
    // target; other types go through their own codec.
    static std::optional<Held> fromJson(const nlohmann::json* j, RefResolver& refs)
    {
        if constexpr (byPointer || std::is_pointer_v<Bare>) {
            using Target = std::remove_pointer_t<std::conditional_t<byPointer, Bare*, Bare>>;
            if constexpr (std::is_base_of_v<Instance, Target>) {
                Ref<Target> ref;
                // An absent argument refuses the call here even for a pointer parameter, whereas
                // `fromValue` would pass null.
                if (!j || !Codec<Ref<Target>>::decode(*j, ref, refs)) {
                    return std::nullopt;
                }
                // A reference that decodes but points at nothing is fine for a pointer parameter
                // and passes null; only a true reference parameter has to reject it.
                if constexpr (byPointer) {
                    if (!ref) {
                        return std::nullopt;
                    }
                }
                return ref.get();
            } else {
                return std::nullopt;
            }
        } else if constexpr (std::is_default_constructible_v<Held>) {
            Held out{};
            if (!j || j->is_null()) {
                return out;
            }
            if (!Codec<Held>::decode(*j, out, refs)) {
                return std::nullopt;
            }
            return out;
        } else {
            return std::nullopt;
        }
    }

    // The cast to `A` restores the declared parameter type. A `const std::string&` binds to the
    // held string itself, so the tuple of held values has to outlive the call, while a by-value
    // parameter gets its own copy.
    static decltype(auto) pass(Held& held)
    {
        if constexpr (byPointer) {
            return static_cast<A>(*held);
        } else {
            return static_cast<A>(held);
        }
    }
};

// The branches go from the most direct form to the least: a type `Value` can be built from, a
// `Value` itself, any copyable type boxed with `Value::any`. A move-only result cannot be stored
// and gives a default `Value`, though the call still counts as made.
template <class R>
Value toValue(R&& r)
{
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_constructible_v<Value, D> && !std::is_same_v<D, Value>) {
        return Value(std::forward<R>(r));
    } else if constexpr (std::is_same_v<D, Value>) {
        return r;
    } else if constexpr (std::is_copy_constructible_v<D>) {
        return Value::any(D(std::forward<R>(r)));
    } else {
        return Value{};
    }
}

template <class R>
nlohmann::json toJsonValue(const R& r)
{
    return Codec<std::remove_cvref_t<R>>::encode(r);
}

// Calls with the converted arguments, when every one converted; a returned routine goes to
// `routine`, any other result to `store`.
template <class R, class... Args, std::size_t... I, class Call, class Store>
bool callHeld(std::tuple<std::optional<typename Param<Args>::Held>...>& held, Routine* routine, Call&& call,
              Store&& store, std::index_sequence<I...>)
{
    // One failed conversion cancels the whole call, so a method never runs on a partial set of
    // arguments. Without parameters the fold over && is true and the call goes ahead.
    if (!(std::get<I>(held).has_value() && ...)) {
        return false;
    }
    if constexpr (std::is_same_v<R, Routine>) {
        Routine r = call(Param<Args>::pass(*std::get<I>(held))...);
        // When the caller passes no `routine` slot, the returned routine is destroyed at the end
        // of this block.
        if (routine) {
            *routine = std::move(r);
        }
    } else if constexpr (std::is_void_v<R>) {
        call(Param<Args>::pass(*std::get<I>(held))...);
    } else {
        store(call(Param<Args>::pass(*std::get<I>(held))...));
    }
    return true;
}

template <class R, class... Args, std::size_t... I, class Call>
bool callWithValues(std::span<const Value> args, Value* result, Routine* routine, Call&& call,
                    std::index_sequence<I...> seq)
{
    // Missing trailing arguments become null and so take the defaults of `fromValue`; surplus ones
    // are ignored. A method taking (int, std::string) that is called with just one value gets an
    // empty string as its second argument.
    [[maybe_unused]] auto argAt = [&](std::size_t i) { return i < args.size() ? &args[i] : nullptr; };
    std::tuple<std::optional<typename Param<Args>::Held>...> held{Param<Args>::fromValue(argAt(I))...};
    return callHeld<R, Args...>(held, routine, call, [result](auto&& r) {
        if (result) {
            *result = toValue(r);
        }
    }, seq);
}

template <class R, class... Args, std::size_t... I, class Call>
bool callWithJson(const nlohmann::json* arg, RefResolver& refs, nlohmann::json* result, Routine* routine,
                  Call&& call, std::index_sequence<I...> seq)
{
    constexpr std::size_t n = sizeof...(Args);
    // One parameter takes the argument itself; several take the elements of an array.
    [[maybe_unused]] auto argAt = [&](std::size_t i) -> const nlohmann::json* {
        if (!arg) {
            return nullptr;
        }
        // With a single parameter an array is passed whole, so a `std::vector<int>` parameter
        // takes [1, 2] as one argument. With two or more, an array that is too short leaves the
        // remaining parameters null.
        if constexpr (n == 1) {
            return arg;
        } else {
            return arg->is_array() && i < arg->size() ? &(*arg)[i] : nullptr;
        }
    };
    std::tuple<std::optional<typename Param<Args>::Held>...> held{Param<Args>::fromJson(argAt(I), refs)...};
    return callHeld<R, Args...>(held, routine, call, [result](auto&& r) {
        if (result) {
            *result = toJsonValue(r);
        }
    }, seq);
}

// Builds both entry points from one callable, each closure keeping its own copy of `call`. R and
// Args are known only here; afterwards callers see plain `Value` or JSON arguments.
template <class R, class... Args, class Call>
void fillMethod(MethodInfo& m, Call call)
{
    m.returnsRoutine = std::is_same_v<R, Routine>;
    m.returnType = typeName<std::remove_cvref_t<R>>();
    // References and const are stripped, so `const Vector3&` is listed under the same name as
    // `Vector3`.
    m.parameterTypes = {typeName<std::remove_cvref_t<Args>>()...};
    m.invoke = [call](Instance* self, std::span<const Value> args, Value* result, Routine* routine) {
        // `self` is put in front here, so the conversion code deals only with declared parameters.
        // `decltype(auto)` keeps a returned reference a reference until the result is stored.
        return callWithValues<R, Args...>(
            args, result, routine, [&](auto&&... a) -> decltype(auto) { return call(self, std::forward<decltype(a)>(a)...); },
            std::index_sequence_for<Args...>{});
    };
    m.invokeJson = [call](Instance* self, const nlohmann::json* arg, RefResolver& refs, nlohmann::json* result,
                          Routine* routine) {
        return callWithJson<R, Args...>(
            arg, refs, result, routine,
            [&](auto&&... a) -> decltype(auto) { return call(self, std::forward<decltype(a)>(a)...); },
            std::index_sequence_for<Args...>{});
    };
}

} // namespace detail

/// Registers the members of `T`. Each call returns the builder, so they chain.
template <class T>
class Type {
public:
    explicit Type(TypeInfo& info) : info_(info) {}

    /// A registered base class; its fields and methods are inherited. Scripts and components that
    /// declare none get `Script` or `Component`.
    template <class B>
    Type& base()
    {
        static_assert(std::is_base_of_v<B, T>, "base<B>() takes a base class of T");
        // `TypeRegistry::resolve` later swaps this index for a pointer. Declaring any base also
        // stops `registerType` from adding the default one.
        info_.pendingBases_.push_back(typeid(B));
        return *this;
    }

    // The closures cast straight from `void*` to T, which adjusts nothing, so `self` must be the
    // address of the T part of the object. With several bases that can differ from the object's
    // own address; `fromInstance_`, set in `registerType`, finds it for polymorphic classes.
    template <class F>
    Type& field(std::string name, F T::*member)
    {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = typeName<F>();
        f.get = [member](const void* self) { return Codec<F>::encode(static_cast<const T*>(self)->*member); };
        f.set = [member](void* self, const nlohmann::json& j, RefResolver& refs) {
            return Codec<F>::decode(j, static_cast<T*>(self)->*member, refs);
        };
        // A field that cannot be assigned gets no `copy`, and `copyRecordRefs` passes it over.
        if constexpr (std::is_copy_assignable_v<F>) {
            f.copy = [member](void* to, const void* from, const RefRemap& remap) {
                copyValue(static_cast<T*>(to)->*member, static_cast<const T*>(from)->*member, remap);
            };
        }
        f.member = member;
        f.valueType = typeid(F);
        // Only a plain field has storage to point at; the `property` overloads leave this unset.
        f.address = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
        addField(std::move(f));
        return *this;
    }

    /// An attribute class on the field or property registered last.
    template <class A>
    Type& fieldAttribute()
    {
        // Order matters in the chain: this must follow its field, and before the first field it
        // does nothing.
        if (!info_.fields_.empty()) {
            info_.fields_.back().attributes.push_back(typeid(A));
        }
        return *this;
    }

    /// How the field or property registered last is carried into a copy of its object (`instantiate`),
    /// in place of its value: for a property whose getter reads something its setter would fix.
    Type& copiedBy(void (*copy)(T& to, const T& from))
    {
        if (!info_.fields_.empty()) {
            // Replaces a field's default copy. A property has none to begin with, so without this
            // call it is left out of copies. The remap is not handed on to `copy`.
            info_.fields_.back().copy = [copy](void* to, const void* from, const RefRemap&) {
                copy(*static_cast<T*>(to), *static_cast<const T*>(from));
            };
        }
        return *this;
    }

    /// A read-write property through a getter and a setter.
    template <class G, class S>
    Type& property(std::string name, G (T::*getter)() const, void (T::*setter)(S))
    {
        using V = std::remove_cvref_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = typeName<V>();
        f.isProperty = true;
        f.get = [getter](const void* self) { return Codec<V>::encode((static_cast<const T*>(self)->*getter)()); };
        f.set = [setter](void* self, const nlohmann::json& j, RefResolver& refs) {
            // Decoded into the setter's own parameter type, which may differ from the getter's.
            // The setter runs only after decoding succeeded, so bad JSON leaves the object
            // untouched.
            std::remove_cvref_t<S> v{};
            if (!Codec<std::remove_cvref_t<S>>::decode(j, v, refs)) {
                return false;
            }
            (static_cast<T*>(self)->*setter)(v);
            return true;
        };
        addField(std::move(f));
        return *this;
    }

    /// A read-only property.
    template <class G>
    Type& property(std::string name, G (T::*getter)() const)
    {
        using V = std::remove_cvref_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = typeName<V>();
        f.isProperty = true;
        // No `set` is given either, which is what makes `decodeRecord` report failure for this
        // key.
        f.readOnly = true;
        f.get = [getter](const void* self) { return Codec<V>::encode((static_cast<const T*>(self)->*getter)()); };
        addField(std::move(f));
        return *this;
    }

    template <class R, class... Args>
    Type& method(std::string name, R (T::*fn)(Args...), Access access = Access::Public)
    {
        MethodInfo& m = addMethod(std::move(name), access, false);
        // The explicit `-> R` matters: with a deduced return type the lambda would turn a returned
        // reference into a copy.
        detail::fillMethod<R, Args...>(m, [fn](Instance* self, auto&&... a) -> R {
            return (detail::selfAs<T>(self)->*fn)(std::forward<decltype(a)>(a)...);
        });
        return *this;
    }
    template <class R, class... Args>
    Type& method(std::string name, R (T::*fn)(Args...) const, Access access = Access::Public)
    {
        MethodInfo& m = addMethod(std::move(name), access, false);
        detail::fillMethod<R, Args...>(m, [fn](Instance* self, auto&&... a) -> R {
            return (detail::selfAs<T>(self)->*fn)(std::forward<decltype(a)>(a)...);
        });
        return *this;
    }
    /// A static method.
    template <class R, class... Args>
    Type& method(std::string name, R (*fn)(Args...), Access access = Access::Public)
    {
        MethodInfo& m = addMethod(std::move(name), access, true);
        // The instance is ignored, so a static method can be invoked with a null `self`.
        // `TypeInfo::messageReceiver` skips methods flagged static.
        detail::fillMethod<R, Args...>(
            m, [fn](Instance*, auto&&... a) -> R { return fn(std::forward<decltype(a)>(a)...); });
        return *this;
    }

    // Links N to this class explicitly. `TypeRegistry::resolve` also finds nesting by itself when
    // N's registered name starts with that of a registered class, as `Door::State` does under
    // `Door`.
    template <class N>
    Type& nested()
    {
        info_.pendingNested_.push_back(typeid(N));
        return *this;
    }

    // Marks the class itself. `TypeInfo::hasAttribute` finds the mark from derived classes too,
    // when asked for inherited ones.
    template <class A>
    Type& attribute()
    {
        info_.attributes_.push_back(typeid(A));
        return *this;
    }

    /// Creation steps of lower order run first within one load or activation (default 0).
    Type& creationOrder(int order)
    {
        info_.creationOrder_ = order;
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    void addField(FieldInfo f)
    {
        f.declaringType = &info_;
        info_.fields_.push_back(std::move(f));
    }
    // The returned reference points into a vector and holds only until the next method is added,
    // so it has to be filled in straight away.
    MethodInfo& addMethod(std::string name, Access access, bool isStatic)
    {
        MethodInfo m;
        m.name = std::move(name);
        m.access = access;
        m.isStatic = isStatic;
        m.declaringType = &info_;
        // The count before insertion, so the first method gets 0 and the third gets 2.
        m.order = static_cast<int>(info_.methods_.size());
        info_.methods_.push_back(std::move(m));
        return info_.methods_.back();
    }

    TypeInfo& info_;
};

namespace detail {

// An inherited `reflect` that takes `Type<Base>&` does not count, since `Type<T>&` does not
// convert to it. A class without its own is still registered, just without members.
template <class T>
concept HasReflect = requires(Type<T>& t) { T::reflect(t); };

template <class T>
bool registerType(const char* cppName)
{
    TypeInfo& info = TypeRegistry::add(typeid(T), cppName);
    Type<T> type(info);
    // `dynamic_cast` from an `Instance` needs a polymorphic target. A plain struct gets neither
    // closure, so `TypeInfo::matches` is false for it.
    if constexpr (std::is_polymorphic_v<T>) {
        info.fromInstance_ = [](Instance* i) -> void* { return dynamic_cast<T*>(i); };
        info.matches_ = [](const Instance* i) { return dynamic_cast<const T*>(i) != nullptr; };
    }
    // Abstract components and those without a default constructor are registered but get no
    // factory. The new object belongs to whoever calls `create_`.
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create_ = [](void*) -> Instance* { return new T(); };
    }
    if constexpr (HasReflect<T>) {
        T::reflect(type);
    }
    // `Script` is tested first because scripts are components too and would otherwise match the
    // second branch. `Script` itself falls through to `Component`, and `Component` gets no engine
    // base.
    if constexpr (std::is_base_of_v<Script, T> && !std::is_same_v<Script, T>) {
        info.engineBaseType_ = typeid(Script);
    } else if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
        info.engineBaseType_ = typeid(Component);
    }
    // Must come after `reflect`, since only then is it known whether the class declared a base of
    // its own.
    if (info.pendingBases_.empty() && info.engineBaseType_) {
        info.pendingBases_.push_back(*info.engineBaseType_);
    }
    return true;
}

void markEnum(TypeInfo& info, bool flags, std::initializer_list<EnumValue> values);

template <class E>
bool registerEnum(const char* cppName, bool flags, std::initializer_list<EnumValue> values)
{
    TypeInfo& info = TypeRegistry::add(typeid(E), cppName);
    markEnum(info, flags, values);
    return true;
}

} // namespace detail
} // namespace engine

// Operands of ## are not macro-expanded, so the extra layer lets `__COUNTER__` become a number
// first. Pasted directly, it would give the same variable name each time, and a second
// registration in one source file would not compile.
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

/// Registers a class under its C++ name, "::" written as "." (a nested class with "+").
#define REGISTER_TYPE(...)                                                                                    \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegisteredType_, __COUNTER__) =                    \
        ::engine::detail::registerType<__VA_ARGS__>(#__VA_ARGS__)

/// Registers an enum with its value names: REGISTER_ENUM(Quel::TeamInfo::Team, {"TeamA", 0}, {"TeamB", 1}).
#define REGISTER_ENUM(E, ...)                                                                                 \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegisteredEnum_, __COUNTER__) =                    \
        ::engine::detail::registerEnum<E>(#E, false, {__VA_ARGS__})
/// The same for a flags enum, whose texts join names with ", ".
#define REGISTER_FLAGS(E, ...)                                                                                \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegisteredEnum_, __COUNTER__) =                    \
        ::engine::detail::registerEnum<E>(#E, true, {__VA_ARGS__})
