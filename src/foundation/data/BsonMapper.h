/*
 * Turns records into bytes and back by position alone, choosing each type's layout at compile
 * time. A record's `bsonFields` fills a `BsonFields`, which wraps every member in an `Element` of
 * type-erased functions; `GetElements` checks and caches that list, and the document methods walk
 * it in order. Writing takes two passes: the length pass fills empty fields and gives the buffer
 * size, and the write pass must then produce exactly as many bytes. Classes without a layout go
 * through registered codecs, found by type at run time.
 */
#pragma once

#include "foundation/data/ByteReader.h"
#include "foundation/data/ByteWriter.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Quel {

template <class T>
class BsonFields;

/// A record: a class that lists the fields the serialiser writes, in a static `bsonFields`.
///
///     struct Score {
///         int32_t points = 0;
///         std::string name;
///         static void bsonFields(Quel::BsonFields<Score>& f)
///         {
///             f.field("points", &Score::points).field("name", &Score::name);
///         }
///     };
template <class T>
concept BsonRecord = std::is_class_v<T> && requires(BsonFields<T>& f) { T::bsonFields(f); };

namespace bson_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
// Only `std::map` counts as a dictionary, so entries are written in key order. An unordered map
// falls under `Custom` and needs a codec.
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsUnique : std::false_type {};
template <class E>
struct IsUnique<std::unique_ptr<E>> : std::true_type {
    using Element = E;
};

/// Bytes of a value of fixed size; 0 for every other type.
template <class T>
constexpr int fixedLength()
{
    using namespace engine;
    // The sizes must equal what the writer puts out for each type, because the length pass trusts
    // them without writing. A type added here also needs a `Write` overload and a branch in
    // `ReadElement`; the last static_assert there would not catch a gap, since `serialisable` is
    // true for every fixed type.
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, uint8_t>) {
        return 1;
    } else if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t>) {
        return 2;
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, float> ||
                         std::is_same_v<T, Color32>) {
        return 4;
    } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, double> ||
                         std::is_same_v<T, Vector2> || std::is_same_v<T, Vector2Int> ||
                         std::is_same_v<T, DateTime>) {
        return 8;
    } else if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Vector3Int>) {
        return 12;
    } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Color> || std::is_same_v<T, Quaternion> ||
                         std::is_same_v<T, Rect> || std::is_same_v<T, Plane> || std::is_same_v<T, Guid>) {
        return 16;
    } else if constexpr (std::is_same_v<T, Bounds> || std::is_same_v<T, Ray>) {
        return 24;
    } else if constexpr (std::is_same_v<T, Matrix4x4>) {
        return 64;
    } else {
        return 0;
    }
}

template <class T>
concept Fixed = fixedLength<T>() > 0;
template <class T>
concept Bytes = std::is_same_v<T, std::vector<uint8_t>>;
template <class T>
concept Text = std::is_same_v<T, std::string>;
template <class T>
concept Enum = std::is_enum_v<T>;
// Byte arrays are kept out, as they are written in one call rather than element by element.
template <class T>
concept List = IsVector<T>::value && !Bytes<T>;
template <class T>
concept Dictionary = IsMap<T>::value;
template <class T>
concept Nullable = IsOptional<T>::value || IsUnique<T>::value;
/// What a dictionary key may be: a value that needs no filling in.
template <class T>
concept Key = Fixed<T> || Bytes<T> || Text<T> || Enum<T>;
/// A class with no layout of its own: it needs a codec from `registerStruct`.
template <class T>
concept Custom = std::is_class_v<T> && !Fixed<T> && !Bytes<T> && !Text<T> && !List<T> && !Dictionary<T> &&
                 !Nullable<T> && !BsonRecord<T> && !std::is_same_v<T, Decimal>;

