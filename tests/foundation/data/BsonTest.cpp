/*
 * Pins down the byte format of Bson and the errors it raises on bad input. Each record type lists
 * its members in bsonFields(), and Bson::to() and Bson::from() walk that list, writing the values
 * back to back with no names or type marks in between. Reader and writer must therefore agree on
 * the order and length of the fields. The records here each isolate one rule, and many tests
 * compare exact bytes or sizes, so a change of layout shows up even when a round trip would still
 * work.
 */
#include "foundation/data/Bson.h"

#include "engine/core/Type.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

using namespace Quel;

namespace bsontest {

enum class Team { TeamA = 0, TeamB = 1 };
// Registered as flags, so a combined value is written as its names joined by a comma and a space:
// 3 becomes "Red, Blue".
enum class Paint { None = 0, Red = 1, Blue = 2 };
enum class Plain { Zero = 0, Seven = 7 }; // not registered: written by number

// The smallest mixed record: four bytes of id, then a two-byte length and the characters of the
// name.
struct Named {
    int32_t id = 0;
    std::string name;
    static void bsonFields(BsonFields<Named>& f) { f.field("id", &Named::id).field("name", &Named::name); }
};

// Three kinds of member that can hold nothing: an optional text, an optional list and an owned
// record.
struct Holes {
    std::optional<std::string> text;
    std::optional<std::vector<int32_t>> list;
    std::unique_ptr<Named> named;
    static void bsonFields(BsonFields<Holes>& f)
    {
        f.field("text", &Holes::text).field("list", &Holes::list).field("named", &Holes::named);
    }
};

struct Everything {
    bool flag = false;
    uint8_t byte = 0;
    char16_t letter = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float single = 0;
    double twice = 0;
    std::vector<uint8_t> bytes;
    std::string text;
    Team team = Team::TeamA;
    Paint paint = Paint::None;
    Plain plain = Plain::Zero;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Vector4 v4;
    engine::Vector2Int v2i;
    engine::Vector3Int v3i;
    engine::Color color;
    engine::Color32 color32;
    engine::Quaternion rotation;
    engine::Rect rect;
    engine::Bounds bounds;
    engine::Plane plane;
    engine::Matrix4x4 matrix;
    DateTime when;
    Guid id;
    std::vector<std::string> names;
    std::map<std::string, int32_t> counts;
    Named nested;
    std::vector<Named> records;

