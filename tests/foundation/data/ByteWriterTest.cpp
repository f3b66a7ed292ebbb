#include "foundation/data/ByteReader.h"
#include "foundation/data/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

using namespace Quel;

namespace {

std::string hex(std::span<const uint8_t> bytes)
{
    std::string out;
    for (uint8_t b : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02x ", b);
        out += two;
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

template <class F>
std::string written(int length, F&& write)
{
    ByteWriter writer(length);
    write(writer);
    EXPECT_EQ(writer.Position(), length);
    return hex(writer.Buffer());
}

} // namespace

TEST(ByteWriter, WritesEachValueLittleEndianInItsLayout)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    Guid guid{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}};
    const Case cases[] = {
        {"true", written(1, [](auto& w) { w.Write(true); }), "01"},
        {"char", written(2, [](auto& w) { w.Write(u'\u20ac'); }), "ac 20"},
        {"int16", written(2, [](auto& w) { w.Write(int16_t{-2}); }), "fe ff"},
        {"int32", written(4, [](auto& w) { w.Write(int32_t{1}); }), "01 00 00 00"},
        {"uint64", written(8, [](auto& w) { w.Write(uint64_t{0x0102030405060708}); }), "08 07 06 05 04 03 02 01"},
        {"float", written(4, [](auto& w) { w.Write(1.0f); }), "00 00 80 3f"},
        {"double", written(8, [](auto& w) { w.Write(-2.0); }), "00 00 00 00 00 00 00 c0"},
        {"text", written(5, [](auto& w) { w.Write("abc"); }), "03 00 61 62 63"},
        {"guid", written(16, [&](auto& w) { w.Write(guid); }),
         "33 22 11 00 55 44 77 66 88 99 aa bb cc dd ee ff"},
        {"decimal", written(16, [](auto& w) { w.Write(Decimal{1, 2, 3, 0x80000000u}); }),
         "01 00 00 00 02 00 00 00 03 00 00 00 00 00 00 80"},
        {"Unix epoch", written(8, [](auto& w) { w.Write(DateTime{}); }), "00 80 b5 f7 f5 7f 9f 08"},
        {"plane", written(16, [](auto& w) { w.Write(engine::Plane(engine::Vector3(0, 2, 0), 3.0f)); }),
         "00 00 00 00 00 00 80 3f 00 00 00 00 00 00 40 40"},
        {"colour32", written(4, [](auto& w) { w.Write(engine::Color32(1, 2, 3, 4)); }), "01 02 03 04"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, c.expected) << c.what;
    }
}