/// Whether a field of this type can be written. Decimals, 8-bit signed integers, plain chars,
/// pointers and the like have no layout and are refused when a record lists them.
template <class T>
constexpr bool serialisable()
{
    // A record passes without a look at its fields, so a record that holds a list of itself does
    // not recurse here. A custom class passes too; whether it has a codec is only known at run
    // time and is asked by `hasLayout`.
    if constexpr (Fixed<T> || Bytes<T> || Text<T> || Enum<T> || BsonRecord<T> || Custom<T>) {
        return true;
    } else if constexpr (List<T>) {
        return serialisable<typename IsVector<T>::Element>();
    } else if constexpr (IsOptional<T>::value) {
        // The default constructor is needed because an empty field is filled with a new instance
        // before it is written.
        return std::is_default_constructible_v<typename T::value_type> && serialisable<typename T::value_type>();
    } else if constexpr (IsUnique<T>::value) {
        return std::is_default_constructible_v<typename T::element_type> && serialisable<typename T::element_type>();
    } else if constexpr (Dictionary<T>) {
        return Key<typename IsMap<T>::Key> && serialisable<typename IsMap<T>::Value>();
    } else {
        return false;
    }
}

} // namespace bson_detail

/// The serialiser's reflection: each record type's element list, made once and kept, and the table
/// of custom codecs. Errors are exceptions: std::out_of_range for bytes that run out,
/// std::length_error for counts above 65535 and codecs that break their length,
/// std::invalid_argument for "value == null", texts that name no enum value and types without a
/// layout.
class BsonMapper {
public:
    /// Nested documents deeper than this are refused, so hostile bytes cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;

    /// One field as a record lists it.
    struct Field {
        // Used for messages and listings only. It never reaches the bytes, so renaming a field
        // leaves the format unchanged.
        std::string name;
        std::type_index type;
    };

    /// One serialised field of a record, with the ways to read and write it.
    class Element {
    public:
        Field field;

        std::type_index type() const { return field.type; }

        /// The field of `record` (declared type F). A none (empty optional or pointer) is first
        /// filled with a new instance of its type, so writing never meets an empty field.
        template <class F>
        F& getValue(void* record) const
        {
            // Checked before filling, so a call with the wrong type leaves the record as it was.
            check(typeid(F));
            fill_(record);
            return *static_cast<F*>(address_(record));
        }
        template <class F>
        void setValue(void* record, F value) const
        {
            check(typeid(F));
            *static_cast<F*>(address_(record)) = std::move(value);
        }

    private:
        friend class BsonMapper;
        template <class T>
        friend class BsonFields;

        explicit Element(Field f) : field(std::move(f)) {}
        void check(std::type_index wanted) const;

        // The functions take the whole record, not the field, and the pointer must be to the
        // record type whose list holds this element. They capture no instance, which is why one
        // cached list serves all records of the type.
        std::function<void*(void*)> address_;
        std::function<void(void*)> fill_;
        std::function<int64_t(void*)> length_; ///< Fills a none first.
        std::function<void(ByteWriter&, const void*)> write_;
        std::function<void(ByteReader&, void*)> read_;
        // A function rather than a stored answer: `GetElements` asks it once the list is complete,
        // where a refusal can name both the record and the field.
        bool (*hasLayout_)() = nullptr;
        int minLength_ = 0; ///< Fewest bytes the element can take (nested records count 0).
    };

    /// A codec for exactly the type T (a class without a layout of its own, or a record written
    /// another way): `writeElement` returns true when it wrote the element, which must then take
    /// exactly `elementLength` bytes; `readElement` returns the value, or nothing to fall back to
    /// the record's document. A later registration for the same type replaces the earlier one.
    template <class T>
    static void registerStruct(std::function<bool(ByteWriter&, const T&)> writeElement,
                               std::function<std::optional<T>(ByteReader&)> readElement, int elementLength)
    {
        // A codec given to a record applies where that record is an element of something else.
        // `Bson::to` and `Bson::from` called on the record itself walk its fields and do not use
        // the codec.
        static_assert(bson_detail::Custom<T> || BsonRecord<T>,
                      "registerStruct takes a class that has no built-in layout");
        if (elementLength < 0) {
            throw std::invalid_argument("registerStruct: a negative element length");
        }
        // The wrappers hide T behind untyped pointers. The casts hold because the tables are keyed
        // by the same type: `WriteElement` passes the address of a T, and `ReadElement` that of a
        // `std::optional<T>`.
        setCustom(
            typeid(T),
            [w = std::move(writeElement)](ByteWriter& writer, const void* v) {
                return w(writer, *static_cast<const T*>(v));
            },
            [r = std::move(readElement)](ByteReader& reader, void* out) {
                auto got = r(reader);
                if (!got) {
                    return false;
                }
                static_cast<std::optional<T>*>(out)->emplace(std::move(*got));
                return true;
            },
            elementLength);
    }

