// Every class the engine, the framework and the game register, walked once: whatever a class
// inherits in C++ from another registered class, scene files and the runner reach by name on it.

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

TEST(ReflectedClasses, EveryClassReachesTheMembersOfAllItsBases)
{
    Log::setEcho(false);
    World world;
    Object* holder = Object::create("holder");
    holder->setActive(false); // components made here run none of their creation code
    int classes = 0;
    for (const TypeInfo* type : TypeRegistry::all()) {
        if (!type->canCreate()) {
            continue;
        }
        Object* object = Object::create(type->name(), holder);
        Component* made = object->addComponent(*type);
        ASSERT_NE(made, nullptr) << type->name();
        ++classes;
        for (const TypeInfo* base : TypeRegistry::all()) {
            if (base == type || !base->matches(made)) {
                continue;
            }
            EXPECT_TRUE(type->isA(*base)) << type->name() << " does not know its base " << base->name();
            for (const FieldInfo& f : base->fields()) {
                EXPECT_NE(type->field(f.name), nullptr) << type->name() << " lacks " << base->name() << "." << f.name;
            }
            for (const MethodInfo& m : base->methods()) {
                EXPECT_NE(type->method(m.name), nullptr) << type->name() << " lacks " << base->name() << "." << m.name;
            }
        }
    }
    EXPECT_GT(classes, 50) << "the walk reached the registered component classes";
}
