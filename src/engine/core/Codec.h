/*
 * Picks at compile time, from the type of a value, how it becomes JSON, how it is read back and
 * how it is copied to another object. Lists go element by element through the codec of their
 * element, while registered enums and classes are looked up in the type registry and passed to the
 * `detail` functions. References need help from outside: a resolver finds their target when
 * reading, and a remap redirects them when copying. Reading reports a value that does not fit by
 * returning false and logs nothing itself.
 */
#pragma once

// How field values are written as JSON (scene files, the runner) and copied between objects.

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Whether a JSON number is one that T holds: finite and within T's range (an integer type takes a
/// fraction and cuts it off, as a cast does).
template <class T>
bool numberFits(const nlohmann::json& j)
{
    if (!j.is_number()) {
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // Any 64-bit integer lies within the range of a float, so only numbers stored as floating
        // point need the check below; a large integer may still be rounded.
        if (!j.is_number_float()) {
            return true;
        }
        // Checked as a double, before narrowing: 1e39 is finite here but beyond the largest float,
        // so it does not fit one.
        double d = j.get<double>();
        return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    } else {
        // Must come before the next test, which also holds for unsigned numbers: a value above the
        // signed 64-bit maximum would turn negative if read as int64_t.
        if (j.is_number_unsigned()) {
            return std::in_range<T>(j.get<uint64_t>());
        }
        if (j.is_number_integer()) {
            return std::in_range<T>(j.get<int64_t>());
        }
        double d = j.get<double>();
        // The range [-2^digits, 2^digits) of a signed type, (-1, 2^digits) of an unsigned one.
        const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
        // For uint8_t `top` is 256: 255.9 fits and is cut to 255, 256.0 does not fit, and -0.5
        // fits as 0. A power of two is exact as a double, whereas the largest int64_t would be
        // rounded up. NaN fails the comparisons and is refused.
        return std::is_signed_v<T> ? d >= -top && d < top : d > -1.0 && d < top;
    }
}

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsRefVector : std::false_type {};
template <class T, class A>
struct IsRefVector<std::vector<Ref<T>, A>> : std::true_type {};

// Recognises a colour by its members, so it needs no particular colour class. Vector4 is ruled out
// by name because glm vectors offer r, g, b and a as well.
template <class T>
concept ColorLike = requires(T c) {
    { c.r } -> std::convertible_to<float>;
    { c.g } -> std::convertible_to<float>;
    { c.b } -> std::convertible_to<float>;
    { c.a } -> std::convertible_to<float>;
} && !std::is_same_v<T, Vector4>;

/// An instance as a reference is written: an object by its path, a component by its object's path,
/// anything else by its text form.
nlohmann::json describeInstance(const Instance* instance);
/// Reads and writes a record (a registered plain class) field by field.
nlohmann::json encodeRecord(const TypeInfo& type, const void* record);
/// Copies a record's fields one by one, references with `remap`.
void copyRecordRefs(const TypeInfo& type, void* to, const void* from, const RefRemap& remap);

/// A plain class that may be a registered record holding references (a list of such records is a
/// scene's data too): not a string, a maths value, a colour or a reference.
template <class T>
concept RecordLike = std::is_class_v<T> && std::is_copy_assignable_v<T> && !std::is_same_v<T, std::string> &&
                     !std::is_same_v<T, Vector2> && !std::is_same_v<T, Vector3> && !std::is_same_v<T, Vector4> &&
                     !std::is_same_v<T, Vector2Int> && !std::is_same_v<T, Vector3Int> &&
                     !std::is_same_v<T, Quaternion> && !std::is_same_v<T, Matrix4x4> && !ColorLike<T> &&
                     !IsVector<T>::value && !IsRef<T>::value;

template <class T>
struct IsRecordVector : std::false_type {};
// Matches a list whose elements may themselves hold references, so that `copyValue` goes through
// them one at a time instead of only assigning the list.
template <class T, class A>
    requires RecordLike<T>
struct IsRecordVector<std::vector<T, A>> : std::true_type {};
bool decodeRecord(const TypeInfo& type, const nlohmann::json& j, void* record, RefResolver& refs);
std::string enumText(const TypeInfo& type, int64_t value);
std::optional<int64_t> enumFromText(const TypeInfo& type, std::string_view text);