    /// A new instance: the empty text, an empty list, a default-made record.
    template <class T>
    static T NewClass()
    {
        static_assert(std::is_default_constructible_v<T>, "a record needs a constructor without arguments");
        // The braces value-initialise, so a plain number starts at 0 instead of being
        // indeterminate.
        return T{};
    }

    /// The record's elements: its own fields in the order listed, then those of its bases. Made once
    /// per type; a field whose type has no layout and no registered codec is refused here.
    template <BsonRecord T>
    static const std::vector<Element>& GetElements()
    {
        // No lock is held while the list is built, because the lists of bases and the codec checks
        // take the same mutex. Two threads may therefore build the list at once; `cacheElements`
        // keeps one and both get that one.
        if (const std::vector<Element>* cached = cachedElements(typeid(T))) {
            return *cached;
        }
        BsonFields<T> fields;
        T::bsonFields(fields);
        std::vector<Element> list = fields.take();
        // The refusal comes before the list is cached, so registering the missing codec and trying
        // again works. Fields of nested records are not looked at here but when the nested type's
        // own list is first made.
        for (const Element& e : list) {
            if (!e.hasLayout_()) {
                throw std::invalid_argument(nameOf(typeid(T)) + "." + e.field.name + ": " + nameOf(e.type()) +
                                            " has no binary layout; give it one with registerStruct");
            }
        }
        return cacheElements(typeid(T), std::move(list));
    }

    template <BsonRecord T>
    static std::vector<Field> GetFields()
    {
        std::vector<Field> out;
        for (const Element& e : GetElements<T>()) {
            out.push_back(e.field);
        }
        return out;
    }

    /// Bytes the value takes as an element. Fields of records that hold none are filled in on the
    /// way; a none inside a list or dictionary raises "value == null".
    template <class V>
    static int64_t GetElementLength(V& value);

    template <class V>
    static void WriteElement(ByteWriter& writer, const V& value);

    /// A value of the declared type V read from the reader.
    template <class V>
    static V ReadElement(ByteReader& reader);

    // --- the document of a record, used by Bson ---

    template <BsonRecord T>
    static int64_t documentLength(T& record)
    {
        // Also ends the filling of a record that has a pointer to its own type: each new instance
        // has an empty pointer to fill in turn, until the depth limit raises std::length_error.
        Depth depth;
        int64_t length = 0;
        for (const Element& e : GetElements<T>()) {
            length += e.length_(&record);
        }
        return length;
    }
    template <BsonRecord T>
    static void writeDocument(ByteWriter& writer, const T& record)
    {
        // The order of the list is the format. Inserting, removing or moving a field shifts every
        // field after it, so bytes written earlier no longer fit.
        Depth depth;
        for (const Element& e : GetElements<T>()) {
            e.write_(writer, &record);
        }
    }
    template <BsonRecord T>
    static void readDocument(ByteReader& reader, T& record)
    {
        // Guards against bytes that nest a self-containing record type ever deeper.
        Depth depth;
        for (const Element& e : GetElements<T>()) {
            // Fields are assigned one by one: when a later one throws, the earlier ones keep their
            // new values and the rest their old ones.
            e.read_(reader, &record);
        }
    }

private:
    template <class T>
    friend class BsonFields;

    using CustomWrite = std::function<bool(ByteWriter&, const void*)>;
    using CustomRead = std::function<bool(ByteReader&, void* outOptional)>;

    /// Counts nested documents on this thread.
    struct Depth {
        Depth();
        ~Depth();
        // Not copyable, since a copy would lower the count a second time when destroyed.
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    };