    static void bsonFields(BsonFields<Everything>& f)
    {
        using E = Everything;
        // The order of this list is the order of the bytes. A member added here also needs its
        // length in the size sum and a comparison in the round-trip test.
        f.field("flag", &E::flag)
            .field("byte", &E::byte)
            .field("letter", &E::letter)
            .field("i16", &E::i16)
            .field("u16", &E::u16)
            .field("i32", &E::i32)
            .field("u32", &E::u32)
            .field("i64", &E::i64)
            .field("u64", &E::u64)
            .field("single", &E::single)
            .field("twice", &E::twice)
            .field("bytes", &E::bytes)
            .field("text", &E::text)
            .field("team", &E::team)
            .field("paint", &E::paint)
            .field("plain", &E::plain)
            .field("v2", &E::v2)
            .field("v3", &E::v3)
            .field("v4", &E::v4)
            .field("v2i", &E::v2i)
            .field("v3i", &E::v3i)
            .field("color", &E::color)
            .field("color32", &E::color32)
            .field("rotation", &E::rotation)
            .field("rect", &E::rect)
            .field("bounds", &E::bounds)
            .field("plane", &E::plane)
            .field("matrix", &E::matrix)
            .field("when", &E::when)
            .field("id", &E::id)
            .field("names", &E::names)
            .field("counts", &E::counts)
            .field("nested", &E::nested)
            .field("records", &E::records);
    }
};

struct Base {
    int32_t a = 0;
    static void bsonFields(BsonFields<Base>& f) { f.field("a", &Base::a); }
};

struct Derived : Base {
    int32_t b = 0;
    // The base is named first, yet its fields are placed after the record's own.
    static void bsonFields(BsonFields<Derived>& f) { f.base<Base>().field("b", &Derived::b); }
};

// Contains itself through a list, so the nesting depth is set by the bytes being read and not by
// the type.
struct Tree {
    std::vector<Tree> children;
    static void bsonFields(BsonFields<Tree>& f) { f.field("children", &Tree::children); }
};

// The integer behind the plane would come back wrong if the plane were read with another length
// than it was written.
struct PlaneThenInt {
    engine::Plane plane;
    int32_t after = 0;
    static void bsonFields(BsonFields<PlaneThenInt>& f)
    {
        f.field("plane", &PlaneThenInt::plane).field("after", &PlaneThenInt::after);
    }
};

// Has no bsonFields(); its layout comes from a codec that a test registers at run time.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};
// Gets a codec whose functions handle two bytes while it declares four.
struct Sloppy {
    int32_t v = 0;
};
// Has neither fields nor a codec. It still compiles as a member, so the refusal has to come at run
// time.
struct Opaque {
    int32_t v = 0;
};

struct WithCustom {
    Rgb rgb;
    int32_t after = 0;
    static void bsonFields(BsonFields<WithCustom>& f)
    {
        f.field("rgb", &WithCustom::rgb).field("after", &WithCustom::after);
    }
};
struct WithSloppy {
    Sloppy sloppy;
    static void bsonFields(BsonFields<WithSloppy>& f) { f.field("sloppy", &WithSloppy::sloppy); }
};
struct WithOpaque {
    Opaque opaque;
    static void bsonFields(BsonFields<WithOpaque>& f) { f.field("opaque", &WithOpaque::opaque); }
};

// Here the empty values sit inside a list and a map, where they are refused, unlike the empty
// fields in Holes.
struct NullEntries {
    std::vector<std::optional<std::string>> texts;
    std::map<int32_t, std::unique_ptr<Named>> byId;
    static void bsonFields(BsonFields<NullEntries>& f)
    {
        f.field("texts", &NullEntries::texts).field("byId", &NullEntries::byId);
    }
};

struct Big {
    std::vector<int32_t> values;
    static void bsonFields(BsonFields<Big>& f) { f.field("values", &Big::values); }
};

struct Dates {
    DateTime when;
    static void bsonFields(BsonFields<Dates>& f) { f.field("when", &Dates::when); }
};

// One-byte keys and values make an entry two bytes long, which keeps hand-written input short.
struct Keyed {
    std::map<uint8_t, uint8_t> map;
    static void bsonFields(BsonFields<Keyed>& f) { f.field("map", &Keyed::map); }
};

// Field types without a layout do not compile into a record.
static_assert(!bson_detail::serialisable<int8_t>());
static_assert(!bson_detail::serialisable<char>());
static_assert(!bson_detail::serialisable<Decimal>());
static_assert(!bson_detail::serialisable<std::vector<Decimal>>());
static_assert(!bson_detail::serialisable<Named*>());
// A record may be a map's value but not its key.
static_assert(!bson_detail::serialisable<std::map<Named, int32_t>>());
static_assert(bson_detail::serialisable<std::map<std::string, std::vector<Named>>>());

// Formats bytes for comparison, so {1, 171} gives "01 ab". The space after the last byte is
// removed, and empty input stays empty.
std::string hex(std::span<const uint8_t> bytes)
{
    std::string out;
    for (uint8_t b : bytes) {
        // Two digits, the space and the terminating zero fill these four characters exactly.
        char two[4];
        std::snprintf(two, sizeof two, "%02x ", b);
        out += two;
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

// Takes ints so that tests can list values such as 0xff or 'a' without a cast for each; only the
// low eight bits are kept.
std::vector<uint8_t> bytesOf(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

} // namespace bsontest

// These names are what ends up in the bytes, so renaming one changes the format. Plain is left out
// on purpose of its test and falls back to digits.
REGISTER_ENUM(bsontest::Team, {"TeamA", 0}, {"TeamB", 1});
REGISTER_FLAGS(bsontest::Paint, {"None", 0}, {"Red", 1}, {"Blue", 2});

using namespace bsontest;

TEST(Bson, ARecordIsItsFieldsBackToBack)
{
    Named n{1, "abc"};
    // The id 1 takes four bytes, lowest first, then the length 3 takes two, and the letters follow
    // without a terminator.
    EXPECT_EQ(hex(Bson::to(n)), "01 00 00 00 03 00 61 62 63");
    Named back = Bson::from<Named>(Bson::to(n));
    EXPECT_EQ(back.id, 1);
    EXPECT_EQ(back.name, "abc");
}

TEST(Bson, FieldsThatHoldNoneAreWrittenAndLeftAsNewEmptyInstances)
{
    Holes h;
    // text: empty text; list: no elements; named: id 0 and the empty name.
    EXPECT_EQ(hex(Bson::to(h)), "00 00 00 00 00 00 00 00 00 00");
    // Writing fills the gaps in h itself, not in a copy: after Bson::to() the caller's record
    // holds an empty text, an empty list and a new Named.
    ASSERT_TRUE(h.text.has_value());
    EXPECT_EQ(*h.text, "");
    ASSERT_TRUE(h.list.has_value());
    EXPECT_TRUE(h.list->empty());
    ASSERT_NE(h.named, nullptr);

    Holes full;
    full.text = "x";
    full.list = std::vector<int32_t>{5};
    full.named = std::make_unique<Named>(Named{2, "n"});
    Holes back = Bson::from<Holes>(Bson::to(full));
    EXPECT_EQ(back.text, "x");
    EXPECT_EQ(back.list, (std::vector<int32_t>{5}));
    ASSERT_NE(back.named, nullptr);
    EXPECT_EQ(back.named->name, "n");
}

// Values are chosen to expose a wrong width or sign: 250 and 65000 do not fit the signed types of
// their size, 3000000000 exceeds int32_t, and the 64-bit values use bits above the lower half.
TEST(Bson, EveryElementTypeRoundTripsWithTheLengthsOfItsLayout)
{
    Everything e;
    e.flag = true;
    e.byte = 250;
    e.letter = u'\u00e9';
    e.i16 = -2;
    e.u16 = 65000;
    e.i32 = -123456;
    e.u32 = 3000000000u;
    e.i64 = -(int64_t{1} << 40);
    e.u64 = uint64_t{1} << 63;
    e.single = 1.5f;
    e.twice = -0.125;
    e.bytes = {1, 2};
    // Two characters but three bytes in UTF-8. The length prefix counts bytes, so this field takes
    // 2 + 3.
    e.text = "h\xC3\xA9";
    e.team = Team::TeamB;
    // Red | Blue, a value without a name of its own, which is written as "Red, Blue".
    e.paint = static_cast<Paint>(3);
    e.plain = Plain::Seven;
    e.v2 = {1, 2};
    e.v3 = {1, 2, 3};
    e.v4 = {1, 2, 3, 4};
    e.v2i = {-1, 1};
    e.v3i = {-1, 0, 1};
    e.color = {0.5f, 0.25f, 1, 1};
    e.color32 = {1, 2, 3, 4};
    e.rotation = engine::Quaternion(0, 1, 0, 0);
    e.rect = {1, 2, 3, 4};
    e.bounds = engine::Bounds::fromCenterSize({1, 1, 1}, {2, 4, 6});
    e.plane = engine::Plane(engine::Vector3(0, 1, 0), -2.0f);
    e.matrix[3][0] = 5;
    e.when = DateTime{Ticks(17'000'000'000'000'000)};
    e.id = Guid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    e.names = {"a", "bc"};
    e.counts = {{"x", 1}, {"y", 2}};
    e.nested = {9, "nine"};
    e.records = {{1, "one"}, {2, ""}};

    std::vector<uint8_t> bytes = Bson::to(e);
    // The table's sizes: 1+1+2+2+2+4+4+8+8+4+8, byte array 2+2, text 2+3, enums "TeamB" 2+5,
    // "Red, Blue" 2+9, "7" 2+1, vectors 8+12+16+8+12, colours 16+4, quaternion 16, rect 16,
    // bounds 24, plane 16, matrix 64, date 8, GUID 16, names 2+3+4, counts 2+(3+4)*2,
    // nested 4+6, records 2+(4+5)+(4+2).
    const int expected = 44 + 4 + 5 + 7 + 11 + 3 + 56 + 20 + 16 + 16 + 24 + 16 + 64 + 8 + 16 + 9 + 16 + 10 + 17;
    // The sum comes to 362. Checking it separately catches a length that is wrong in the same way
    // for writing and reading, which the round trip alone would miss.
    EXPECT_EQ(static_cast<int>(bytes.size()), expected);

    Everything b = Bson::from<Everything>(bytes);
    EXPECT_EQ(b.flag, e.flag);
    EXPECT_EQ(b.byte, e.byte);
    EXPECT_EQ(b.letter, e.letter);
    EXPECT_EQ(b.i16, e.i16);
    EXPECT_EQ(b.u16, e.u16);
    EXPECT_EQ(b.i32, e.i32);
    EXPECT_EQ(b.u32, e.u32);
    EXPECT_EQ(b.i64, e.i64);
    EXPECT_EQ(b.u64, e.u64);
    EXPECT_EQ(b.single, e.single);
    EXPECT_EQ(b.twice, e.twice);
    EXPECT_EQ(b.bytes, e.bytes);
    EXPECT_EQ(b.text, e.text);
    EXPECT_EQ(b.team, e.team);
    EXPECT_EQ(b.paint, e.paint);
    EXPECT_EQ(b.plain, e.plain);
    EXPECT_EQ(b.v2, e.v2);
    EXPECT_EQ(b.v3, e.v3);
    EXPECT_EQ(b.v4, e.v4);
    EXPECT_EQ(b.v2i, e.v2i);
    EXPECT_EQ(b.v3i, e.v3i);
    EXPECT_EQ(b.color, e.color);
    EXPECT_EQ(b.color32, e.color32);
    EXPECT_EQ(b.rotation, e.rotation);
    EXPECT_EQ(b.rect, e.rect);
    EXPECT_EQ(b.bounds, e.bounds);
    EXPECT_EQ(b.plane.normal(), e.plane.normal());
    EXPECT_EQ(b.plane.distance, e.plane.distance);
    EXPECT_EQ(b.matrix, e.matrix);
    EXPECT_EQ(b.when, e.when);
    EXPECT_EQ(b.id, e.id);
    EXPECT_EQ(b.names, e.names);
    EXPECT_EQ(b.counts, e.counts);
    EXPECT_EQ(b.nested.name, "nine");
    ASSERT_EQ(b.records.size(), 2u);
    EXPECT_EQ(b.records[0].name, "one");
    EXPECT_EQ(b.records[1].id, 2);
}

TEST(Bson, EnumsAreWrittenByNameAndReadByNameNumberOrFlagNames)
{
    struct Case {
        std::vector<uint8_t> text;
        Paint expected;
    };
    // Builds the stored form of a text: a two-byte length and the characters. The high byte is
    // fixed at 0, so this only serves texts of up to 255 bytes.
    auto asText = [](std::string s) {
        std::vector<uint8_t> out{static_cast<uint8_t>(s.size()), 0};
        out.insert(out.end(), s.begin(), s.end());
        return out;
    };
    // Digits are accepted as well as names, and the number need not match a registered value, as
    // -4 shows. Names in a list are combined: Red 1 | Blue 2 gives 3.
    for (const Case& c : {Case{asText("Blue"), Paint::Blue}, Case{asText("2"), Paint::Blue},
                          Case{asText("Red, Blue"), static_cast<Paint>(3)}, Case{asText("-4"), static_cast<Paint>(-4)}}) {
        ByteReader reader(c.text);
        EXPECT_EQ(BsonMapper::ReadElement<Paint>(reader), c.expected);
    }
    // Names are case-sensitive, and an unknown name, an empty text or an empty entry between
    // commas is an error.
    for (const char* bad : {"blue", "Green", "", "Red,, Blue"}) {
        std::vector<uint8_t> bytes = asText(bad);
        ByteReader reader(bytes);
        EXPECT_THROW(BsonMapper::ReadElement<Paint>(reader), std::invalid_argument) << bad;
        // The text has to be read before it can be judged, yet a refused value leaves the reader
        // where it began.
        EXPECT_EQ(reader.Position(), 0) << bad;
    }
}

TEST(Bson, ABaseRecordsFieldsFollowTheRecordsOwn)
{
    Derived d;
    d.a = 1;
    d.b = 2;
    // b with its 2 comes first and a with its 1 second, although a is the earlier member in
    // memory. GetFields() below reports the same order.
    EXPECT_EQ(hex(Bson::to(d)), "02 00 00 00 01 00 00 00");
    std::vector<BsonMapper::Field> fields = BsonMapper::GetFields<Derived>();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].name, "b");
    EXPECT_EQ(fields[1].name, "a");
    Derived back = Bson::from<Derived>(Bson::to(d));
    EXPECT_EQ(back.a, 1);
    EXPECT_EQ(back.b, 2);
}

TEST(Bson, ElementsReadAndSetFieldsOfTheirDeclaredType)
{
    Holes h;
    const BsonMapper::Element& text = BsonMapper::GetElements<Holes>()[0];
    EXPECT_EQ(text.type(), typeid(std::optional<std::string>));
    // Reading an empty field through its element gives an empty text rather than nullopt, in line
    // with how such fields are written.
    EXPECT_EQ(text.getValue<std::optional<std::string>>(&h), std::optional<std::string>(""));
    text.setValue(&h, std::optional<std::string>("set"));
    EXPECT_EQ(h.text, "set");
    // The requested type must be the declared one. Asking for the plain string inside the optional
    // is refused, not converted.
    EXPECT_THROW(text.getValue<std::string>(&h), std::invalid_argument);
}

TEST(Bson, APlaneKeepsTheBytesAfterItAligned)
{
    PlaneThenInt p;
    p.plane = engine::Plane(engine::Vector3(1, 0, 0), 2.5f);
    p.after = 77;
    std::vector<uint8_t> bytes = Bson::to(p);
    // Sixteen bytes for the plane, four floats, and four for the integer.
    EXPECT_EQ(bytes.size(), 20u);
    PlaneThenInt back = Bson::from<PlaneThenInt>(bytes);
    EXPECT_EQ(back.plane.normal(), engine::Vector3(1, 0, 0));
    EXPECT_EQ(back.plane.distance, 2.5f);
    EXPECT_EQ(back.after, 77);
}

TEST(Bson, ADateComesBackAsTheSameInstant)
{
    Dates d;
    // The system clock may be finer than Ticks. Cutting the time to whole ticks first is what lets
    // the comparison be exact.
    d.when = std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
    EXPECT_EQ(Bson::from<Dates>(Bson::to(d)).when, d.when);
}

TEST(Bson, ACustomCodecIsCountedWithItsLengthAndWrittenByItsWriter)
{
    // Registers the writer, the reader and the fixed length. This has to come before a record
    // containing an Rgb is used, since the type has no layout until then.
    BsonMapper::registerStruct<Rgb>(
        [](ByteWriter& w, const Rgb& c) {
            w.Write(c.r);
            w.Write(c.g);
            w.Write(c.b);
            return true;
        },
        [](ByteReader& r) -> std::optional<Rgb> {
            Rgb c;
            c.r = r.ReadByte();
            c.g = r.ReadByte();
            c.b = r.ReadByte();
            return c;
        },
        3);
    WithCustom w;
    w.rgb = {10, 20, 30};
    w.after = 1;
    // 10, 20 and 30 appear as 0a 14 1e, with no length in front, and the integer follows directly.
    EXPECT_EQ(hex(Bson::to(w)), "0a 14 1e 01 00 00 00");
    WithCustom back = Bson::from<WithCustom>(Bson::to(w));
    EXPECT_EQ(back.rgb.g, 20);
    EXPECT_EQ(back.after, 1);
}

TEST(Bson, ACustomWriterThatBreaksItsLengthRaises)
{
    BsonMapper::registerStruct<Sloppy>(
        [](ByteWriter& w, const Sloppy& s) {
            w.Write(static_cast<int16_t>(s.v));
            return true;
        },
        [](ByteReader& r) -> std::optional<Sloppy> { return Sloppy{r.ReadInt16()}; }, 4);
    // The declared length is 4 but each function moves only 2 bytes. Letting that pass would shift
    // whatever field came next, so both directions raise an error.
    WithSloppy s;
    EXPECT_THROW(Bson::to(s), std::length_error);
    // All four declared bytes are supplied, so the error can only come from the reader stopping
    // after two, not from missing input.
    const std::vector<uint8_t> four = bytesOf({1, 0, 0, 0});
    EXPECT_THROW(Bson::from<WithSloppy>(four), std::length_error);
}

TEST(Bson, AFieldTypeWithoutALayoutIsRefusedWithItsRecord)
{
    WithOpaque o;
    EXPECT_THROW(Bson::to(o), std::invalid_argument);
    EXPECT_THROW(BsonMapper::GetElements<WithOpaque>(), std::invalid_argument);
    const std::vector<uint8_t> none;
    // Even with no bytes at all the complaint is about the type, not about running out of input,
    // so the layout is checked before reading.
    EXPECT_THROW(Bson::from<WithOpaque>(none), std::invalid_argument);
}

TEST(Bson, ANoneInsideAListOrDictionaryIsRefused)
{
    NullEntries e;
    e.texts = {"a", std::nullopt};
    // Caught by hand because the message matters here and EXPECT_THROW checks only the type.
    try {
        Bson::to(e);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "value == null");
    }
    e.texts = {"a"};
    e.byId[1] = nullptr;
    EXPECT_THROW(Bson::to(e), std::invalid_argument);
    // With both empty entries replaced, the same record can be written, so the refusals came from
    // them alone.
    e.byId[1] = std::make_unique<Named>(Named{1, "one"});
    NullEntries back = Bson::from<NullEntries>(Bson::to(e));
    EXPECT_EQ(back.byId.at(1)->name, "one");
}

TEST(Bson, CountsAbove65535AreRefusedNeverTruncated)
{
    Big big;
    // The count is stored in two bytes, so 65536 would wrap to 0 and the record would read back as
    // empty. The largest list that fits has 65535 elements and takes 2 + 4 * 65535 = 262142 bytes.
    big.values.resize(65536);
    EXPECT_THROW(Bson::to(big), std::length_error);
    big.values.resize(65535);
    EXPECT_EQ(Bson::to(big).size(), 2u + 4u * 65535u);
}

TEST(Bson, UntrustedBytesRaiseDefinedErrors)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"int cut short", bytesOf({1, 0})},
        {"text longer than the bytes", bytesOf({1, 0, 0, 0, 9, 0, 'a'})},
        {"count of more ints than fit", bytesOf({0xff, 0xff, 1, 2, 3, 4})},
    };
    for (const Case& c : cases) {
        // Read as a Named, the last case takes ff ff 01 02 for the id and 03 04 for the name's
        // length, 3 + 4 * 256 = 1027, with no bytes left behind it.
        EXPECT_THROW(Bson::from<Named>(c.bytes), std::out_of_range) << c.what;
    }
    ByteReader counted(cases[2].bytes);
    // The same bytes read as a list: the count 65535 would need 262140 bytes and only 4 follow.
    // The reader must go back to the start, before the count.
    EXPECT_THROW(BsonMapper::ReadElement<std::vector<int32_t>>(counted), std::out_of_range);
    EXPECT_EQ(counted.Position(), 0);
    // A key that comes twice.
    const std::vector<uint8_t> twice = bytesOf({2, 0, 1, 5, 1, 6});
    // The count of 2 announces the pairs 1 to 5 and 1 to 6. The second is an error and does not
    // replace the first.
    EXPECT_THROW(Bson::from<Keyed>(twice), std::invalid_argument);
}

