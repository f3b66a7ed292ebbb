/*
 * Exercises the type registry on a small family of example types: names, inheritance, field and
 * method descriptions, and access to values through JSON. The example types describe themselves in
 * `reflect`, the macros below register them, and the tests look them up with `TypeRegistry` and
 * compare the descriptions with the C++ members. Tests that need a live script create one in a
 * `TestWorld`; the others use the descriptions or the codec alone.
 */
#include "Spy.h"

#include "engine/core/Type.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace engine;

namespace Quel {

// An empty marker: the type itself is the attribute, so there is no data to compare.
struct EventAttribute {};

class QuelSetting : public Script {
public:
    float volume = 1.0f;
    int qualityLevel = 2;

    enum class Team { TeamA = 0, TeamB = 1, TeamC = 2 };
    // Each flag is its own bit, so "Red, Blue" stands for 1 | 2 = 3.
    enum class Flags { None = 0, Red = 1, Blue = 2 };
    Team team = Team::TeamA;
    Flags flags = Flags::None;

    struct Record {
        int id = 0;
        std::string name;
        static void reflect(Type<Record>& type) { type.field("id", &Record::id).field("name", &Record::name); }
    };
    Record record;

    float score() const { return score_; }
    void setScore(float s) { score_ = s; }

    int twice(int v) { return 2 * v; }
    // Static, so it can be called by name without an instance.
    static int helper() { return 7; }
    Routine fadeE(float seconds)
    {
        co_await engine::seconds(seconds);
    }

    // The order of this chain matters. `fieldAttribute` applies to the field added just before it,
    // here `record`, whereas `attribute` marks the whole type. The position of each `method` call
    // becomes its index and its `order`.
    static void reflect(Type<QuelSetting>& type)
    {
        type.field("volume", &QuelSetting::volume)
            .field("qualityLevel", &QuelSetting::qualityLevel)
            .field("team", &QuelSetting::team)
            .field("flags", &QuelSetting::flags)
            .field("record", &QuelSetting::record)
            .fieldAttribute<EventAttribute>()
            .property("score", &QuelSetting::score, &QuelSetting::setScore)
            .method("twice", &QuelSetting::twice)
            .method("helper", &QuelSetting::helper)
            .method("fadeE", &QuelSetting::fadeE, Access::Private)
            .nested<Record>()
            .attribute<EventAttribute>();
    }

private:
    float score_ = 0.0f;
};

namespace Network {
// Declares nothing of its own except a nested type, so whatever is found on it as a field or
// attribute must have come through `base`.
class NetScene : public QuelSetting {
public:
    struct enter_C2S {};
    static void reflect(Type<NetScene>& type) { type.base<QuelSetting>(); }
};
} // namespace Network

} // namespace Quel

REGISTER_TYPE(Quel::QuelSetting);
REGISTER_TYPE(Quel::QuelSetting::Record);
REGISTER_TYPE(Quel::Network::NetScene);
REGISTER_TYPE(Quel::Network::NetScene::enter_C2S);
// The pairs are literals separate from the enumerators, so a change to either enum has to be
// repeated here.
REGISTER_ENUM(Quel::QuelSetting::Team, {"TeamA", 0}, {"TeamB", 1}, {"TeamC", 2});
REGISTER_FLAGS(Quel::QuelSetting::Flags, {"None", 0}, {"Red", 1}, {"Blue", 2});

namespace {

// Field access requires a resolver. The values in these tests hold no object references, so one
// that finds nothing is enough.
struct NoRefs final : RefResolver {
    Instance* resolve(const nlohmann::json&, const TypeInfo*) override { return nullptr; }
};

} // namespace

