#pragma once

#include "engine/core/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Instance;
class Routine;
class TypeInfo;
struct EnumValue;

namespace detail {
template <class T>
bool registerType(const char* cppName);
void markEnum(TypeInfo& info, bool flags, std::initializer_list<EnumValue> values);
} // namespace detail

/// Turns references into text and back while fields are read or written as JSON: a scene load
/// resolves paths inside its file, the runner resolves paths in the loaded scenes.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    /// The instance a JSON reference names, or nullptr. `wanted` is the class the field holds.
    virtual Instance* resolve(const nlohmann::json& ref, const TypeInfo* wanted) = 0;
    /// How a reference is written: by default, its target's path.
    virtual nlohmann::json describe(const Instance* target);
};

/// Maps the instances of a copied tree to their copies, so references inside it follow the copy.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Instance* map(Instance* original) const = 0;
};

enum class Access { Public, Private };

struct FieldInfo {
    std::string name;
    std::string typeName; ///< For documents and errors: "float", "Vector3", "Ref<Collider>", ...
    const TypeInfo* declaringType = nullptr;
    bool isProperty = false;
    bool readOnly = false;
    std::function<nlohmann::json(const void* self)> get;
    /// False (and logs nothing) when the JSON does not fit the field.
    std::function<bool(void* self, const nlohmann::json& value, RefResolver& refs)> set;
    /// Copies the field from one object to another, remapping references; empty for properties unless
    /// their class gives one (`Type::copiedBy`), which are then copied through getter and setter.
    std::function<void(void* to, const void* from, const RefRemap& remap)> copy;

    // Plain fields only (empty for properties): what finds a field from its member pointer and walks
    // into nested records.
    std::any member;                          ///< The member pointer, `F T::*`.
    std::type_index valueType = typeid(void); ///< `F`.
    std::function<void*(void* self)> address; ///< The field inside an object of its class.
    std::vector<std::type_index> attributes;  ///< Attribute classes declared on the field.
};

struct MethodInfo {
    std::string name;
    const TypeInfo* declaringType = nullptr;
    Access access = Access::Public;
    bool isStatic = false;
    bool returnsRoutine = false;
    int order = 0; ///< Declaration order within its class, from 0.
    std::vector<std::string> parameterTypes;
    std::string returnType;

    std::size_t arity() const { return parameterTypes.size(); }

    /// Calls with these arguments (missing trailing ones default-constructed; extra ones ignored).
    /// A returned routine comes back in `routine` and is not started.
    std::function<bool(Instance* self, std::span<const Value> args, Value* result, Routine* routine)> invoke;
    /// The same with one JSON argument (or none), for the runner.
    std::function<bool(Instance* self, const nlohmann::json* arg, RefResolver& refs, nlohmann::json* result,
                       Routine* routine)>
        invokeJson;
};

struct EnumValue {
    std::string name;
    int64_t value;
};

/// What the engine knows of one registered class, record or enum.
class TypeInfo {
public:
    /// Dotted full name: "Quel.QuelSetting", nested with "+": "Quel.Network.NetScene+enter_C2S".
    const std::string& name() const;
    /// The last part of the name: "QuelSetting", "enter_C2S".
    std::string_view shortName() const;
    const std::string& cppName() const { return cppName_; }
    std::type_index cppType() const { return cppType_; }

    /// The registered base classes, the primary one first.
    const std::vector<const TypeInfo*>& bases() const { return bases_; }
    const TypeInfo* base() const { return bases_.empty() ? nullptr : bases_.front(); }
    /// This class, then each registered base's own line in turn (the primary one first), each class
    /// once: the order in which members are looked up by name.
    const std::vector<const TypeInfo*>& lineage() const;
    /// This type or one of its registered bases, at any depth.
    bool isA(const TypeInfo& other) const;
    template <class T>
    bool isA() const;