    static void setCustom(std::type_index type, CustomWrite write, CustomRead read, int length);
    static bool findCustomWrite(std::type_index type, CustomWrite& write, int& length);
    static bool findCustomRead(std::type_index type, CustomRead& read, int& length);
    static bool hasCustom(std::type_index type);
    static const std::vector<Element>* cachedElements(std::type_index type);
    static const std::vector<Element>& cacheElements(std::type_index type, std::vector<Element> list);
    static std::string nameOf(std::type_index type);
    static std::string enumText(std::type_index type, int64_t value);
    static int64_t enumValue(std::type_index type, std::string_view text);
    /// A count that fits 16 bits, or std::length_error.
    static int checkedCount(std::size_t count, std::type_index what);
    /// Fails unless `count` elements of at least `minLength` bytes each fit in what is left.
    static void checkCountFits(ByteReader& reader, int countStart, int count, int64_t minLength);

    template <class F>
    static bool hasLayout();
    /// The fewest bytes an element of this type takes, known without looking at record types.
    template <class F>
    static constexpr int staticMinLength();
    template <class F>
    static int64_t minLength();

    template <class F>
    static void fillNone(F& value)
    {
        // Types that cannot be empty pass through untouched. Only the outer level is filled: an
        // optional inside an optional is still empty afterwards and raises "value == null".
        if constexpr (bson_detail::IsOptional<F>::value) {
            if (!value) {
                value.emplace(NewClass<typename F::value_type>());
            }
        } else if constexpr (bson_detail::IsUnique<F>::value) {
            if (!value) {
                value = std::make_unique<typename F::element_type>(NewClass<typename F::element_type>());
            }
        }
    }

    // A field's element: a none counts and writes as a new instance would.
    template <class F>
    static int64_t fieldLength(F& value)
    {
        // This changes the record on purpose. The write pass sees it as const and cannot fill it,
        // so filling here makes both passes measure and write the same instance.
        fillNone(value);
        if constexpr (bson_detail::Nullable<F>) {
            return GetElementLength(*value);
        } else {
            return GetElementLength(value);
        }
    }
    template <class F>
    static void writeField(ByteWriter& writer, const F& value)
    {
        // After a length pass the field is already filled. The new instance serves a
        // `writeDocument` call made without one, where the record must stay unchanged.
        if constexpr (bson_detail::IsOptional<F>::value) {
            WriteElement(writer, value ? *value : NewClass<typename F::value_type>());
        } else if constexpr (bson_detail::IsUnique<F>::value) {
            WriteElement(writer, value ? *value : NewClass<typename F::element_type>());
        } else {
            WriteElement(writer, value);
        }
    }
};

/// How a record lists its fields, in `bsonFields`.
template <class T>
class BsonFields {
public:
    template <class F>
    BsonFields& field(std::string name, F T::*member)
    {
        static_assert(bson_detail::serialisable<F>(),
                      "this field type has no binary layout (decimals, 8-bit signed integers, plain chars and "
                      "pointers have none; dictionary keys must be numbers, texts, byte arrays or enums)");
        BsonMapper::Element e(BsonMapper::Field{std::move(name), typeid(F)});
        // Captures only the member pointer, never a record, so the element can outlive the
        // `BsonFields` it was listed in.
        e.address_ = [member](void* r) -> void* { return &(static_cast<T*>(r)->*member); };
        e.fill_ = [member](void* r) { BsonMapper::fillNone(static_cast<T*>(r)->*member); };
        e.length_ = [member](void* r) { return BsonMapper::fieldLength(static_cast<T*>(r)->*member); };
        e.write_ = [member](ByteWriter& w, const void* r) {
            BsonMapper::writeField(w, static_cast<const T*>(r)->*member);
        };
        e.read_ = [member](ByteReader& rd, void* r) {
            // Replaces the field as a whole: a list that had entries before holds only those read.
            static_cast<T*>(r)->*member = BsonMapper::ReadElement<F>(rd);
        };
        e.hasLayout_ = &BsonMapper::hasLayout<F>;
        e.minLength_ = BsonMapper::staticMinLength<F>();
        own_.push_back(std::move(e));
        return *this;
    }

