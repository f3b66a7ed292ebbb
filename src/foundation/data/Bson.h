#pragma once

#include "foundation/data/BsonMapper.h"

#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace Quel {

/// A compact positional binary form of records (not the standard BSON): the record's fields one
/// after the other, each in its fixed layout, with no header, names, type tags or terminator; only
/// the reader's record type gives the bytes their meaning. Numbers are little-endian; texts, byte
/// arrays, lists and dictionaries start with an unsigned 16-bit count.
///
///     std::vector<uint8_t> bytes = Quel::Bson::to(score);
///     Score back = Quel::Bson::from<Score>(bytes);
///
/// Errors are exceptions (see `BsonMapper`); reading never looks past the given bytes.
class Bson {
public:
    /// The record's document, in an array of exactly its length. Fields that held none hold new empty
    /// instances afterwards, as they are written.
    template <BsonRecord T>
    static std::vector<uint8_t> to(T& v)
    {
        int64_t length = BsonMapper::documentLength(v);
        if (length > std::numeric_limits<int32_t>::max()) {
            throw std::length_error("a document of " + std::to_string(length) + " bytes is too long");
        }
        std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
        ByteWriter writer{std::span<uint8_t>(bytes)};
        BsonMapper::writeDocument(writer, v);
        return bytes;
    }

    /// A new record read from the bytes; bytes after its last field are ignored.
    template <BsonRecord T>
    static T from(std::span<const uint8_t> bson)
    {
        T v = BsonMapper::NewClass<T>();
        from(bson, v);
        return v;
    }

    /// Reads the fields of T from the bytes into `v`.
    template <BsonRecord T>
    static T& from(std::span<const uint8_t> bson, T& v)
    {
        ByteReader reader(bson);
        BsonMapper::readDocument(reader, v);
        return v;
    }
};

} // namespace Quel