// The array must have exactly N numbers. They are written as they are read, so a failure can leave
// the first ones changed: [1, 2, "x"] sets `out[0]` and `out[1]` and returns false. A wrong length
// is noticed before anything is written.
template <int N>
bool readFloats(const nlohmann::json& j, float* out)
{
    if (!j.is_array() || j.size() != N) {
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!numberFits<float>(j[i])) {
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}
} // namespace detail

/// A short name of a value type, for documents and errors.
template <class T>
std::string typeName()
{
    if constexpr (std::is_void_v<T>) {
        return "void";
    } else if constexpr (std::is_same_v<T, bool>) {
        // Tested before the integers because bool is an integral type too. Widths are not told
        // apart: uint8_t and int64_t are both "int".
        return "bool";
    } else if constexpr (std::is_integral_v<T>) {
        return "int";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "float";
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return "string";
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return "Vector2";
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return "Vector3";
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return "Vector4";
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return "Quaternion";
    } else if constexpr (std::is_same_v<T, Bounds>) {
        return "Bounds";
    } else if constexpr (detail::IsRef<T>::value) {
        return "Ref";
    } else if constexpr (detail::IsVector<T>::value) {
        // Nested lists build up their name from the outside in: a list of lists of floats is "list
        // of list of float".
        return "list of " + typeName<typename detail::IsVector<T>::Element>();
    } else if constexpr (std::is_pointer_v<T>) {
        return "reference";
    } else if constexpr (std::is_enum_v<T>) {
        return "enum";
    } else {
        // A class that is not registered has no name to give and is called "value".
        const TypeInfo* t = TypeRegistry::of<T>();
        return t ? t->name() : std::string("value");
    }
}