TEST(Reflection, DottedNamesWithNestedClassesAfterAPlus)
{
    EXPECT_EQ(TypeRegistry::of<Quel::QuelSetting>()->name(), "Quel.QuelSetting");
    // Namespaces are joined with dots, and a plus marks the step from a class into a type nested
    // in it.
    EXPECT_EQ(TypeRegistry::of<Quel::Network::NetScene::enter_C2S>()->name(), "Quel.Network.NetScene+enter_C2S");
    EXPECT_EQ(TypeRegistry::of<Quel::QuelSetting::Team>()->name(), "Quel.QuelSetting+Team");
    // The short name without its namespace is accepted as well as the full dotted one.
    EXPECT_EQ(TypeRegistry::find("QuelSetting"), TypeRegistry::of<Quel::QuelSetting>());
    EXPECT_EQ(TypeRegistry::find("Quel.Network.NetScene"), TypeRegistry::of<Quel::Network::NetScene>());
    EXPECT_EQ(TypeRegistry::of<Quel::QuelSetting::Record>()->outerType(), TypeRegistry::of<Quel::QuelSetting>());
}

TEST(Reflection, BasesFieldsAndAttributesAreInherited)
{
    const TypeInfo* net = TypeRegistry::of<Quel::Network::NetScene>();
    EXPECT_TRUE(net->isA<Quel::QuelSetting>());
    EXPECT_TRUE(net->isA<Script>());
    EXPECT_NE(net->field("volume"), nullptr);
    EXPECT_TRUE(net->hasAttribute<Quel::EventAttribute>());
    // Passing false leaves out the base types, and the attribute sits on `QuelSetting`.
    EXPECT_FALSE(net->hasAttribute<Quel::EventAttribute>(false));
}

TEST(Reflection, FieldsAreFoundByMemberPointerAndAddressed)
{
    const TypeInfo* type = TypeRegistry::of<Quel::QuelSetting>();
    const FieldInfo* record = nullptr;
    for (const FieldInfo& f : type->fields()) {
        // `any_cast` on a pointer yields null when the stored member pointer has another type, so
        // fields of other types are skipped without an exception. The null check must come before
        // the comparison.
        auto* member = std::any_cast<Quel::QuelSetting::Record Quel::QuelSetting::*>(&f.member);
        if (member && *member == &Quel::QuelSetting::record) {
            record = &f;
        }
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "record");
    EXPECT_EQ(record->valueType, std::type_index(typeid(Quel::QuelSetting::Record)));
    EXPECT_EQ(record->attributes, std::vector<std::type_index>{typeid(Quel::EventAttribute)});
    EXPECT_TRUE(type->field("volume")->attributes.empty());
    EXPECT_FALSE(type->field("score")->member.has_value()) << "a property has no member";

    TestWorld t;
    auto* s = Object::create("Settings")->addComponent<Quel::QuelSetting>();
    // `fromInstance` turns the script into the untyped pointer that `address` expects, and the
    // result must be the real member, not a copy.
    EXPECT_EQ(record->address(type->fromInstance(s)), &s->record);
}

TEST(Reflection, MethodsKeepOrderAccessStaticAndRoutineFlags)
{
    const auto& methods = TypeRegistry::of<Quel::QuelSetting>()->methods();
    ASSERT_EQ(methods.size(), 3u);
    EXPECT_EQ(methods[0].name, "twice");
    EXPECT_EQ(methods[0].arity(), 1u);
    EXPECT_EQ(methods[0].parameterTypes[0], "int");
    EXPECT_TRUE(methods[1].isStatic);
    EXPECT_EQ(methods[2].access, Access::Private);
    EXPECT_TRUE(methods[2].returnsRoutine);
    // `order` counts from zero, so the third registered method has 2.
    EXPECT_EQ(methods[2].order, 2);
}

