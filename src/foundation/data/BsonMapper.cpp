/*
 * Holds the parts of the serialiser that need no templates: the process-wide tables of codecs and
 * element lists, the nesting counter, the enum texts and the count checks. Every table access goes
 * through one mutex, held only for the lookup or insertion and never while a codec runs or a list
 * is built.
 */
#include "foundation/data/BsonMapper.h"

#include "engine/core/Codec.h"
#include "engine/core/TypeInfo.h"

#include <charconv>
#include <cxxabi.h>
#include <mutex>
#include <unordered_map>

namespace Quel {

namespace {

struct Tables {
    std::mutex mutex; // guards every table below
    std::unordered_map<std::type_index, std::function<bool(ByteWriter&, const void*)>> _customWriteElement;
    std::unordered_map<std::type_index, std::function<bool(ByteReader&, void*)>> _customReadElement;
    std::unordered_map<std::type_index, int32_t> _customElementLength;
    /// Element lists by record type; nodes never move, so references to lists stay valid.
    std::unordered_map<std::type_index, std::vector<BsonMapper::Element>> _typeMap;
};

Tables& tables()
{
    // Made on first use, so codecs can be registered from static initialisers of other source
    // files, whatever their order.
    static Tables t;
    return t;
}

// Counted per thread, so documents handled in parallel do not use up each other's limit.
thread_local int depth = 0;

} // namespace

BsonMapper::Depth::Depth()
{
    // Tested before counting: when a constructor throws, the destructor does not run, so the count
    // stays balanced. The 64th nested document passes and the 65th is refused.
    if (depth >= kMaxDepth) {
        throw std::length_error("documents nested deeper than " + std::to_string(kMaxDepth));
    }
    ++depth;
}

BsonMapper::Depth::~Depth()
{
    --depth;
}

void BsonMapper::Element::check(std::type_index wanted) const
{
    // The types must match exactly, with no conversion: the caller casts an untyped address next,
    // and a wrong type would misread the record's memory.
    if (wanted != field.type) {
        throw std::invalid_argument("field " + field.name + " is a " + nameOf(field.type) + ", not a " +
                                    nameOf(wanted));
    }
}

void BsonMapper::setCustom(std::type_index type, CustomWrite write, CustomRead read, int length)
{
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    // All three tables change under one lock, so a lookup never pairs a codec with another
    // registration's length.
    t._customWriteElement.insert_or_assign(type, std::move(write));
    t._customReadElement.insert_or_assign(type, std::move(read));
    t._customElementLength.insert_or_assign(type, length);
}

bool BsonMapper::findCustomWrite(std::type_index type, CustomWrite& write, int& length)
{
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t._customWriteElement.find(type);
    if (it == t._customWriteElement.end()) {
        return false;
    }
    // Copied out so that the codec runs after the lock is released. It may then serialise other
    // elements, which take this same non-recursive mutex, and a later registration cannot destroy
    // it while it runs.
    write = it->second;
    length = t._customElementLength.at(type);
    return true;
}

bool BsonMapper::findCustomRead(std::type_index type, CustomRead& read, int& length)
{
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t._customReadElement.find(type);
    if (it == t._customReadElement.end()) {
        return false;
    }
    read = it->second;
    length = t._customElementLength.at(type);
    return true;
}

bool BsonMapper::hasCustom(std::type_index type)
{
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    return t._customWriteElement.contains(type);
}

const std::vector<BsonMapper::Element>* BsonMapper::cachedElements(std::type_index type)
{
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t._typeMap.find(type);
    return it == t._typeMap.end() ? nullptr : &it->second;
}

const std::vector<BsonMapper::Element>& BsonMapper::cacheElements(std::type_index type, std::vector<Element> list)
{
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    // Another thread may have made the same list meanwhile: the first one stays.
    return t._typeMap.try_emplace(type, std::move(list)).first->second;
}

std::string BsonMapper::nameOf(std::type_index type)
{
    if (const engine::TypeInfo* info = engine::TypeRegistry::find(type)) {
        return info->name();
    }
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // The demangler allocates its result with malloc, so it is freed here; freeing null is
    // allowed.
    std::free(readable);
    return name;
}

std::string BsonMapper::enumText(std::type_index type, int64_t value)
{
    if (const engine::TypeInfo* info = engine::TypeRegistry::find(type); info && info->isEnum()) {
        return engine::detail::enumText(*info, value);
    }
    return std::to_string(value);
}

int64_t BsonMapper::enumValue(std::type_index type, std::string_view text)
{
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: "12" gives 12, while "12a" stops early and is tried as a
    // name. A number is not compared with the enum's listed values.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
        return number;
    }
    if (const engine::TypeInfo* info = engine::TypeRegistry::find(type); info && info->isEnum() && !text.empty()) {
        if (auto v = engine::detail::enumFromText(*info, text)) {
            return *v;
        }
    }
    throw std::invalid_argument("\"" + std::string(text) + "\" is no value of " + nameOf(type));
}

int BsonMapper::checkedCount(std::size_t count, std::type_index what)
{
    if (count > static_cast<std::size_t>(ByteWriter::kMaxCount)) {
        throw std::length_error("a " + nameOf(what) + " of " + std::to_string(count) +
                                " does not fit its 16-bit count (at most 65535)");
    }
    return static_cast<int>(count);
}

void BsonMapper::checkCountFits(ByteReader& reader, int countStart, int count, int64_t minLength)
{
    // The product is 64-bit, so it cannot overflow. A count of 1000 with a 4-byte minimum needs
    // 4000 bytes; with 10 left it is refused before any element is read.
    if (static_cast<int64_t>(count) * minLength > reader.remaining()) {
        reader.setPosition(countStart);
        throw std::out_of_range("a count of " + std::to_string(count) + " at position " + std::to_string(countStart) +
                                " needs more bytes than are left");
    }
}

} // namespace Quel
