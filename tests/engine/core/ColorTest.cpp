/*
 * Checks colour conversions between float RGB, HSV and bytes, along with blending and tinting.
 * Expected values come from tables, and HSV cases run both ways so that the two conversions must
 * agree. Hue is a fraction of a full turn, so green is 1/3 and blue 2/3.
 */
#include "engine/core/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Alpha is compared too, so a colour built from HSV must also match the table colour's alpha.
void expectColorNear(const Color& a, const Color& b, float tolerance)
{
    EXPECT_NEAR(a.r, b.r, tolerance);
    EXPECT_NEAR(a.g, b.g, tolerance);
    EXPECT_NEAR(a.b, b.b, tolerance);
    EXPECT_NEAR(a.a, b.a, tolerance);
}

} // namespace

TEST(Color, HsvConvertsBothWays)
{
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // For (0.2, 0.4, 0.3) the largest channel gives v = 0.4, the spread of 0.2 gives s = 0.2 / 0.4
    // = 0.5, and green leading gives h = (2 + 0.1 / 0.2) / 6 = 5/12. Gray and black have no hue,
    // and black would divide by zero, so these read as 0.
    const Case cases[] = {
        {Color::red, 0.0f, 1.0f, 1.0f},
        {Color::green, 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue, 2.0f / 3.0f, 1.0f, 1.0f},
        {Color(1, 1, 0), 1.0f / 6.0f, 1.0f, 1.0f},
        {Color::magenta, 5.0f / 6.0f, 1.0f, 1.0f},
        {Color(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
        {Color(0.2f, 0.4f, 0.3f), 5.0f / 12.0f, 0.5f, 0.4f},
        {Color::gray, 0.0f, 0.0f, 0.5f},
        {Color::black, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rgb " << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b);
        const Color::Hsv hsv = c.rgb.toHsv();
        EXPECT_NEAR(hsv.h, c.h, 1e-6f);
        EXPECT_NEAR(hsv.s, c.s, 1e-6f);
        EXPECT_NEAR(hsv.v, c.v, 1e-6f);
        expectColorNear(Color::fromHsv(c.h, c.s, c.v), c.rgb, 1e-6f);
    }
    // Hue wraps around the colour wheel.
    expectColorNear(Color::fromHsv(1.0f, 1.0f, 1.0f), Color::red, 1e-6f);
    // A negative hue wraps up by a full turn: -1/3 becomes 2/3, which is blue.
    expectColorNear(Color::fromHsv(-1.0f / 3.0f, 1.0f, 1.0f), Color::blue, 1e-6f);
}

TEST(Color, Color32RoundsAndClampsAndComesBackExactly)
{
    // 0.5 * 255 = 127.5 rounds up to 128, where cutting off would give 127.
    EXPECT_EQ(Color32(Color(1.0f, 0.5f, 0.0f, 1.0f)), Color32(255, 128, 0, 255));
    // Out-of-range channels stop at 255 or 0, NaN becomes 0, and 0.2 * 255 = 51.
    EXPECT_EQ(Color32(Color(1.5f, -0.2f, std::numeric_limits<float>::quiet_NaN(), 0.2f)),
              Color32(255, 0, 0, 51));
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1.0f, 0.0f, 0.2f, 1.0f));
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<uint8_t>(byte);
        ASSERT_EQ(Color32(Color(Color32(b, b, b, b))), Color32(b, b, b, b)) << byte;
    }
}

TEST(Color, LerpIsClampedAndTintsMultiply)
{
    EXPECT_EQ(math::lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(math::lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(math::lerp(Color::clear, Color::red, -1.0f), Color::clear);
    EXPECT_EQ(Color(1.0f, 0.5f, 0.2f, 1.0f) * Color(0.5f, 0.5f, 1.0f, 0.5f), Color(0.5f, 0.25f, 0.2f, 0.5f));
    EXPECT_EQ(Color(Color::gray.toVector4()), Color::gray);
}
