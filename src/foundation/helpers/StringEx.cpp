/*
 * Decodes UTF-8 by hand into UTF-16, hashes text by its UTF-16 code units and prints floats in
 * short form. The UTF-8 hash goes through toUtf16, so a change in how malformed input is decoded
 * also changes hash values.
 */
#include "foundation/helpers/StringEx.h"

#include <cstdio>

namespace Quel {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The code point starting at `i`, or U+FFFD for a malformed, overlong or surrogate sequence; `i` moves
// past what was read (one byte for a malformed lead).
char32_t decodeOne(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The last byte needed is at i + extra, so that index must lie below the size.
    if (i + static_cast<std::size_t>(extra) >= s.size()) { // the sequence runs past the end
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // `minimum` catches overlong forms: C0 80 decodes to 0, below 0x80. Only the lead is skipped,
    // so the stray 80 is read next and gives a second U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace

std::u16string StringEx::toUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, as no byte yields more than one code unit.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = decodeOne(utf8, i);
        // U+1F600 less 0x10000 is 0xF600, whose upper and lower ten bits give D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

int32_t StringEx::getStableHashCode(std::u16string_view utf16)
{
    // Unsigned, because signed overflow would be undefined; "Aa" runs 23, 778, 24215.
    uint32_t h = 23;
    for (char16_t c : utf16) {
        h = h * 31u + static_cast<uint16_t>(c);
    }
    return static_cast<int32_t>(h);
}

std::string StringEx::floatText(float value)
{
    // The longest results, such as "-1.234567e-38", fit easily.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

int32_t StringEx::getStableHashCode(std::string_view utf8)
{
    return getStableHashCode(toUtf16(utf8));
}

} // namespace Quel
