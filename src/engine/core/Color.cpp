/*
 * Converts colours between float channels, bytes and hue, saturation and value. toByte gives the
 * float-to-byte conversion its limits, while the hue code works in six sectors that fromHsv and
 * toHsv number alike, so one undoes the other up to rounding.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint8_t toByte(float channel)
{
    if (!(channel > 0.0f)) { // NaN reads as 0
        return 0;
    }
    if (channel >= 1.0f) {
        return 255;
    }
    // Adding a half before the cast, which truncates, rounds to nearest: 0.5 gives 128.0 and so
    // 128.
    return static_cast<uint8_t>(channel * 255.0f + 0.5f);
}

} // namespace

Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(const Color& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Color Color::fromHsv(float h, float s, float v)
{
    s = math::clamp01(s);
    v = math::clamp01(v);
    float sector = math::repeat(h, 1.0f) * 6.0f; // 0..6, one sector per primary or secondary hue
    // If rounding brings sector to 6, index stays 5 and f becomes 1, so q equals p and the result
    // is the same red as sector 0.
    int index = std::min(static_cast<int>(sector), 5);
    float f = sector - static_cast<float>(index);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (index) {
    case 0:
        return Color(v, t, p);
    case 1:
        return Color(q, v, p);
    case 2:
        return Color(p, v, t);
    case 3:
        return Color(p, q, v);
    case 4:
        return Color(t, p, v);
    default:
        return Color(v, p, q);
    }
}

Color::Hsv Color::toHsv() const
{
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    float range = max - min;
    Hsv hsv;
    hsv.v = max;
    if (max <= 0.0f || range <= 0.0f) {
        return hsv; // black or gray: no hue, no saturation
    }
    hsv.s = range / max;
    float h = 0.0f;
    if (max == r) {
        // Negative when b exceeds g: (1, 0, 0.5) gives -0.5, which wraps below to about 0.917.
        h = (g - b) / range;
    } else if (max == g) {
        h = 2.0f + (b - r) / range;
    } else {
        h = 4.0f + (r - g) / range;
    }
    hsv.h = math::repeat(h / 6.0f, 1.0f);
    if (hsv.h >= 1.0f) {
        hsv.h = 0.0f;
    }
    return hsv;
}

} // namespace engine
