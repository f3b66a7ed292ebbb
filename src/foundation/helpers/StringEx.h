#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quel {

/// Text tests and the stable text hash.
class StringEx {
public:
    StringEx() = delete;

    /// True for no text (a null pointer) and for the empty text.
    static bool isNullOrEmpty(const char* s) { return s == nullptr || *s == '\0'; }
    static bool isNullOrEmpty(std::string_view s) { return s.empty(); }
    static bool notEmpty(const char* s) { return !isNullOrEmpty(s); }
    static bool notEmpty(std::string_view s) { return !s.empty(); }

    /// The same number on every run, machine and build, unlike std::hash: h = 23, then h = h * 31 + c
    /// for each UTF-16 code unit c, wrapping at 32 bits. UTF-8 text is read as the UTF-16 text it
    /// stands for (a character outside the basic plane counts as its two surrogates; a malformed byte
    /// as U+FFFD), so "Aa" and "BB" both give 24215. Network message ids are made from it.
    static int32_t getStableHashCode(std::string_view utf8);
    static int32_t getStableHashCode(std::u16string_view utf16);

    /// A float in its general text form with at most 7 significant digits: "0.5", "-1", "1e-06".
    static std::string floatText(float value);

    /// UTF-8 to UTF-16; each malformed byte becomes U+FFFD.
    static std::u16string toUtf16(std::string_view utf8);
};

} // namespace Quel
