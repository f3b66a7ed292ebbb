#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

struct Color32;

/// A linear float colour; channels are nominally in [0, 1] but may leave it (HDR, sums).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f; ///< Opacity: 0 transparent, 1 opaque.

    /// Hue, saturation and value, each in [0, 1] (hue 0 red, 1/3 green, 2/3 blue).
    struct Hsv {
        float h = 0.0f;
        float s = 0.0f;
        float v = 0.0f;
    };

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    /// Each byte over 255.
    explicit Color(const Color32& c);

    Vector4 toVector4() const { return Vector4(r, g, b, a); }

    /// An opaque colour from hue (wrapped into [0, 1)), saturation and value (clamped to [0, 1]).
    static Color fromHsv(float h, float s, float v);
    /// Hue, saturation and value of r, g and b; alpha is ignored.
    Hsv toHsv() const;

    static const Color white;
    static const Color black;
    static const Color clear; ///< Transparent black.
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;

    friend constexpr bool operator==(const Color&, const Color&) = default;
    friend constexpr Color operator+(const Color& x, const Color& y)
    {
        return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
    friend constexpr Color operator-(const Color& x, const Color& y)
    {
        return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
    }
    /// Channel by channel, as a tint.
    friend constexpr Color operator*(const Color& x, const Color& y)
    {
        return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
    }
    friend constexpr Color operator*(const Color& x, float k)
    {
        return Color(x.r * k, x.g * k, x.b * k, x.a * k);
    }
    friend constexpr Color operator*(float k, const Color& x) { return x * k; }
    friend constexpr Color operator/(const Color& x, float k)
    {
        return Color(x.r / k, x.g / k, x.b / k, x.a / k);
    }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.92f, 0.016f, 1.0f}; // warm, a touch of orange; not (1, 1, 0)
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};

/// An 8-bit colour, as images and vertex colours store it.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    /// Each channel clamped to [0, 1] and rounded to the nearest of 0..255.
    explicit Color32(const Color& c);

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

namespace math {

/// a at t = 0, b at t = 1, channel by channel; t is clamped to [0, 1].
inline Color lerp(const Color& a, const Color& b, float t)
{
    return a + (b - a) * clamp01(t);
}

} // namespace math
} // namespace engine
