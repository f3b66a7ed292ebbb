/*
 * Creates behaviours by class name in two steps: TypeRegistry turns the name into a C++ type, and
 * a table filled by registerClass turns that type into a factory. A known type without a factory
 * gives nullptr, just as an unknown name does.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include "engine/core/Type.h"

#include <unordered_map>

namespace engine {

REGISTER_TYPE(engine::StateMachineBehaviour);

namespace {

std::unordered_map<std::type_index, StateMachineBehaviour::Factory>& factories()
{
    // Built on first use, so registrations that run during static initialization of other .cpp
    // files find it ready.
    static std::unordered_map<std::type_index, StateMachineBehaviour::Factory> table;
    return table;
}

} // namespace

StateMachineBehaviour::~StateMachineBehaviour() = default;

std::string StateMachineBehaviour::textForm() const
{
    const TypeInfo* type = TypeRegistry::of(*this);
    return stateName_ + " (" + (type ? type->name() : std::string("engine.StateMachineBehaviour")) + ")";
}

bool StateMachineBehaviour::registerClass(std::type_index type, Factory factory)
{
    factories()[type] = factory;
    return true;
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::create(std::string_view className)
{
    const TypeInfo* type = TypeRegistry::find(className);
    if (!type) {
        return nullptr;
    }
    auto it = factories().find(type->cppType());
    return it == factories().end() ? nullptr : it->second();
}

} // namespace engine