    /// The fields of a base record, which follow this record's own.
    template <class B>
    BsonFields& base()
    {
        static_assert(std::is_base_of_v<B, T> && BsonRecord<B>, "base<B>() takes a base record of T");
        // Runs in `take`, not here, so the base's fields come last wherever `base` is called:
        // `f.base<B>().field("x", &T::x)` still gives x first and the fields of B after it.
        bases_.push_back([] {
            // The pointer must become a T before it becomes a B. With several bases, B may lie at
            // an offset inside T, and a direct cast from the untyped pointer would miss that
            // offset.
            auto up = [](void* r) -> void* { return static_cast<B*>(static_cast<T*>(r)); };
            auto upConst = [](const void* r) -> const void* { return static_cast<const B*>(static_cast<const T*>(r)); };
            std::vector<BsonMapper::Element> out;
            for (const BsonMapper::Element& b : BsonMapper::GetElements<B>()) {
                // The copy keeps the field, the layout check and the minimum length, which depend
                // on the field's type alone. Only the functions that take a record need wrapping.
                BsonMapper::Element e = b;
                e.address_ = [f = b.address_, up](void* r) { return f(up(r)); };
                e.fill_ = [f = b.fill_, up](void* r) { f(up(r)); };
                e.length_ = [f = b.length_, up](void* r) { return f(up(r)); };
                e.write_ = [f = b.write_, upConst](ByteWriter& w, const void* r) { f(w, upConst(r)); };
                e.read_ = [f = b.read_, up](ByteReader& rd, void* r) { f(rd, up(r)); };
                out.push_back(std::move(e));
            }
            return out;
        });
        return *this;
    }

private:
    friend class BsonMapper;

    std::vector<BsonMapper::Element> take()
    {
        // Moves the list out, so a `BsonFields` can be taken from only once.
        std::vector<BsonMapper::Element> all = std::move(own_);
        for (auto& base : bases_) {
            for (BsonMapper::Element& e : base()) {
                all.push_back(std::move(e));
            }
        }
        return all;
    }

    std::vector<BsonMapper::Element> own_;
    std::vector<std::function<std::vector<BsonMapper::Element>()>> bases_;
};

// --- element codecs ----------------------------------------------------------------------------

template <class F>
bool BsonMapper::hasLayout()
{
    using namespace bson_detail;
    // A record counts as having a layout without a look inside, which keeps self-containing types
    // from recursing. Its own fields are checked when its list is made.
    if constexpr (Fixed<F> || Bytes<F> || Text<F> || Enum<F> || BsonRecord<F>) {
        return true;
    } else if constexpr (List<F>) {
        return hasLayout<typename IsVector<F>::Element>();
    } else if constexpr (IsOptional<F>::value) {
        return hasLayout<typename F::value_type>();
    } else if constexpr (IsUnique<F>::value) {
        return hasLayout<typename F::element_type>();
    } else if constexpr (Dictionary<F>) {
        return hasLayout<typename F::key_type>() && hasLayout<typename F::mapped_type>();
    } else if constexpr (Custom<F>) {
        // The answer can change from false to true when a codec is registered, so it cannot be a
        // compile-time constant.
        return hasCustom(typeid(F));
    } else {
        return false;
    }
}

template <class F>
constexpr int BsonMapper::staticMinLength()
{
    using namespace bson_detail;
    if constexpr (Fixed<F>) {
        return fixedLength<F>();
    } else if constexpr (Bytes<F> || Text<F> || Enum<F> || List<F> || Dictionary<F>) {
        // The 16-bit count alone: an empty text, list or dictionary takes 2 bytes. Enums are
        // written as texts, so they count the same.
        return 2;
    } else if constexpr (IsOptional<F>::value) {
        return staticMinLength<typename F::value_type>();
    } else if constexpr (IsUnique<F>::value) {
        return staticMinLength<typename F::element_type>();
    } else {
        // Records and custom classes count 0. Asking for a record's elements here would recurse
        // for a type that contains itself, as this runs while lists are being made.
        return 0;
    }
}