// Holds no state; T alone selects the branch. Only the selected branch is instantiated, so each
// may use members that just its own types have. The tests run from top to bottom, and the general
// class test must stay behind the specific ones, or vectors, references and lists would be treated
// as records.
template <class T>
struct Codec {
    static nlohmann::json encode(const T& v)
    {
        using nlohmann::json;
        if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return json(v);
        } else if constexpr (std::is_enum_v<T>) {
            // A registered enum is written as text and an unregistered one as its number; `decode`
            // reads numbers for both, but text only for a registered one.
            const TypeInfo* t = TypeRegistry::of<T>();
            if (t) {
                return detail::enumText(*t, static_cast<int64_t>(v));
            }
            return json(static_cast<int64_t>(v));
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return json::array({v.x, v.y});
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return json::array({v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<T, Vector4>) {
            return json::array({v.x, v.y, v.z, v.w});
        } else if constexpr (std::is_same_v<T, Vector2Int>) {
            return json::array({v.x, v.y});
        } else if constexpr (std::is_same_v<T, Vector3Int>) {
            return json::array({v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            return json::array({v.x, v.y, v.z, v.w});
        } else if constexpr (std::is_same_v<T, Bounds>) {
            Vector3 size = v.size();
            return json{{"center", json::array({v.center.x, v.center.y, v.center.z})},
                        {"size", json::array({size.x, size.y, size.z})}};
        } else if constexpr (detail::ColorLike<T>) {
            return json::array({v.r, v.g, v.b, v.a});
        } else if constexpr (detail::IsRef<T>::value) {
            return detail::describeInstance(v.get());
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Instance, std::remove_pointer_t<T>>) {
            return detail::describeInstance(v);
        } else if constexpr (detail::IsVector<T>::value) {
            json out = json::array();
            for (const auto& e : v) {
                out.push_back(Codec<typename detail::IsVector<T>::Element>::encode(e));
            }
            return out;
        } else if constexpr (std::is_class_v<T>) {
            // A class without registration is written as null, and `decode` refuses to read one.
            const TypeInfo* t = TypeRegistry::of<T>();
            return t ? detail::encodeRecord(*t, &v) : json();
        } else {
            return json();
        }
    }

    // Returns false when the JSON does not fit T. Most branches then leave `out` alone, but the
    // float and integer vectors are filled in place, so a failing array can change their first
    // components. A caller that needs the old value must decode into a copy, as `readMember` does.
    static bool decode(const nlohmann::json& j, T& out, RefResolver& refs)
    {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) {
                out = j.get<bool>();
                return true;
            }
            // Whole numbers count as truth values, 0 as false and others as true; a number with a
            // fraction, such as 0.5, is refused.
            if (j.is_number_integer()) {
                out = j.get<int64_t>() != 0;
                return true;
            }
            return false;
        } else if constexpr (std::is_arithmetic_v<T>) {
            // A boolean is no number to `numberFits`, so it is let through separately and becomes
            // 0 or 1.
            if (!j.is_boolean() && !numberFits<T>(j)) {
                return false;
            }
            out = j.is_boolean() ? static_cast<T>(j.get<bool>()) : j.get<T>();
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) {
                return false;
            }
            out = j.get<std::string>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            if (j.is_number_integer()) {
                // Only the range of the underlying type is checked: a number that matches no named
                // value of the enum is accepted.
                if (!numberFits<std::underlying_type_t<T>>(j)) {
                    return false;
                }
                out = static_cast<T>(j.get<int64_t>());
                return true;
            }
            const TypeInfo* t = TypeRegistry::of<T>();
            if (j.is_string() && t) {
                if (auto v = detail::enumFromText(*t, j.get<std::string>())) {
                    out = static_cast<T>(*v);
                    return true;
                }
            }
            return false;
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return detail::readFloats<2>(j, &out.x);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return detail::readFloats<3>(j, &out.x);
        } else if constexpr (std::is_same_v<T, Vector4>) {
            return detail::readFloats<4>(j, &out.x);
        } else if constexpr (std::is_same_v<T, Vector2Int> || std::is_same_v<T, Vector3Int>) {
            constexpr int n = std::is_same_v<T, Vector2Int> ? 2 : 3;
            float f[3] = {};
            if (!detail::readFloats<n>(j, f)) {
                return false;
            }
            for (int i = 0; i < n; ++i) {
                // The upper test is strict because 2147483648.0f is exactly 2^31, one more than an
                // int holds, and casting a float out of range is undefined. Fractions are cut off:
                // 2.9 becomes 2 and -2.9 becomes -2.
                if (!(f[i] >= -2147483648.0f && f[i] < 2147483648.0f)) {
                    return false;
                }
                out[i] = static_cast<int>(f[i]);
            }
            return true;
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            // Four numbers are x, y, z, w; three are Euler angles in degrees.
            float f[4];
            if (detail::readFloats<4>(j, f)) {
                // The constructor takes w first, while the JSON has it last. Normalising lets a
                // file hold rounded or scaled numbers: [0, 0, 0, 2] reads as the identity.
                out = glm::normalize(Quaternion(f[3], f[0], f[1], f[2]));
                return true;
            }
            if (detail::readFloats<3>(j, f)) {
                out = quaternionFromEuler(Vector3(f[0], f[1], f[2]));
                return true;
            }
            return false;
        } else if constexpr (std::is_same_v<T, Bounds>) {
            // {"center": [x, y, z], "size": [x, y, z]}; a missing member is zero.
            if (!j.is_object()) {
                return false;
            }
            Vector3 center(0.0f);
            Vector3 size(0.0f);
            // Each member is optional, but one that is present must be valid. Both go into locals
            // first, so `out` is untouched on failure.
            if ((j.contains("center") && !detail::readFloats<3>(j["center"], &center.x)) ||
                (j.contains("size") && !detail::readFloats<3>(j["size"], &size.x))) {
                return false;
            }
            out = Bounds::fromCenterSize(center, size);
            return true;
        } else if constexpr (detail::ColorLike<T>) {
            // Alpha starts at 1 for colours given as three numbers: [1, 0.5, 0] reads as opaque.
            // Trying four first does not disturb that, because a wrong length writes nothing.
            float f[4] = {0, 0, 0, 1};
            if (detail::readFloats<4>(j, f) || detail::readFloats<3>(j, f)) {
                out.r = f[0];
                out.g = f[1];
                out.b = f[2];
                out.a = f[3];
                return true;
            }
            return false;
        } else if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            // An explicit null clears the reference and succeeds. A target that cannot be found is
            // a failure instead, and `out` keeps what it referred to.
            if (j.is_null()) {
                out = nullptr;
                return true;
            }
            Instance* target = refs.resolve(j, TypeRegistry::of<Target>());
            if (!target) {
                return false;
            }
            // The resolver returns a plain Instance, so the type is checked here before the
            // reference takes it.
            auto* cast = dynamic_cast<Target*>(target);
            if (!cast) {
                return false;
            }
            out = cast;
            return true;
        } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Instance, std::remove_pointer_t<T>>) {
            // A property that takes a plain pointer: the same as a reference.
            Ref<std::remove_cv_t<std::remove_pointer_t<T>>> ref;
            if (!Codec<decltype(ref)>::decode(j, ref, refs)) {
                return false;
            }
            out = ref.get();
            return true;
        } else if constexpr (detail::IsVector<T>::value) {
            if (!j.is_array()) {
                return false;
            }
            // Built on the side, so that a single bad element refuses the whole list and `out`
            // keeps its old one.
            T list;
            list.reserve(j.size());
            for (const auto& e : j) {
                typename detail::IsVector<T>::Element v{};
                if (!Codec<typename detail::IsVector<T>::Element>::decode(e, v, refs)) {
                    return false;
                }
                list.push_back(std::move(v));
            }
            out = std::move(list);
            return true;
        } else if constexpr (std::is_class_v<T>) {
            const TypeInfo* t = TypeRegistry::of<T>();
            return t && detail::decodeRecord(*t, j, &out, refs);
        } else {
            return false;
        }
    }

