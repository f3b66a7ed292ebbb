/*
 * Lists the registered types and walks dotted field paths through nested records, moving an object
 * pointer and its type down together.
 */
#include "foundation/helpers/ReflectionEx.h"

#include "engine/core/Log.h"

namespace Quel {

const std::vector<const engine::TypeInfo*>& ReflectionEx::GetAllAssemblyTypes()
{
    static const std::vector<const engine::TypeInfo*> types = engine::TypeRegistry::all();
    return types;
}

ReflectionEx::FieldOwner ReflectionEx::GetParentObject(std::string_view path, void* obj,
                                                       const engine::TypeInfo& type)
{
    FieldOwner owner{obj, &type};
    // Runs once per dot: "a.b.c" steps into a, then b, and stops. The last segment is not looked
    // up, so a path without a dot returns the starting object.
    for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
        const std::string segment(path.substr(0, dot));
        const engine::FieldInfo* field = owner.type->field(segment);
        const engine::TypeInfo* next =
            field && field->address ? engine::TypeRegistry::find(field->valueType) : nullptr;
        if (!next) {
            engine::Log::error("can not find field=" + segment + "  type=" + owner.type->name());
            return {};
        }
        // The address is taken within the current record, so both halves must advance together.
        owner = FieldOwner{field->address(owner.object), next};
        path.remove_prefix(dot + 1);
    }
    return owner;
}

} // namespace Quel