template <class F>
int64_t BsonMapper::minLength()
{
    using namespace bson_detail;
    if constexpr (IsOptional<F>::value) {
        return minLength<typename F::value_type>();
    } else if constexpr (IsUnique<F>::value) {
        return minLength<typename F::element_type>();
    } else if constexpr (BsonRecord<F> || Custom<F>) {
        // Unlike the static version, this may look one level into a record, because it runs while
        // reading, when the list of the enclosing record already exists.
        CustomWrite unused;
        int length = 0;
        if (findCustomWrite(typeid(F), unused, length)) {
            return length;
        }
        int64_t sum = 0;
        if constexpr (BsonRecord<F>) {
            // A record with an `int32_t` and a text gives 4 + 2 = 6, so a list that claims 100 of
            // them needs at least 600 more bytes. A record without fields gives 0, and then any
            // count passes the check.
            for (const Element& e : GetElements<F>()) {
                sum += e.minLength_;
            }
        }
        return sum;
    } else {
        return staticMinLength<F>();
    }
}

template <class V>
int64_t BsonMapper::GetElementLength(V& value)
{
    using namespace bson_detail;
    using D = std::remove_const_t<V>;
    // The branches must mirror those of `WriteElement`: a difference of one byte makes the buffer
    // too short or leaves unwritten bytes at its end. The const is removed first because
    // dictionary keys arrive as const.
    if constexpr (Fixed<D>) {
        return fixedLength<D>();
    } else if constexpr (Bytes<D> || Text<D>) {
        return 2 + checkedCount(value.size(), typeid(D));
    } else if constexpr (Enum<D>) {
        // The length depends on the value, not only on the type. An enum unknown to the type
        // registry is written as its number, so the value 12 takes 2 + 2 = 4 bytes.
        return 2 + checkedCount(enumText(typeid(D), static_cast<int64_t>(value)).size(), typeid(D));
    } else if constexpr (List<D>) {
        // Called for its check alone, before any element is visited. Three `int32_t` elements then
        // give 2 + 3 * 4 = 14.
        checkedCount(value.size(), typeid(D));
        int64_t length = 2;
        for (auto& e : value) {
            length += GetElementLength(e);
        }
        return length;
    } else if constexpr (Dictionary<D>) {
        checkedCount(value.size(), typeid(D));
        int64_t length = 2;
        // The entries are taken by reference because the mapped values may be records whose empty
        // fields get filled on the way.
        for (auto& [k, v] : value) {
            length += GetElementLength(k) + GetElementLength(v);
        }
        return length;
    } else if constexpr (Nullable<D>) {
        // A field never gets here empty at its outer level, as `fieldLength` fills it. This is for
        // empties inside lists and dictionaries, which are refused instead of being turned into
        // new instances.
        if (!value) {
            throw std::invalid_argument("value == null");
        }
        return GetElementLength(*value);
    } else if constexpr (BsonRecord<D> || Custom<D>) {
        CustomWrite unused;
        int length = 0;
        // The registered length is taken without running the codec; `WriteElement` later holds the
        // codec to it.
        if (findCustomWrite(typeid(D), unused, length)) {
            return length;
        }
        if constexpr (BsonRecord<D>) {
            // Dictionary keys are the const values that come this way, and the `Key` concept
            // admits no records, so the assertion does not get in the way of valid fields.
            static_assert(!std::is_const_v<V>, "a record element is filled in, so it cannot be const");
            return documentLength(value);
        } else {
            throw std::invalid_argument(nameOf(typeid(D)) + " has no binary layout; give it one with registerStruct");
        }
    } else {
        static_assert(serialisable<D>(), "this type has no binary layout");
        return 0;
    }
}