private:
    static Quaternion quaternionFromEuler(const Vector3& degrees);
};

template <class T>
Quaternion Codec<T>::quaternionFromEuler(const Vector3& degrees)
{
    return math::euler(degrees);
}

/// Copies one field value into another object, references into the copied tree following the copy.
template <class T>
void copyValue(T& to, const T& from, const RefRemap& remap)
{
    if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        // A mapped instance that is not a Target, or a null one, leaves `to` empty.
        Instance* mapped = remap.map(from.get());
        to = T(dynamic_cast<Target*>(mapped));
    } else if constexpr (detail::IsRefVector<T>::value) {
        // `to` is emptied before `from` is read, so the two must be different lists.
        to.clear();
        for (const auto& e : from) {
            typename detail::IsVector<T>::Element mapped;
            copyValue(mapped, e, remap);
            to.push_back(mapped);
        }
    } else if constexpr (detail::IsRecordVector<T>::value) {
        // The assignment gives `to` its size; the loop then copies each element again to redirect
        // its references.
        to = from;
        for (std::size_t i = 0; i < to.size(); ++i) {
            copyValue(to[i], from[i], remap);
        }
    } else if constexpr (detail::RecordLike<T>) {
        // Assigning the whole object first also carries over members that are not registered as
        // fields; the registered ones are then gone through for their references. An unregistered
        // class gets the plain assignment alone.
        to = from;
        // Looked up once a class: records register before anything is copied.
        static const TypeInfo* record = TypeRegistry::of<T>();
        if (record) {
            detail::copyRecordRefs(*record, &to, &from, remap);
        }
    } else {
        to = from;
    }
}

/// A reader of values that hold no references: every reference resolves to nothing.
class NoReferences final : public RefResolver {
public:
    // A reference given as anything but null therefore fails to decode. Null still succeeds, since
    // the codec handles it before asking the resolver.
    Instance* resolve(const nlohmann::json&, const TypeInfo*) override { return nullptr; }
};

/// Reads the member `key` of a JSON object in a file: absent (or `object` no JSON object), `out`
/// keeps its value and the answer is true; present, it must fit T, else `out` keeps its value and
/// the answer is false, for the reader to log.
template <class T>
bool readMember(const nlohmann::json& object, const char* key, T& out)
{
    if (!object.is_object()) {
        return true;
    }
    // A member that is present but null is not absent: it goes to the codec, which refuses null
    // for numbers, strings and lists.
    auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    NoReferences none;
    // Decoding works on a copy because a failed read may already have changed part of it; `out` is
    // assigned only after success.
    T value = out;
    if (!Codec<T>::decode(*it, value, none)) {
        return false;
    }
    out = std::move(value);
    return true;
}

} // namespace engine
