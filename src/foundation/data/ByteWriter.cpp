/*
 * Encodes typed values into a fixed byte range, either its own vector or memory lent by the
 * caller, behind one moving position. Every write gets its room from claim, which checks the
 * bounds and advances the position before any byte is stored. Single numbers pass through put,
 * lowest byte first, while composite values secure their full length before storing the first
 * part. The field orders and widths here must stay in step with ByteReader, since no type marks
 * are written between values.
 */
#include "foundation/data/ByteWriter.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace Quel {

namespace {
// Ticks from the start of the year 1 to the start of 1970, and to the end of the year 9999.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The upper limit for dates; it must match the constant in ByteReader.cpp, or one side would
// refuse dates that the other accepts.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
} // namespace

// A negative length gives an empty buffer instead of a huge unsigned size. _buffer views own_, so
// own_ has to stay declared first in the class, as members are initialised in declaration order.
ByteWriter::ByteWriter(int length) : own_(static_cast<std::size_t>(length < 0 ? 0 : length)), _buffer(own_) {}

// own_ stays empty here; the bytes belong to the caller.
ByteWriter::ByteWriter(std::span<uint8_t> buffer) : _buffer(buffer) {}

void ByteWriter::setPosition(int position)
{
    // The end itself is a valid position. This test and the one in claim keep _pos within 0 and
    // the size, which claim relies on.
    if (position < 0 || static_cast<std::size_t>(position) > _buffer.size()) {
        throw std::out_of_range("ByteWriter: position " + std::to_string(position) + " outside 0.." +
                                std::to_string(_buffer.size()));
    }
    _pos = position;
}

void ByteWriter::Skip(int length)
{
    // The bytes passed over keep their present contents.
    claim(length);
}

uint8_t* ByteWriter::claim(int length)
{
    // The unsigned subtraction cannot wrap because _pos never exceeds the size.
    if (length < 0 || static_cast<std::size_t>(length) > _buffer.size() - static_cast<std::size_t>(_pos)) {
        throw std::out_of_range("ByteWriter: " + std::to_string(length) + " bytes do not fit at position " +
                                std::to_string(_pos) + " of " + std::to_string(_buffer.size()));
    }
    uint8_t* at = _buffer.data() + _pos;
    _pos += length;
    return at;
}

