/*
 * Decodes typed values from a borrowed byte buffer, moving one shared position forward as it goes.
 * Nothing in the bytes tells their type, so calls must follow the order in which the values were
 * written. Each read reaches the buffer through take, which checks the bounds before it moves the
 * position; get and getFloats build numbers from the bytes it returns. Readers made of several
 * smaller reads either test the full length first or put the position back before they throw, so a
 * failed read can be retried from the same place.
 */
#include "foundation/data/ByteReader.h"

#include <bit>
#include <stdexcept>

namespace Quel {

namespace {
// The start of 1970 in ticks of 100 nanoseconds: 719'162 days since the start of year 1, times
// 864'000'000'000 ticks a day. It must equal the constant in ByteWriter.cpp, or dates shift
// between writing and reading.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The last valid tick, one less than 3'652'059 full days, so the range test in ReadDateTime
// includes it.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
} // namespace

void ByteReader::setPosition(int position)
{
    // A position equal to the size is allowed: it is the state after the last byte has been read,
    // with remaining() at 0.
    if (position < 0 || static_cast<std::size_t>(position) > _buffer.size()) {
        throw std::out_of_range("ByteReader: position " + std::to_string(position) + " outside 0.." +
                                std::to_string(_buffer.size()));
    }
    _pos = position;
}

void ByteReader::Skip(int length)
{
    take(length);
}

const uint8_t* ByteReader::take(int length)
{
    // Comparing with remaining() rather than adding to _pos keeps a huge length from overflowing
    // int. A length of 0 passes, and the pointer returned for it must not be dereferenced.
    if (length < 0 || length > remaining()) {
        throw std::out_of_range("ByteReader: " + std::to_string(length) + " bytes wanted at position " +
                                std::to_string(_pos) + " of " + std::to_string(_buffer.size()));
    }
    const uint8_t* at = _buffer.data() + _pos;
    _pos += length;
    return at;
}

uint64_t ByteReader::get(int length)
{
    const uint8_t* at = take(length);
    uint64_t bits = 0;
    for (int i = 0; i < length; ++i) {
        // The first byte is the lowest: 34 12 in hex gives 0x1234. The cast comes before the shift
        // because a plain int could not hold shifts up to 56. Callers pass at most 8 as the
        // length, which keeps the shift below 64.
        bits |= static_cast<uint64_t>(at[i]) << (8 * i);
    }
    return bits;
}

template <std::size_t N>
void ByteReader::getFloats(float (&out)[N])
{
    // One take covers all N floats, so a short buffer throws before out is touched or the position
    // moves.
    const uint8_t* at = take(static_cast<int>(4 * N));
    for (std::size_t i = 0; i < N; ++i) {
        uint32_t bits = 0;
        for (int b = 0; b < 4; ++b) {
            bits |= static_cast<uint32_t>(at[4 * i + b]) << (8 * b);
        }
        out[i] = std::bit_cast<float>(bits);
    }
}

bool ByteReader::ReadBoolean() { return get(1) != 0; }
uint8_t ByteReader::ReadByte() { return static_cast<uint8_t>(get(1)); }
char16_t ByteReader::ReadChar() { return static_cast<char16_t>(get(2)); }
int16_t ByteReader::ReadInt16() { return static_cast<int16_t>(get(2)); }
uint16_t ByteReader::ReadUInt16() { return static_cast<uint16_t>(get(2)); }
int32_t ByteReader::ReadInt32() { return static_cast<int32_t>(get(4)); }
uint32_t ByteReader::ReadUInt32() { return static_cast<uint32_t>(get(4)); }
int64_t ByteReader::ReadInt64() { return static_cast<int64_t>(get(8)); }
uint64_t ByteReader::ReadUInt64() { return get(8); }
float ByteReader::ReadSingle() { return std::bit_cast<float>(static_cast<uint32_t>(get(4))); }
double ByteReader::ReadDouble() { return std::bit_cast<double>(get(8)); }

Decimal ByteReader::ReadDecimal()
{
    // Tests for all 16 bytes, then steps back to read them in parts. Without this, a buffer with
    // 10 bytes left would throw in the third get with the position already 8 bytes on.
    take(16);
    _pos -= 16;
    Decimal d;
    d.low = static_cast<uint32_t>(get(4));
    d.middle = static_cast<uint32_t>(get(4));
    d.high = static_cast<uint32_t>(get(4));
    d.flags = static_cast<uint32_t>(get(4));
    return d;
}

std::vector<uint8_t> ByteReader::ReadBytes()
{
    int start = _pos;
    int count = ReadUInt16();
    // The count has already moved the position by 2, so it is put back before throwing. With a
    // count of 10 and 4 bytes left, the next read starts at the count again.
    if (count > remaining()) {
        _pos = start;
        throw std::out_of_range("ByteReader: a byte array of " + std::to_string(count) + " bytes at position " +
                                std::to_string(start) + " runs past the end of " + std::to_string(_buffer.size()));
    }
    return ReadBytes(count);
}

std::vector<uint8_t> ByteReader::ReadBytes(int count)
{
    const uint8_t* at = take(count);
    return std::vector<uint8_t>(at, at + count);
}

std::string ByteReader::ReadString()
{
    std::vector<uint8_t> bytes = ReadBytes();
    return std::string(bytes.begin(), bytes.end());
}

DateTime ByteReader::ReadDateTime()
{
    int start = _pos;
    int64_t ticks = ReadInt64();
    // Tested before the subtraction below, which therefore cannot overflow. Tick 0 becomes
    // -kUnixEpochTicks, and kUnixEpochTicks itself becomes 0.
    if (ticks < 0 || ticks > kMaxTicks) {
        _pos = start;
        throw std::out_of_range("ByteReader: " + std::to_string(ticks) + " ticks at position " +
                                std::to_string(start) + " are no date of the years 1 to 9999");
    }
    return DateTime(Ticks(ticks - kUnixEpochTicks));
}

Guid ByteReader::ReadGuid()
{
    const uint8_t* at = take(16);
    Guid g;
    // The first three fields are little-endian numbers, while the last eight bytes are copied in
    // their stored order. Casting before the shift keeps a high at[3] out of the sign bit of an
    // int.
    g.data1 = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
              static_cast<uint32_t>(at[3]) << 24;
    g.data2 = static_cast<uint16_t>(at[4] | at[5] << 8);
    g.data3 = static_cast<uint16_t>(at[6] | at[7] << 8);
    std::copy(at + 8, at + 16, g.data4.begin());
    return g;
}

engine::Vector2 ByteReader::ReadVector2()
{
    float f[2];
    getFloats(f);
    return engine::Vector2(f[0], f[1]);
}

engine::Vector3 ByteReader::ReadVector3()
{
    float f[3];
    getFloats(f);
    return engine::Vector3(f[0], f[1], f[2]);
}

engine::Vector4 ByteReader::ReadVector4()
{
    float f[4];
    getFloats(f);
    return engine::Vector4(f[0], f[1], f[2], f[3]);
}

engine::Vector2Int ByteReader::ReadVector2Int()
{
    take(8);
    _pos -= 8;
    // x is read into a local first because C++ does not fix the order in which arguments are
    // evaluated; two reads in one call could swap x and y.
    int32_t x = ReadInt32();
    return engine::Vector2Int(x, ReadInt32());
}

engine::Vector3Int ByteReader::ReadVector3Int()
{
    take(12);
    _pos -= 12;
    int32_t x = ReadInt32();
    int32_t y = ReadInt32();
    return engine::Vector3Int(x, y, ReadInt32());
}

engine::Color ByteReader::ReadColor()
{
    float f[4];
    getFloats(f);
    return engine::Color(f[0], f[1], f[2], f[3]);
}

engine::Color32 ByteReader::ReadColor32()
{
    const uint8_t* at = take(4);
    return engine::Color32(at[0], at[1], at[2], at[3]);
}

engine::Quaternion ByteReader::ReadQuaternion()
{
    float f[4];
    getFloats(f);
    // The stored order is x, y, z, w, so w is the fourth float.
    return engine::Quaternion(f[3], f[0], f[1], f[2]); // glm takes w first
}

engine::Rect ByteReader::ReadRect()
{
    float f[4];
    getFloats(f);
    return engine::Rect{f[0], f[1], f[2], f[3]};
}

engine::Bounds ByteReader::ReadBounds()
{
    float f[6];
    getFloats(f);
    return engine::Bounds::fromCenterSize(engine::Vector3(f[0], f[1], f[2]), engine::Vector3(f[3], f[4], f[5]));
}

engine::Ray ByteReader::ReadRay()
{
    float f[6];
    getFloats(f);
    return engine::Ray(engine::Vector3(f[0], f[1], f[2]), engine::Vector3(f[3], f[4], f[5]));
}

engine::Plane ByteReader::ReadPlane()
{
    float f[4];
    getFloats(f);
    return engine::Plane(engine::Vector3(f[0], f[1], f[2]), f[3]);
}

engine::Matrix4x4 ByteReader::ReadMatrix4x4()
{
    float f[16];
    getFloats(f);
    engine::Matrix4x4 m;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Columns are stored one after another: column 3, row 1 comes from f[13].
            m[c][r] = f[4 * c + r];
        }
    }
    return m;
}

} // namespace Quel
