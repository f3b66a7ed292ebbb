/*
 * Pins stableHash to fixed values and checks how it takes text that is not valid UTF-8.
 */
#include "engine/anim/StableHash.h"
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

using engine::stableHash;

TEST(StableHash, MatchesTheFrameworksHashOfUtf16CodeUnits)
{
    struct Case {
        const char* text;
        int hash;
    };
    // The values follow h = h * 31 + unit, starting from 23: "a" gives 23 * 31 + 97 = 810.
    const Case cases[] = {
        {"", 23},
        {"a", 810},
        {"idle", 24468587},
        {"Base Layer.idle", 1065313801},
        {"Base Layer.jump", 1065359971},
        {"caf\xC3\xA9", 24286904},     // one code unit above 127
        {"\xF0\x9F\x98\x80", 1795002}, // a surrogate pair: two code units
        {"a much longer name that wraps around many times", 1465621379},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stableHash(c.text), c.hash) << c.text;
    }
    EXPECT_EQ(engine::Animator::stringToHash("Base Layer.idle"), 1065313801);
}

TEST(StableHash, MalformedBytesCountAsTheReplacementCharacter)
{
    EXPECT_EQ(stableHash("a\xFF"), stableHash("a\xEF\xBF\xBD"));
    // A three-byte sequence without its last byte counts as one replacement character, not one for
    // each byte.
    EXPECT_EQ(stableHash("\xE2\x82"), stableHash("\xEF\xBF\xBD"));
}
