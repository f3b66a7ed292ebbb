/*
 * Hashes UTF-8 text by decoding one code point at a time and feeding it to the hash as UTF-16
 * units. Each decoding step moves the index by at least one byte, so malformed text cannot stall
 * the loop. Empty text gives 23, and "A" gives 23 * 31 + 65 = 778.
 */
#include "engine/anim/StableHash.h"

#include <cstdint>

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// The code point that starts at `i`, moving `i` past it.
uint32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    auto byte = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t lead = byte(i++);
    if (lead < 0x80) {
        return lead;
    }
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    // The chain above gives 2 for leads from 0xF5 up, so they need their own test.
    if (extra < 0 || lead >= 0xF5) {
        return kReplacement;
    }
    uint32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
            // The offending byte is not consumed; the next call reads it as a lead.
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    bool overlong = cp < kMinimum[extra];
    bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return overlong || surrogate || cp > 0x10FFFF ? kReplacement : cp;
}

} // namespace

int stableHash(std::string_view utf8)
{
    uint32_t h = 23;
    std::size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = nextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, hashed as 0xD83D, then 0xDE00.
            cp -= 0x10000;
            h = h * 31u + (0xD800u + (cp >> 10));
            h = h * 31u + (0xDC00u + (cp & 0x3FFu));
        } else {
            h = h * 31u + cp;
        }
    }
    return static_cast<int>(h);
}

} // namespace engine