template <class V>
void BsonMapper::WriteElement(ByteWriter& writer, const V& value)
{
    using namespace bson_detail;
    if constexpr (Fixed<V>) {
        writer.Write(value);
    } else if constexpr (Bytes<V>) {
        writer.Write(std::span<const uint8_t>(value));
    } else if constexpr (Text<V>) {
        writer.Write(std::string_view(value));
    } else if constexpr (Enum<V>) {
        writer.Write(std::string_view(enumText(typeid(V), static_cast<int64_t>(value))));
    } else if constexpr (List<V>) {
        // The cast cannot cut the count, since `checkedCount` has already refused anything above
        // 65535.
        writer.Write(static_cast<uint16_t>(checkedCount(value.size(), typeid(V))));
        for (const auto& e : value) {
            WriteElement(writer, e);
        }
    } else if constexpr (Dictionary<V>) {
        writer.Write(static_cast<uint16_t>(checkedCount(value.size(), typeid(V))));
        for (const auto& [k, v] : value) {
            WriteElement(writer, k);
            WriteElement(writer, v);
        }
    } else if constexpr (Nullable<V>) {
        // Checked again because this pass can also run without a length pass before it.
        if (!value) {
            throw std::invalid_argument("value == null");
        }
        WriteElement(writer, *value);
    } else if constexpr (BsonRecord<V> || Custom<V>) {
        CustomWrite custom;
        int length = 0;
        // Without a codec a record writes its fields with no length check, as its document may
        // have any length.
        if (!findCustomWrite(typeid(V), custom, length)) {
            if constexpr (BsonRecord<V>) {
                writeDocument(writer, value);
                return;
            } else {
                throw std::invalid_argument(nameOf(typeid(V)) + " has no binary layout; give it one with registerStruct");
            }
        }
        int start = writer.Position();
        // A writer that returns false may have written something already, so the position goes
        // back before the record's own document is written in its place.
        if (!custom(writer, &value)) {
            writer.setPosition(start);
            if constexpr (BsonRecord<V>) {
                writeDocument(writer, value);
            } else {
                throw std::invalid_argument("the registered writer of " + nameOf(typeid(V)) + " wrote nothing");
            }
        }
        // Applies to the fallback document as well: once a codec is registered, both ways must
        // take the registered length. A codec registered for 12 bytes that writes 8 is refused
        // here; otherwise every later element would sit 4 bytes away from where the length pass
        // counted it.
        if (writer.Position() - start != length) {
            int wrote = writer.Position() - start;
            writer.setPosition(start);
            throw std::length_error(nameOf(typeid(V)) + " took " + std::to_string(wrote) +
                                    " bytes; its registered element length is " + std::to_string(length));
        }
    } else {
        static_assert(serialisable<V>(), "this type has no binary layout");
    }
}