    /// Fields and properties this class declares, in declaration order.
    const std::vector<FieldInfo>& fields() const { return fields_; }
    /// A field or property by name, declared here or in a base.
    const FieldInfo* field(std::string_view name) const;
    /// Every field, bases first, for scene files and copies.
    std::vector<const FieldInfo*> allFields() const;

    /// Methods this class declares, in declaration order.
    const std::vector<MethodInfo>& methods() const { return methods_; }
    /// The most-derived instance method of this name (any access) with at most one parameter,
    /// preferring the one whose parameter count matches `withArgument`.
    const MethodInfo* messageReceiver(std::string_view name, bool withArgument) const;
    /// The most-derived method of this name with this many parameters (-1: any).
    const MethodInfo* method(std::string_view name, int arity = -1) const;

    const std::vector<const TypeInfo*>& nestedTypes() const { return nested_; }
    const TypeInfo* outerType() const { return outer_; }

    bool hasAttribute(std::type_index attribute, bool inherited = true) const;
    template <class A>
    bool hasAttribute(bool inherited = true) const
    {
        return hasAttribute(typeid(A), inherited);
    }

    bool isEnum() const { return isEnum_; }
    bool isFlags() const { return isFlags_; }
    const std::vector<EnumValue>& enumValues() const { return enumValues_; }
    /// The name of an enum value, empty when it has none.
    std::string_view enumName(int64_t value) const;
    std::optional<int64_t> enumParse(std::string_view name) const;

    bool isInstance() const { return fromInstance_ != nullptr; }
    /// The object as this class (the address of its subobject), nullptr when it is none.
    void* fromInstance(Instance* instance) const { return fromInstance_ ? fromInstance_(instance) : nullptr; }
    /// Is this instance of this class?
    bool matches(const Instance* instance) const;
    /// True for classes that can be added as components by name.
    bool canCreate() const { return static_cast<bool>(create_); }
    const std::function<Instance*(void* owner)>& factory() const { return create_; }

    /// Creation steps of lower order run first within one load or activation; default 0.
    int creationOrder() const { return creationOrder_; }

private:
    template <class T>
    friend class Type;
    friend class TypeRegistry;
    template <class T>
    friend bool detail::registerType(const char* cppName);
    friend void detail::markEnum(TypeInfo& info, bool flags, std::initializer_list<EnumValue> values);

    std::string cppName_;
    mutable std::string name_;
    std::type_index cppType_ = typeid(void);
    std::vector<const TypeInfo*> bases_;
    std::vector<std::type_index> pendingBases_;
    /// Script or Component for a class that derives from it: reached through the declared bases
    /// even when one between is not registered (a class template such as a singleton base).
    std::optional<std::type_index> engineBaseType_;
    const TypeInfo* engineBase_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::vector<const TypeInfo*> nested_;
    std::vector<std::type_index> pendingNested_;
    const TypeInfo* outer_ = nullptr;
    std::vector<std::type_index> attributes_;
    bool isEnum_ = false;
    bool isFlags_ = false;
    std::vector<EnumValue> enumValues_;
    void* (*fromInstance_)(Instance*) = nullptr;
    bool (*matches_)(const Instance*) = nullptr;
    std::function<Instance*(void* owner)> create_;
    int creationOrder_ = 0;
};

/// Every registered type.
class TypeRegistry {
public:
    /// By dotted full name, or by short name when that is unambiguous. nullptr when unknown.
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    template <class T>
    static const TypeInfo* of()
    {
        return find(typeid(T));
    }
    /// The registered class of an instance: its own, or the nearest registered base.
    static const TypeInfo* of(const Instance& instance);
    static std::vector<const TypeInfo*> all();

    static TypeInfo& add(std::type_index type, std::string cppName);
    /// Links bases, nested types and names after registrations; called by every lookup.
    static void resolve();
};

template <class T>
bool TypeInfo::isA() const
{
    const TypeInfo* other = TypeRegistry::of<T>();
    return other && isA(*other);
}

} // namespace engine
