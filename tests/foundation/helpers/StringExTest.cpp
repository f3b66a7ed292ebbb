#include "foundation/helpers/StringEx.h"

#include <gtest/gtest.h>

using Quel::StringEx;

TEST(StringExTest, StableHashMatchesTheUtf16Definition)
{
    // h = 23, then h * 31 + each UTF-16 code unit, wrapping at 32 bits.
    const auto byDefinition = [](std::u16string_view units) {
        uint32_t h = 23;
        for (char16_t c : units) {
            h = h * 31u + c;
        }
        return static_cast<int32_t>(h);
    };
    struct Case {
        const char* utf8;
        int32_t expected;
    };
    const Case cases[] = {
        {"", 23},
        {"a", 810},
        {"abc", 781547},
        {"\xC3\xA9", 946}, // é, one code unit 233
        {"Aa", 24215},
        {"BB", 24215},
        {"\xF0\x9F\x98\x80", byDefinition(u"\xD83D\xDE00")}, // U+1F600 counts as its two surrogates
        {"a\xFF"
         "b",
         byDefinition(u"a\xFFFD"
                      "b")},                         // a malformed byte reads as U+FFFD
        {"\xE2\x82", byDefinition(u"\xFFFD\xFFFD")}, // a cut-off sequence too
        {"Quel.Network.NetScene+enter_C2S", byDefinition(u"Quel.Network.NetScene+enter_C2S")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringEx::getStableHashCode(c.utf8), c.expected) << c.utf8;
    }
    EXPECT_EQ(StringEx::getStableHashCode(std::u16string_view(u"abc")), 781547);
    // A long text wraps round many times and stays signed.
    EXPECT_EQ(StringEx::getStableHashCode(std::string(1000, 'z')), byDefinition(std::u16string(1000, u'z')));
}

TEST(StringExTest, EmptinessCountsANullPointerAsEmpty)
{
    EXPECT_TRUE(StringEx::isNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(StringEx::isNullOrEmpty(""));
    EXPECT_TRUE(StringEx::isNullOrEmpty(std::string()));
    EXPECT_FALSE(StringEx::isNullOrEmpty(" "));
    EXPECT_TRUE(StringEx::notEmpty(std::string("x")));
    EXPECT_FALSE(StringEx::notEmpty(static_cast<const char*>(nullptr)));
}
