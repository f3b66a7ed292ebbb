#pragma once

#include "engine/core/TypeInfo.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Quel {

/// Reflection over the program's own registered types (`REGISTER_TYPE`).
class ReflectionEx {
public:
    ReflectionEx() = delete;

    /// Every registered type of every loaded module, listed once on first use and never refreshed.
    static const std::vector<const engine::TypeInfo*>& GetAllAssemblyTypes();

    /// The attribute `A` when the type itself declares it (inherited ones are not searched).
    template <class A>
    static std::optional<A> GetAttribute(const engine::TypeInfo& type)
    {
        return type.hasAttribute(typeid(A), false) ? std::optional<A>(A{}) : std::nullopt;
    }

    /// The dotted path of a chain of member accesses, outermost first:
    /// `GetFieldPath(&QuelSetting::record, &Record::name)` is "record.name". A member that is not a
    /// registered field throws `std::logic_error`.
    template <class... Members>
    static std::string GetFieldPath(Members... members)
    {
        std::string path;
        ((path += (path.empty() ? "" : ".") + fieldOf(members).name), ...);
        return path;
    }

    /// The attribute classes declared on the field (`Type::fieldAttribute`); throws as above.
    template <class C, class F>
    static const std::vector<std::type_index>& GetMemberAttributes(F C::*member)
    {
        return fieldOf(member).attributes;
    }

    /// A record found by a field path, and its class.
    struct FieldOwner {
        void* object = nullptr;
        const engine::TypeInfo* type = nullptr;
    };
    /// Follows the dotted field path from `obj` (of class `type`) and returns the record that holds
    /// the field named by its last segment. A segment that names no field, or a record of no
    /// registered class, logs an error and gives none.
    static FieldOwner GetParentObject(std::string_view path, void* obj, const engine::TypeInfo& type);
    template <class T>
    static FieldOwner GetParentObject(std::string_view path, T& obj)
    {
        const engine::TypeInfo* type = engine::TypeRegistry::of<T>();
        return type ? GetParentObject(path, &obj, *type) : FieldOwner{};
    }

private:
    template <class C, class F>
    static const engine::FieldInfo& fieldOf(F C::*member)
    {
        if (const engine::TypeInfo* type = engine::TypeRegistry::of<C>()) {
            for (const engine::FieldInfo& f : type->fields()) {
                if (auto* held = std::any_cast<F C::*>(&f.member); held && *held == member) {
                    return f;
                }
            }
        }
        throw std::logic_error("member access names no registered field");
    }
};

} // namespace Quel
