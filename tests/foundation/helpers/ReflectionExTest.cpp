/*
 * Registers two small structs, one nested in the other, and checks that field paths, attributes
 * and owners are looked up through the type registry. What the reflect functions leave out cannot
 * be found, and several checks rest on that.
 */
#include "QuelFixture.h"

#include "engine/core/Type.h"
#include "foundation/helpers/ReflectionEx.h"

#include <algorithm>

using namespace engine;
using Quel::ReflectionEx;

namespace Quel::Test {

struct Synced {};
struct Unused {};

struct Inner {
    int id = 0;
    std::string name;
    static void reflect(Type<Inner>& type)
    {
        // The attribute goes to the field named just before it, so name carries it and id does
        // not.
        type.field("id", &Inner::id).field("name", &Inner::name).fieldAttribute<Synced>();
    }
};

struct Outer {
    Inner inner;
    float speed = 0.0f;
    // Left out of reflect, so asking for its path throws.
    float unregistered = 0.0f;
    static void reflect(Type<Outer>& type)
    {
        // Here the attribute marks the type itself and not the speed field.
        type.field("inner", &Outer::inner).field("speed", &Outer::speed).attribute<Synced>();
    }
};

} // namespace Quel::Test

REGISTER_TYPE(Quel::Test::Inner);
REGISTER_TYPE(Quel::Test::Outer);

using namespace Quel::Test;
using ReflectionExTest = QuelFixture;

TEST_F(ReflectionExTest, FieldPathsAndAttributesComeFromTheRegistry)
{
    EXPECT_EQ(ReflectionEx::GetFieldPath(&Outer::inner, &Inner::name), "inner.name");
    EXPECT_EQ(ReflectionEx::GetFieldPath(&Outer::speed), "speed");
    EXPECT_THROW(ReflectionEx::GetFieldPath(&Outer::unregistered), std::logic_error);
    EXPECT_EQ(ReflectionEx::GetMemberAttributes(&Inner::name), std::vector<std::type_index>{typeid(Synced)});
    EXPECT_TRUE(ReflectionEx::GetMemberAttributes(&Inner::id).empty());

    EXPECT_TRUE(ReflectionEx::GetAttribute<Synced>(*TypeRegistry::of<Outer>()).has_value());
    EXPECT_FALSE(ReflectionEx::GetAttribute<Unused>(*TypeRegistry::of<Outer>()).has_value());
    // An attribute on one of Inner's fields does not count as an attribute of Inner.
    EXPECT_FALSE(ReflectionEx::GetAttribute<Synced>(*TypeRegistry::of<Inner>()).has_value());

    const auto& types = ReflectionEx::GetAllAssemblyTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), TypeRegistry::of<Outer>()), types.end());
    // The same address twice shows that the list is kept and not built anew on each call.
    EXPECT_EQ(&types, &ReflectionEx::GetAllAssemblyTypes());
}

TEST_F(ReflectionExTest, ParentObjectOfAFieldPath)
{
    Outer outer;
    // The walk stops one name before the end: for "inner.name" the owner is outer.inner, and for a
    // single name it is the object passed in.
    auto owner = ReflectionEx::GetParentObject("inner.name", outer);
    EXPECT_EQ(owner.object, &outer.inner);
    EXPECT_EQ(owner.type, TypeRegistry::of<Inner>());
    EXPECT_EQ(ReflectionEx::GetParentObject("speed", outer).object, &outer);
    EXPECT_EQ(ReflectionEx::GetParentObject("missing.name", outer).object, nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{"can not find field=missing  type=Quel.Test.Outer"});
}
