#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ratio>

// Values that the byte writer and reader carry besides the engine's maths types.

namespace Quel {

/// A 128-bit decimal as its four 32-bit words: the 96-bit integer (low, middle, high) and the flags
/// word (sign in bit 31, the power of ten that divides the integer in bits 16 to 23).
struct Decimal {
    uint32_t low = 0;
    uint32_t middle = 0;
    uint32_t high = 0;
    uint32_t flags = 0;

    friend bool operator==(const Decimal&, const Decimal&) = default;
};

/// A 128-bit unique identifier in its standard fields.
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    friend bool operator==(const Guid&, const Guid&) = default;
};

/// 100-nanosecond ticks: an instant of the years 1 to 9999 fits a 64-bit count exactly.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
/// An instant (time zones only matter when it is shown).
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

} // namespace Quel