template <class V>
V BsonMapper::ReadElement(ByteReader& reader)
{
    using namespace bson_detail;
    using namespace engine;
    // The declared type alone selects the read, as the bytes carry no type tags. Bytes written
    // from another type are not noticed unless they run out or hold an impossible value.
    if constexpr (std::is_same_v<V, bool>) {
        return reader.ReadBoolean();
    } else if constexpr (std::is_same_v<V, char16_t>) {
        return reader.ReadChar();
    } else if constexpr (std::is_same_v<V, uint8_t>) {
        return reader.ReadByte();
    } else if constexpr (std::is_same_v<V, int16_t>) {
        return reader.ReadInt16();
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return reader.ReadInt32();
    } else if constexpr (std::is_same_v<V, int64_t>) {
        return reader.ReadInt64();
    } else if constexpr (std::is_same_v<V, uint16_t>) {
        return reader.ReadUInt16();
    } else if constexpr (std::is_same_v<V, uint32_t>) {
        return reader.ReadUInt32();
    } else if constexpr (std::is_same_v<V, uint64_t>) {
        return reader.ReadUInt64();
    } else if constexpr (std::is_same_v<V, float>) {
        return reader.ReadSingle();
    } else if constexpr (std::is_same_v<V, double>) {
        return reader.ReadDouble();
    } else if constexpr (Bytes<V>) {
        return reader.ReadBytes();
    } else if constexpr (Text<V>) {
        return reader.ReadString();
    } else if constexpr (Enum<V>) {
        int start = reader.Position();
        std::string text = reader.ReadString();
        // The text has been consumed by the time it proves to be no value of the enum, so the
        // position goes back to the start of the element before the error passes on.
        try {
            return static_cast<V>(enumValue(typeid(V), text));
        } catch (...) {
            reader.setPosition(start);
            throw;
        }
    } else if constexpr (std::is_same_v<V, Vector2>) {
        return reader.ReadVector2();
    } else if constexpr (std::is_same_v<V, Vector3>) {
        return reader.ReadVector3();
    } else if constexpr (std::is_same_v<V, Vector4>) {
        return reader.ReadVector4();
    } else if constexpr (std::is_same_v<V, Vector2Int>) {
        return reader.ReadVector2Int();
    } else if constexpr (std::is_same_v<V, Vector3Int>) {
        return reader.ReadVector3Int();
    } else if constexpr (std::is_same_v<V, Color>) {
        return reader.ReadColor();
    } else if constexpr (std::is_same_v<V, Color32>) {
        return reader.ReadColor32();
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        return reader.ReadQuaternion();
    } else if constexpr (std::is_same_v<V, Rect>) {
        return reader.ReadRect();
    } else if constexpr (std::is_same_v<V, Bounds>) {
        return reader.ReadBounds();
    } else if constexpr (std::is_same_v<V, Ray>) {
        return reader.ReadRay();
    } else if constexpr (std::is_same_v<V, Plane>) {
        return reader.ReadPlane();
    } else if constexpr (std::is_same_v<V, Matrix4x4>) {
        return reader.ReadMatrix4x4();
    } else if constexpr (std::is_same_v<V, DateTime>) {
        return reader.ReadDateTime();
    } else if constexpr (std::is_same_v<V, Guid>) {
        return reader.ReadGuid();
    } else if constexpr (List<V>) {
        using E = typename IsVector<V>::Element;
        int start = reader.Position();
        int count = reader.ReadUInt16();
        // A damaged count is caught here rather than after up to 65535 elements have been made.
        // The position goes back to the count when the check fails.
        checkCountFits(reader, start, count, minLength<E>());
        V out;
        for (int i = 0; i < count; ++i) {
            out.push_back(ReadElement<E>(reader));
        }
        return out;
    } else if constexpr (Dictionary<V>) {
        using K = typename V::key_type;
        using M = typename V::mapped_type;
        int start = reader.Position();
        int count = reader.ReadUInt16();
        // An entry needs at least its smallest key plus its smallest value: for `int32_t` keys and
        // text values 4 + 2 = 6 bytes.
        checkCountFits(reader, start, count, minLength<K>() + minLength<M>());
        V out;
        for (int i = 0; i < count; ++i) {
            // Key and value are read in separate statements because their order matters; as two
            // arguments of one call they could be evaluated in either order.
            K key = ReadElement<K>(reader);
            M mapped = ReadElement<M>(reader);
            // A map cannot have written a key twice, so a repeat means damaged or foreign bytes.
            // It is refused rather than letting one entry silently win.
            if (!out.emplace(std::move(key), std::move(mapped)).second) {
                throw std::invalid_argument("a dictionary key appears twice, before position " +
                                            std::to_string(reader.Position()));
            }
        }
        return out;
    } else if constexpr (IsOptional<V>::value) {
        // The bytes hold no mark for an empty value, so an optional or pointer is always full
        // after reading, even if it was empty in the record that was written.
        return V(ReadElement<typename V::value_type>(reader));
    } else if constexpr (IsUnique<V>::value) {
        return std::make_unique<typename V::element_type>(ReadElement<typename V::element_type>(reader));
    } else if constexpr (BsonRecord<V> || Custom<V>) {
        CustomRead custom;
        int length = 0;
        if (findCustomRead(typeid(V), custom, length)) {
            int start = reader.Position();
            // An optional lets the codec supply a value without V being default-constructible; the
            // wrapper made in `registerStruct` fills it before returning true.
            std::optional<V> got;
            if (custom(reader, &got)) {
                // Too few or too many bytes taken would misplace everything that follows, so the
                // position is restored and the value dropped.
                if (reader.Position() - start != length) {
                    int took = reader.Position() - start;
                    reader.setPosition(start);
                    throw std::length_error(nameOf(typeid(V)) + " read " + std::to_string(took) +
                                            " bytes; its registered element length is " + std::to_string(length));
                }
                return std::move(*got);
            }
            // The codec declined and may have read some bytes already; the fallback must start
            // from the first byte of the element.
            reader.setPosition(start);
        }
        if constexpr (BsonRecord<V>) {
            // Goes through `readDocument`, so each nested record counts towards the depth limit.
            V out = NewClass<V>();
            readDocument(reader, out);
            return out;
        } else {
            throw std::invalid_argument(nameOf(typeid(V)) + " has no binary layout; give it one with registerStruct");
        }
    } else {
        static_assert(serialisable<V>(), "this type has no binary layout");
    }
}

} // namespace Quel