TEST(Bson, DeepNestingIsRefusedInsteadOfExhaustingTheStack)
{
    // Every level is a list of one child: 01 00, repeated far past the nesting limit.
    std::vector<uint8_t> chain;
    for (int i = 0; i < 10000; ++i) {
        chain.push_back(1);
        chain.push_back(0);
    }
    // The expected type tells the two ways of failing apart: running off the end of the chain
    // would be out_of_range, while the nesting limit raises length_error.
    EXPECT_THROW(Bson::from<Tree>(chain), std::length_error);

    Tree shallow;
    shallow.children.resize(2);
    shallow.children[0].children.resize(1);
    Tree back = Bson::from<Tree>(Bson::to(shallow));
    ASSERT_EQ(back.children.size(), 2u);
    EXPECT_EQ(back.children[0].children.size(), 1u);
    // Each node is only its count of children, and a child's own children come before its sibling:
    // 2 for the root, 1 for the first child, 0 for the grandchild, 0 for the second child.
    EXPECT_EQ(hex(Bson::to(shallow)), "02 00 01 00 00 00 00 00");
}

TEST(Bson, BytesAfterTheLastFieldAreIgnoredAndAnExistingRecordIsFilled)
{
    Named n{3, "x"};
    std::vector<uint8_t> bytes = Bson::to(n);
    // One byte more than the record needs; reading stops after the last field and does not object
    // to the rest.
    bytes.push_back(0xee);
    Named into{0, "old"};
    // This form fills the caller's record and returns a reference to that same object. The old
    // name is replaced, not added to.
    Named& same = Bson::from(bytes, into);
    EXPECT_EQ(&same, &into);
    EXPECT_EQ(into.id, 3);
    EXPECT_EQ(into.name, "x");
}