void ByteWriter::put(uint64_t bits, int length)
{
    uint8_t* at = claim(length);
    for (int i = 0; i < length; ++i) {
        // Keeps only the low 8 bits of each shift, so 0x1234 with length 2 is stored as 34 12 in
        // hex.
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

void ByteWriter::Write(bool value) { put(value ? 1 : 0, 1); }
void ByteWriter::Write(uint8_t value) { put(value, 1); }
void ByteWriter::Write(char16_t value) { put(value, 2); }
// The cast to unsigned keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
void ByteWriter::Write(int16_t value) { put(static_cast<uint16_t>(value), 2); }
void ByteWriter::Write(uint16_t value) { put(value, 2); }
void ByteWriter::Write(int32_t value) { put(static_cast<uint32_t>(value), 4); }
void ByteWriter::Write(uint32_t value) { put(value, 4); }
void ByteWriter::Write(int64_t value) { put(static_cast<uint64_t>(value), 8); }
void ByteWriter::Write(uint64_t value) { put(value, 8); }
void ByteWriter::Write(float value) { put(std::bit_cast<uint32_t>(value), 4); }
void ByteWriter::Write(double value) { put(std::bit_cast<uint64_t>(value), 8); }

void ByteWriter::Write(const Decimal& value)
{
    // Checks the room for all four parts, then steps back so that the puts fill it. Otherwise a
    // short buffer would be left with half a value and a moved position.
    claim(16);
    _pos -= 16;
    put(value.low, 4);
    put(value.middle, 4);
    put(value.high, 4);
    put(value.flags, 4);
}

void ByteWriter::Write(std::span<const uint8_t> bytes)
{
    // Tested before the narrowing to int, and before anything is claimed, so an oversized array
    // leaves the buffer and position alone.
    if (bytes.size() > static_cast<std::size_t>(kMaxCount)) {
        throw std::length_error("ByteWriter: " + std::to_string(bytes.size()) +
                                " bytes do not fit a 16-bit count (at most 65535)");
    }
    int length = static_cast<int>(bytes.size());
    // Count and contents are claimed together, so a count is never written without its bytes. An
    // array of 300 bytes takes 302, starting with 2C 01; an empty one takes two zero bytes.
    uint8_t* at = claim(2 + length);
    at[0] = static_cast<uint8_t>(length);
    at[1] = static_cast<uint8_t>(length >> 8);
    std::copy(bytes.begin(), bytes.end(), at + 2);
}

void ByteWriter::Write(std::string_view text)
{
    // The length goes in front and no terminator is added. The explicit span selects the byte
    // array overload, whose 65535 limit counts bytes, not characters.
    Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void ByteWriter::Write(DateTime value)
{
    int64_t sinceUnix = value.time_since_epoch().count();
    // The limits are shifted to the 1970 base so that the test runs before the addition, which
    // then cannot overflow. The start of 1970 has a count of 0 and is written as kUnixEpochTicks.
    if (sinceUnix < -kUnixEpochTicks || sinceUnix > kMaxTicks - kUnixEpochTicks) {
        throw std::out_of_range("ByteWriter: a date outside the years 1 to 9999");
    }
    Write(sinceUnix + kUnixEpochTicks);
}

void ByteWriter::Write(const Guid& value)
{
    uint8_t* at = claim(16);
    // data1, data2 and data3 go out lowest byte first, so a data1 of 0x00112233 is stored as 33 22
    // 11 00; data4 keeps its byte order.
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(value.data1 >> (8 * i));
    }
    at[4] = static_cast<uint8_t>(value.data2);
    at[5] = static_cast<uint8_t>(value.data2 >> 8);
    at[6] = static_cast<uint8_t>(value.data3);
    at[7] = static_cast<uint8_t>(value.data3 >> 8);
    std::copy(value.data4.begin(), value.data4.end(), at + 8);
}

namespace {
// Writes several floats as one claim, so a value that does not fit writes nothing.
template <std::size_t N>
void putFloats(ByteWriter& writer, const float (&values)[N])
{
    // claim is private, so Skip serves as the bounds check here and setPosition returns to the
    // start. Without it, a Vector3 with 8 bytes left would store x and y before z failed.
    int start = writer.Position();
    writer.Skip(static_cast<int>(4 * N));
    writer.setPosition(start);
    for (float v : values) {
        writer.Write(v);
    }
}
} // namespace

void ByteWriter::Write(const engine::Vector2& value) { putFloats(*this, {value.x, value.y}); }
void ByteWriter::Write(const engine::Vector3& value) { putFloats(*this, {value.x, value.y, value.z}); }
void ByteWriter::Write(const engine::Vector4& value) { putFloats(*this, {value.x, value.y, value.z, value.w}); }

void ByteWriter::Write(const engine::Vector2Int& value)
{
    claim(8);
    _pos -= 8;
    // The cast fixes the overload, and so the width of 4 bytes that the claim above counted on.
    Write(static_cast<int32_t>(value.x));
    Write(static_cast<int32_t>(value.y));
}

void ByteWriter::Write(const engine::Vector3Int& value)
{
    claim(12);
    _pos -= 12;
    Write(static_cast<int32_t>(value.x));
    Write(static_cast<int32_t>(value.y));
    Write(static_cast<int32_t>(value.z));
}

void ByteWriter::Write(const engine::Color& value) { putFloats(*this, {value.r, value.g, value.b, value.a}); }

void ByteWriter::Write(const engine::Color32& value)
{
    uint8_t* at = claim(4);
    at[0] = value.r;
    at[1] = value.g;
    at[2] = value.b;
    at[3] = value.a;
}

void ByteWriter::Write(const engine::Quaternion& value) { putFloats(*this, {value.x, value.y, value.z, value.w}); }

void ByteWriter::Write(const engine::Rect& value)
{
    putFloats(*this, {value.x, value.y, value.width, value.height});
}

void ByteWriter::Write(const engine::Bounds& value)
{
    engine::Vector3 c = value.center;
    // The full size is stored, not half of it, because ReadBounds hands these three floats to
    // fromCenterSize.
    engine::Vector3 s = value.size();
    putFloats(*this, {c.x, c.y, c.z, s.x, s.y, s.z});
}

void ByteWriter::Write(const engine::Ray& value)
{
    engine::Vector3 o = value.origin;
    engine::Vector3 d = value.direction();
    putFloats(*this, {o.x, o.y, o.z, d.x, d.y, d.z});
}

void ByteWriter::Write(const engine::Plane& value)
{
    engine::Vector3 n = value.normal();
    putFloats(*this, {n.x, n.y, n.z, value.distance});
}

void ByteWriter::Write(const engine::Matrix4x4& value)
{
    float all[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Column 2, row 1 lands in all[9], which is 36 bytes after the start of the matrix.
            all[4 * c + r] = value[c][r];
        }
    }
    putFloats(*this, all);
}

} // namespace Quel