TEST(Reflection, FieldsReadAndWriteAsJson)
{
    TestWorld t;
    auto* s = Object::create("Settings")->addComponent<Quel::QuelSetting>();
    const TypeInfo* type = s->type();
    NoRefs refs;
    struct Case {
        const char* field;
        nlohmann::json value;
        nlohmann::json readBack;
    };
    // Enums are accepted by name or by number but read back by name: 2 becomes "TeamC". The
    // integer 12 passes through the property's float setter and compares equal to 12.0. "enabled"
    // is not registered by `QuelSetting` and is inherited from a base.
    for (const Case& c : {Case{"volume", 0.25, 0.25}, Case{"team", "TeamB", "TeamB"}, Case{"team", 2, "TeamC"},
                          Case{"flags", "Red, Blue", "Red, Blue"}, Case{"score", 12, 12.0},
                          Case{"record", {{"id", 3}, {"name", "x"}}, {{"id", 3}, {"name", "x"}}},
                          Case{"enabled", false, false}}) {
        const FieldInfo* f = type->field(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        // The pointer must match the type that declared the field, which for "enabled" is a base,
        // so it is converted through `declaringType`.
        void* self = f->declaringType->fromInstance(s);
        EXPECT_TRUE(f->set(self, c.value, refs)) << c.field;
        EXPECT_EQ(f->get(self), c.readBack) << c.field;
    }
    // An unknown enumerator or text given for a number makes `set` return false.
    EXPECT_FALSE(type->field("team")->set(s, "TeamZ", refs));
    EXPECT_FALSE(type->field("volume")->set(s, "loud", refs));
}

TEST(Reflection, CallsByNameTakeValuesOrJson)
{
    TestWorld t;
    auto* s = Object::create("Settings")->addComponent<Quel::QuelSetting>();
    const TypeInfo* type = s->type();
    Value result;
    Value arg(21);
    // The same method is called in two ways: with a `Value` (21 gives 42) and then with JSON (5
    // gives 10).
    ASSERT_TRUE(type->method("twice")->invoke(s, std::span<const Value>(&arg, 1), &result, nullptr));
    EXPECT_EQ(result.to<int>(), 42);
    NoRefs refs;
    nlohmann::json out;
    nlohmann::json in = 5;
    ASSERT_TRUE(type->method("twice")->invokeJson(s, &in, refs, &out, nullptr));
    EXPECT_EQ(out, 10);
    // A static method without parameters takes null for both the instance and the argument.
    ASSERT_TRUE(type->method("helper")->invokeJson(nullptr, nullptr, refs, &out, nullptr));
    EXPECT_EQ(out, 7);
    nlohmann::json wrong = "text";
    EXPECT_FALSE(type->method("twice")->invokeJson(s, &wrong, refs, &out, nullptr));
    Routine r;
    nlohmann::json secs = 0.5;
    // A routine is no JSON value, so it is handed back through the last pointer. It is held in `r`
    // here, not started on the script.
    ASSERT_TRUE(type->method("fadeE")->invokeJson(s, &secs, refs, nullptr, &r));
    EXPECT_TRUE(static_cast<bool>(r));
}

TEST(Reflection, BoundsReadAndWriteAsCentreAndSize)
{
    NoRefs refs;
    Bounds b;
    ASSERT_TRUE(Codec<Bounds>::decode(nlohmann::json::parse(R"({"center":[0,1,0],"size":[2,4,6]})"), b, refs));
    EXPECT_EQ(b.center, Vector3(0, 1, 0));
    // JSON holds the full size while `Bounds` stores half of it: 2, 4, 6 becomes 1, 2, 3, and
    // encoding doubles it again.
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(Codec<Bounds>::encode(b), nlohmann::json::parse(R"({"center":[0,1,0],"size":[2,4,6]})"));
    ASSERT_TRUE(Codec<Bounds>::decode(nlohmann::json::parse(R"({"size":[1,1,1]})"), b, refs));
    // `b` still held the centre (0, 1, 0) from the first decode; a missing centre must reset it to
    // zero, not keep the old one.
    EXPECT_EQ(b.center, Vector3(0, 0, 0));
    // Rejected shapes: an array in place of the object, a vector with two numbers, and text in
    // place of a vector.
    for (const char* bad : {"[1,2,3]", R"({"center":[1,2]})", R"({"size":"big"})"}) {
        EXPECT_FALSE(Codec<Bounds>::decode(nlohmann::json::parse(bad), b, refs)) << bad;
    }
}
