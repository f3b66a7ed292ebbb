#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Message content: one compact JSON object whose keys are the message's fields in declaration order.
// A message lists its fields once, for both directions:
//
//     template <class V> void fields(V& v) { v("success", success); v("message", message); }
//
// Peer content is checked as it is read: it must be UTF-8 JSON, an object, nested at most
// kMaxJsonDepth deep, and every number must fit its field exactly. Anything else is a DecodeError.
namespace Quel::Network {

class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kMaxJsonDepth = 32;

/// The peer's content as a JSON object. An absent content cannot be decoded.
nlohmann::json parseContent(std::span<const uint8_t> content, bool hasContent);

/// Peer text fit for a log line or an echo: control characters and invalid UTF-8 escaped, cut to
/// about `maxBytes` with a marker saying how much was left out.
std::string peerText(std::string_view text, std::size_t maxBytes = 1024);

/// Compares without an early exit, so the time taken says nothing about where texts differ.
bool constantTimeEquals(std::string_view a, std::string_view b);

/// Writes fields in the order they are visited.
class JsonOut {
public:
    template <class T>
    void operator()(std::string_view key, const T& value)
    {
        json_[std::string(key)] = toJson(value);
    }
    std::string text() const;
    const nlohmann::ordered_json& json() const { return json_; }

    template <class T>
    static nlohmann::ordered_json toJson(const T& value)
    {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return floatJson(value);
        } else if constexpr (requires { value.begin(); } && !std::is_convertible_v<T, std::string_view>) {
            nlohmann::ordered_json a = nlohmann::ordered_json::array();
            for (const auto& v : value) {
                a.push_back(toJson(v));
            }
            return a;
        } else {
            return value;
        }
    }

private:
    /// A float as the shortest decimal that reads back as the same float ("0.1", not 0.100000001).
    static nlohmann::ordered_json floatJson(float value);
    nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};

/// Reads the fields present; missing keys keep the field's value, unknown keys are ignored.
class JsonIn {
public:
    explicit JsonIn(const nlohmann::json& object) : object_(object) {}

    template <class T>
    void operator()(std::string_view key, T& value)
    {
        auto it = object_.find(key);
        if (it != object_.end()) {
            read(*it, key, value);
        }
    }

    template <class T>
    static void read(const nlohmann::json& j, std::string_view key, T& value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) {
                fail(key, "a bool");
            }
            value = j.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            read(j, key, raw);
            value = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            value = integer<T>(j, key);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) {
                fail(key, "a number");
            }
            const double d = j.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
                fail(key, "a number in range");
            }
            value = static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_null()) {
                value.clear();
            } else if (j.is_string()) {
                value = j.get<std::string>();
            } else {
                fail(key, "a text");
            }
        } else {
            if (!j.is_array()) {
                fail(key, "a list");
            }
            T out;
            for (const auto& e : j) {
                typename T::value_type v{};
                read(e, key, v);
                out.push_back(std::move(v));
            }
            value = std::move(out);
        }
    }

    [[noreturn]] static void fail(std::string_view key, std::string_view wanted);

private:
    template <class T>
    static T integer(const nlohmann::json& j, std::string_view key)
    {
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(L::max())) {
                fail(key, "an integer in range");
            }
            return static_cast<T>(u);
        }
        if (j.is_number_integer()) {
            const auto i = j.get<int64_t>();
            if (i < static_cast<int64_t>(L::min()) ||
                (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max()))) {
                fail(key, "an integer in range");
            }
            return static_cast<T>(i);
        }
        if (j.is_number_float()) {
            // 3.0 is an integer written by a sender that keeps numbers as doubles; 3.5 is not.
            const double d = j.get<double>();
            if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(L::min()) ||
                d > static_cast<double>(L::max())) {
                fail(key, "an integer in range");
            }
            return static_cast<T>(d);
        }
        fail(key, "an integer");
    }

    const nlohmann::json& object_;
};

template <class M>
std::string encodeMessage(M& message)
{
    JsonOut out;
    message.fields(out);
    return out.text();
}

template <class M>
void decodeMessage(M& message, const nlohmann::json& object)
{
    JsonIn in(object);
    message.fields(in);
}

} // namespace Quel::Network
