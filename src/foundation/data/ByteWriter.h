#pragma once

#include "foundation/data/BinaryTypes.h"

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Quel {

/// Writes values little-endian into one byte array of a fixed size; it never grows. A write that
/// does not fit raises std::out_of_range and leaves the position where it was.
class ByteWriter {
public:
    /// Counts and byte lengths are written as unsigned 16-bit numbers.
    static constexpr int kMaxCount = 65535;

    /// A new zero-filled buffer of `length` bytes.
    explicit ByteWriter(int length);
    /// Writes into the caller's bytes, which must outlive the writer.
    explicit ByteWriter(std::span<uint8_t> buffer);
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    std::span<uint8_t> Buffer() const { return _buffer; }
    int Position() const { return _pos; }
    /// 0 up to the buffer's size.
    void setPosition(int position);
    void Skip(int length);

    void Write(bool value);
    void Write(uint8_t value);
    void Write(char16_t value);
    void Write(int16_t value);
    void Write(uint16_t value);
    void Write(int32_t value);
    void Write(uint32_t value);
    void Write(int64_t value);
    void Write(uint64_t value);
    void Write(float value);
    void Write(double value);
    void Write(const Decimal& value);
    /// A 16-bit count, then the bytes. More than kMaxCount bytes raise std::length_error.
    void Write(std::span<const uint8_t> bytes);
    /// The UTF-8 bytes as a byte array.
    void Write(std::string_view text);
    void Write(const char* text) { Write(std::string_view(text)); }
    /// 100-nanosecond ticks since the start of the year 1, universal time.
    void Write(DateTime value);
    void Write(const Guid& value);
    void Write(const engine::Vector2& value);
    void Write(const engine::Vector3& value);
    void Write(const engine::Vector4& value);
    void Write(const engine::Vector2Int& value);
    void Write(const engine::Vector3Int& value);
    void Write(const engine::Color& value);
    void Write(const engine::Color32& value);
    void Write(const engine::Quaternion& value);
    void Write(const engine::Rect& value);
    /// Centre, then size.
    void Write(const engine::Bounds& value);
    void Write(const engine::Ray& value);
    /// Normal, then distance.
    void Write(const engine::Plane& value);
    /// Columns 0 to 3, each x, y, z, w.
    void Write(const engine::Matrix4x4& value);

private:
    /// Where `length` more bytes go; moves the position past them.
    uint8_t* claim(int length);
    void put(uint64_t bits, int length);

    std::vector<uint8_t> own_;
    std::span<uint8_t> _buffer;
    int _pos = 0;
};

} // namespace Quel
