/*
 * Describes nested data to the serialiser through static bsonFields functions that pair a stored
 * name with a member pointer. The same list serves reading and writing: the fuzz target decodes
 * bytes into a Record, encodes it, decodes that and compares the two encodings. A member missing
 * from its list would take no part in that check.
 */
#pragma once

// The record the serialiser's fuzz target reads: one field of most kinds, nesting included.

#include "foundation/data/Bson.h"

namespace fuzz {

// The names and values are registered beside the fuzz target, so a new enumerator has to be added
// there too.
enum class Side { Left = 0, Right = 1 };
// Each value is one bit, so they combine: A with C is 1 | 4 = 5.
enum class Mask { None = 0, A = 1, B = 2, C = 4 };

struct Leaf {
    int16_t a = 0;
    std::string name;
    std::optional<Side> side;
    static void bsonFields(Quel::BsonFields<Leaf>& f)
    {
        f.field("a", &Leaf::a).field("name", &Leaf::name).field("side", &Leaf::side);
    }
};

// A type that contains itself through a vector, which may hold a still incomplete type; the input
// decides how deeply it nests.
struct Tree {
    uint8_t tag = 0;
    std::vector<Tree> children;
    static void bsonFields(Quel::BsonFields<Tree>& f) { f.field("tag", &Tree::tag).field("children", &Tree::children); }
};

struct Record {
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
    Side side = Side::Left;
    Mask mask = Mask::None;
    engine::Vector2 v2;
    engine::Vector3Int v3i;
    engine::Color color;
    engine::Color32 color32;
    engine::Quaternion rotation;
    engine::Rect rect;
    engine::Bounds bounds;
    engine::Matrix4x4 matrix;
    Quel::DateTime when;
    Quel::Guid id;
    std::vector<std::string> names;
    // An ordered map, so its entries are written in key order whatever order they were read in.
    std::map<int32_t, Leaf> leaves;
    // Makes Record movable but not copyable, so a decoded record is moved into place.
    std::unique_ptr<Leaf> maybe;
    Tree tree;
    // Each element can be absent on its own, which differs from an empty string.
    std::vector<std::optional<std::string>> optionals;

    static void bsonFields(Quel::BsonFields<Record>& f)
    {
        using R = Record;
        f.field("flag", &R::flag)
            .field("byte", &R::byte)
            .field("letter", &R::letter)
            .field("i16", &R::i16)
            .field("u16", &R::u16)
            .field("i32", &R::i32)
            .field("u32", &R::u32)
            .field("i64", &R::i64)
            .field("u64", &R::u64)
            .field("single", &R::single)
            .field("twice", &R::twice)
            .field("bytes", &R::bytes)
            .field("text", &R::text)
            .field("side", &R::side)
            .field("mask", &R::mask)
            .field("v2", &R::v2)
            .field("v3i", &R::v3i)
            .field("color", &R::color)
            .field("color32", &R::color32)
            .field("rotation", &R::rotation)
            .field("rect", &R::rect)
            .field("bounds", &R::bounds)
            .field("matrix", &R::matrix)
            .field("when", &R::when)
            .field("id", &R::id)
            .field("names", &R::names)
            .field("leaves", &R::leaves)
            .field("maybe", &R::maybe)
            .field("tree", &R::tree)
            .field("optionals", &R::optionals);
    }
};

} // namespace fuzz
