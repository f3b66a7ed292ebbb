#pragma once

#include "foundation/data/BinaryTypes.h"

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quel {

/// Reads little-endian values from one byte array, the mirror of `ByteWriter`. The bytes may come
/// from anywhere: a read that runs past the end raises std::out_of_range and leaves the position
/// where it was, so nothing is read from beyond the buffer.
class ByteReader {
public:
    /// Reads the caller's bytes, which must outlive the reader.
    explicit ByteReader(std::span<const uint8_t> buffer) : _buffer(buffer) {}

    int Position() const { return _pos; }
    /// 0 up to the buffer's size.
    void setPosition(int position);
    void Skip(int length);
    /// Bytes left after the position.
    int remaining() const { return static_cast<int>(_buffer.size()) - _pos; }

    /// Any byte other than 0 is true.
    bool ReadBoolean();
    uint8_t ReadByte();
    char16_t ReadChar();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    Decimal ReadDecimal();
    /// A 16-bit count, then that many bytes.
    std::vector<uint8_t> ReadBytes();
    /// Exactly `count` bytes, without a count before them.
    std::vector<uint8_t> ReadBytes(int count);
    /// A byte array holding UTF-8 text; the bytes are kept as they are.
    std::string ReadString();
    /// Ticks outside the years 1 to 9999 raise std::out_of_range.
    DateTime ReadDateTime();
    Guid ReadGuid();
    engine::Vector2 ReadVector2();
    engine::Vector3 ReadVector3();
    engine::Vector4 ReadVector4();
    engine::Vector2Int ReadVector2Int();
    engine::Vector3Int ReadVector3Int();
    engine::Color ReadColor();
    engine::Color32 ReadColor32();
    engine::Quaternion ReadQuaternion();
    engine::Rect ReadRect();
    engine::Bounds ReadBounds();
    /// The direction comes back normalised, as rays keep it.
    engine::Ray ReadRay();
    engine::Plane ReadPlane();
    engine::Matrix4x4 ReadMatrix4x4();

private:
    /// The next `length` bytes; moves the position past them.
    const uint8_t* take(int length);
    uint64_t get(int length);
    template <std::size_t N>
    void getFloats(float (&out)[N]);

    std::span<const uint8_t> _buffer;
    int _pos = 0;
};

} // namespace Quel