TEST(ByteWriter, EveryValueReadsBackAsWritten)
{
    engine::Matrix4x4 m;
    for (int i = 0; i < 16; ++i) {
        m[i / 4][i % 4] = static_cast<float>(i) + 0.5f;
    }
    const Guid guid{7, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}};
    const DateTime when{Ticks(16'000'000'000'123'4567)};
    ByteWriter writer(512);
    writer.Write(false);
    writer.Write(uint8_t{200});
    writer.Write(u'x');
    writer.Write(int16_t{-300});
    writer.Write(uint16_t{60000});
    writer.Write(int32_t{-70000});
    writer.Write(uint32_t{4000000000u});
    writer.Write(int64_t{-5});
    writer.Write(uint64_t{~0ull});
    writer.Write(0.25f);
    writer.Write(1e300);
    writer.Write(Decimal{9, 8, 7, 6});
    writer.Write(std::vector<uint8_t>{1, 2, 3});
    writer.Write("h\xC3\xA9");
    writer.Write(when);
    writer.Write(guid);
    writer.Write(engine::Vector2(1, 2));
    writer.Write(engine::Vector3(1, 2, 3));
    writer.Write(engine::Vector4(1, 2, 3, 4));
    writer.Write(engine::Vector2Int(-1, 2));
    writer.Write(engine::Vector3Int(-1, 2, -3));
    writer.Write(engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    writer.Write(engine::Color32(9, 8, 7, 6));
    writer.Write(engine::Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    writer.Write(engine::Rect{1, 2, 3, 4});
    writer.Write(engine::Bounds::fromCenterSize(engine::Vector3(1, 2, 3), engine::Vector3(4, 5, 6)));
    writer.Write(engine::Ray(engine::Vector3(1, 1, 1), engine::Vector3(0, 0, 2)));
    writer.Write(engine::Plane(engine::Vector3(0, 0, 1), -4.0f));
    writer.Write(m);
    const int end = writer.Position();

    ByteReader reader(writer.Buffer());
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadByte(), 200);
    EXPECT_EQ(reader.ReadChar(), u'x');
    EXPECT_EQ(reader.ReadInt16(), -300);
    EXPECT_EQ(reader.ReadUInt16(), 60000);
    EXPECT_EQ(reader.ReadInt32(), -70000);
    EXPECT_EQ(reader.ReadUInt32(), 4000000000u);
    EXPECT_EQ(reader.ReadInt64(), -5);
    EXPECT_EQ(reader.ReadUInt64(), ~0ull);
    EXPECT_EQ(reader.ReadSingle(), 0.25f);
    EXPECT_EQ(reader.ReadDouble(), 1e300);
    EXPECT_EQ(reader.ReadDecimal(), (Decimal{9, 8, 7, 6}));
    EXPECT_EQ(reader.ReadBytes(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(reader.ReadString(), "h\xC3\xA9");
    EXPECT_EQ(reader.ReadDateTime(), when);
    EXPECT_EQ(reader.ReadGuid(), guid);
    EXPECT_EQ(reader.ReadVector2(), engine::Vector2(1, 2));
    EXPECT_EQ(reader.ReadVector3(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(reader.ReadVector4(), engine::Vector4(1, 2, 3, 4));
    EXPECT_EQ(reader.ReadVector2Int(), engine::Vector2Int(-1, 2));
    EXPECT_EQ(reader.ReadVector3Int(), engine::Vector3Int(-1, 2, -3));
    EXPECT_EQ(reader.ReadColor(), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(reader.ReadColor32(), engine::Color32(9, 8, 7, 6));
    EXPECT_EQ(reader.ReadQuaternion(), engine::Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(reader.ReadRect(), (engine::Rect{1, 2, 3, 4}));
    EXPECT_EQ(reader.ReadBounds(), engine::Bounds::fromCenterSize(engine::Vector3(1, 2, 3), engine::Vector3(4, 5, 6)));
    engine::Ray ray = reader.ReadRay();
    EXPECT_EQ(ray.origin, engine::Vector3(1, 1, 1));
    EXPECT_EQ(ray.direction(), engine::Vector3(0, 0, 1));
    engine::Plane plane = reader.ReadPlane();
    EXPECT_EQ(plane.normal(), engine::Vector3(0, 0, 1));
    EXPECT_EQ(plane.distance, -4.0f);
    EXPECT_EQ(reader.ReadMatrix4x4(), m);
    EXPECT_EQ(reader.Position(), end);
}

TEST(ByteWriter, AnyNonZeroByteReadsAsTrue)
{
    const uint8_t bytes[] = {0, 1, 2, 255};
    ByteReader reader(bytes);
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_TRUE(reader.ReadBoolean());
}

TEST(ByteWriter, WritingPastTheEndRaisesAndKeepsThePosition)
{
    ByteWriter writer(6);
    writer.Write(int32_t{7});
    EXPECT_THROW(writer.Write(int32_t{8}), std::out_of_range);
    EXPECT_THROW(writer.Write(engine::Vector2(1, 2)), std::out_of_range);
    EXPECT_THROW(writer.Write("abc"), std::out_of_range);
    EXPECT_EQ(writer.Position(), 4);
    EXPECT_EQ(hex(writer.Buffer()), "07 00 00 00 00 00"); // nothing of the refused writes landed
    EXPECT_THROW(writer.setPosition(7), std::out_of_range);
    EXPECT_THROW(writer.Skip(-5), std::out_of_range);
}

TEST(ByteWriter, WritesIntoTheCallersBuffer)
{
    std::vector<uint8_t> mine(3, 0xff);
    ByteWriter writer{std::span<uint8_t>(mine)};
    writer.Skip(1);
    writer.Write(uint16_t{0x0201});
    EXPECT_EQ(hex(mine), "ff 01 02");
}

TEST(ByteWriter, RefusesByteArraysAndTextsAbove65535Bytes)
{
    ByteWriter writer(70000);
    EXPECT_THROW(writer.Write(std::vector<uint8_t>(65536)), std::length_error);
    EXPECT_THROW(writer.Write(std::string(65536, 'a')), std::length_error);
    EXPECT_EQ(writer.Position(), 0);
    writer.Write(std::string(65535, 'a'));
    EXPECT_EQ(writer.Position(), 65537);
}

TEST(ByteReader, ReadingPastTheEndRaisesAndKeepsThePosition)
{
    // A text claiming 5 bytes with only 3 behind it, then a 4-byte read with 2 left.
    const uint8_t bytes[] = {0x05, 0x00, 'a', 'b', 'c'};
    ByteReader reader(bytes);
    EXPECT_THROW(reader.ReadString(), std::out_of_range);
    EXPECT_EQ(reader.Position(), 0);
    EXPECT_THROW(reader.ReadBytes(6), std::out_of_range);
    EXPECT_EQ(reader.ReadUInt16(), 5);
    EXPECT_THROW(reader.ReadInt32(), std::out_of_range);
    EXPECT_THROW(reader.ReadVector2Int(), std::out_of_range);
    EXPECT_THROW(reader.ReadDecimal(), std::out_of_range);
    EXPECT_EQ(reader.Position(), 2);
    EXPECT_THROW(reader.Skip(4), std::out_of_range);
    EXPECT_THROW(reader.Skip(-3), std::out_of_range);
    EXPECT_EQ(reader.ReadBytes(3), (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(reader.remaining(), 0);
}

TEST(ByteReader, RefusesTicksOutsideTheYearsOneToNineThousandNineHundredNinetyNine)
{
    for (int64_t ticks : {int64_t{-1}, int64_t{3'155'378'976'000'000'000}, INT64_MIN, INT64_MAX}) {
        uint8_t bytes[8];
        ByteWriter writer{std::span<uint8_t>(bytes)};
        writer.Write(ticks);
        ByteReader reader(bytes);
        EXPECT_THROW(reader.ReadDateTime(), std::out_of_range) << ticks;
        EXPECT_EQ(reader.Position(), 0);
    }
    ByteWriter writer(8);
    EXPECT_THROW(writer.Write(DateTime{Ticks(INT64_MAX)}), std::out_of_range);
    EXPECT_EQ(writer.Position(), 0);
}
