#include "QuelFixture.h"

#include "engine/core/AnimationCurve.h"
#include "foundation/easing/Equations.h"

#include <cmath>

using Quel::Equations;
using E = Equations::Enum;

namespace {
struct Curve {
    int number;
    const char* name;
    float (*f)(float);
    float atZero;
    float atOne;
};

// The fixed numbers of the curves, listed here independently of the library's own table.
const Curve kCurves[] = {
    {0, "linear", &Equations::linear, 0, 1},
    {1, "sin", &Equations::sin, 0, 0},
    {2, "sinOnePi", &Equations::sinOnePi, 0, 0},
    {3, "cos", &Equations::cos, 1, 1},
    {4, "cosOnePi", &Equations::cosOnePi, 1, -1},
    {5, "spring", &Equations::spring, 0, 1},
    {6, "inQuad", &Equations::inQuad, 0, 1},
    {7, "outQuad", &Equations::outQuad, 0, 1},
    {8, "inOutQuad", &Equations::inOutQuad, 0, 1},
    {9, "outInQuad", &Equations::outInQuad, 0, 1},
    {10, "inCubic", &Equations::inCubic, 0, 1},
    {11, "outCubic", &Equations::outCubic, 0, 1},
    {12, "inOutCubic", &Equations::inOutCubic, 0, 1},
    {13, "outInCubic", &Equations::outInCubic, 0, 1},
    {14, "inQuart", &Equations::inQuart, 0, 1},
    {15, "outQuart", &Equations::outQuart, 0, 1},
    {16, "inOutQuart", &Equations::inOutQuart, 0, 1},
    {17, "outInQuart", &Equations::outInQuart, 0, 1},
    {18, "inQuint", &Equations::inQuint, 0, 1},
    {19, "outQuint", &Equations::outQuint, 0, 1},
    {20, "inOutQuint", &Equations::inOutQuint, 0, 1},
    {21, "outInQuint", &Equations::outInQuint, 0, 1},
    {22, "inSine", &Equations::inSine, 0, 1},
    {23, "outSine", &Equations::outSine, 0, 1},
    {24, "inOutSine", &Equations::inOutSine, 0, 1},
    {25, "outInSine", &Equations::outInSine, 0, 1},
    {26, "inExpo", &Equations::inExpo, 0, 1 - 0.001f},
    {27, "outExpo", &Equations::outExpo, 0, 1},
    {28, "inOutExpo", &Equations::inOutExpo, 0, 1},
    {29, "outInExpo", &Equations::outInExpo, 0, 0.5f + 0.5f * (1 - 0.001f)},
    {30, "inCirc", &Equations::inCirc, 0, 1},
    {31, "outCirc", &Equations::outCirc, 0, 1},
    {32, "inOutCirc", &Equations::inOutCirc, 0, 1},
    {33, "outInCirc", &Equations::outInCirc, 0, 1},
    {34, "inBounce", &Equations::inBounce, 0, 1},
    {35, "outBounce", &Equations::outBounce, 0, 1},
    {36, "inOutBounce", &Equations::inOutBounce, 0, 1},
    {37, "outInBounce", &Equations::outInBounce, 0, 1},
    {38, "inElastic", &Equations::inElastic, 0, 1},
    {39, "outElastic", &Equations::outElastic, 0, 1},
    {40, "inOutElastic", &Equations::inOutElastic, 0, 1},
    {41, "outInElastic", &Equations::outInElastic, 0, 1},
    {42, "inBack", &Equations::inBack, 0, 1},
    {43, "outBack", &Equations::outBack, 0, 1},
    {44, "inOutBack", &Equations::inOutBack, 0, 1},
    {45, "outInBack", &Equations::outInBack, 0, 1},
    {46, "inBack2", &Equations::inBack2, 0, 1},
    {47, "outBack2", &Equations::outBack2, 0, 1},
    {48, "inOutBack2", &Equations::inOutBack2, 0, 1},
    {49, "outInBack2", &Equations::outInBack2, 0, 1},
};
} // namespace

using EquationsTest = QuelFixture;

TEST_F(EquationsTest, EveryCurveHasItsNumberAndItsEnds)
{
    ASSERT_EQ(std::size(kCurves), 50u);
    for (const Curve& c : kCurves) {
        Equations::Function f = Equations::getEquation(static_cast<E>(c.number));
        ASSERT_TRUE(f) << c.name;
        for (float p : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f}) {
            EXPECT_EQ(f(p), c.f(p)) << c.name << " is number " << c.number;
        }
        EXPECT_STREQ(Equations::name(static_cast<E>(c.number)), c.name);
        EXPECT_NEAR(c.f(0.0f), c.atZero, 2e-6f) << c.name;
        EXPECT_NEAR(c.f(1.0f), c.atOne, 2e-6f) << c.name;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(EquationsTest, TheFactoryRefusesWhatNamesNoCurve)
{
    struct Case {
        int value;
        const char* log;
    };
    for (Case c : {Case{50, "unknow e.  e=curve"}, Case{51, "unknow e.  e=MaxCount"},
                   Case{-1, "unknow e.  e=-1"}, Case{77, "unknow e.  e=77"}}) {
        logs.clear();
        EXPECT_FALSE(Equations::getEquation(static_cast<E>(c.value)));
        EXPECT_EQ(errors(), std::vector<std::string>{c.log});
    }
}

TEST_F(EquationsTest, FixedPointsAndEdges)
{
    struct Case {
        const char* what;
        float got;
        float expected;
        float tolerance; // 0: exactly
    };
    const float outBack05 = Equations::outBack(0.5f);
    const Case cases[] = {
        {"cos(0)", Equations::cos(0.0f), 1.0f, 0},
        {"cos(1)", Equations::cos(1.0f), 1.0f, 1e-6f},
        {"sin(0.25)", Equations::sin(0.25f), 1.0f, 0},
        {"cosOnePi(1)", Equations::cosOnePi(1.0f), -1.0f, 0},
        {"spring(-1)", Equations::spring(-1.0f), 0.0f, 0},
        {"spring(0)", Equations::spring(0.0f), 0.0f, 0},
        {"spring(1)", Equations::spring(1.0f), 1.0f, 0},
        {"spring(2)", Equations::spring(2.0f), 1.0f, 0},
        {"inExpo(0)", Equations::inExpo(0.0f), 0.0f, 0},
        {"inExpo(1)", Equations::inExpo(1.0f), 1.0f - 0.001f, 0},
        {"outExpo(1)", Equations::outExpo(1.0f), 1.0f, 0},
        {"outExpo(0.5)", Equations::outExpo(0.5f), 1.001f * (1.0f - std::pow(2.0f, -5.0f)), 1e-6f},
        {"inOutExpo(0.5)", Equations::inOutExpo(0.5f), 0.50025f, 1e-7f},
        {"inOutExpo(just below 0.5)", Equations::inOutExpo(std::nextafter(0.5f, 0.0f)), 0.4995f, 1e-5f},
        {"outInExpo(0.5)", Equations::outInExpo(0.5f), 0.5f, 0},
        {"outBounce(1)", Equations::outBounce(1.0f), 1.0f, 1e-6f},
        {"outBounce(0.5)", Equations::outBounce(0.5f),
         7.5625f * (0.5f - 0.54545456f) * (0.5f - 0.54545456f) + 0.75f, 0},
        {"inBack(0.5) mirrors outBack(0.5)", Equations::inBack(0.5f), -(outBack05 - 1.0f), 1e-6f},
        {"outElastic(0)", Equations::outElastic(0.0f), 0.0f, 0},
        {"outElastic(1)", Equations::outElastic(1.0f), 1.0f, 0},
        {"outInElastic(0.75), the identity half", Equations::outInElastic(0.75f), 0.75f, 0},
        {"outInElastic(0.25)", Equations::outInElastic(0.25f), Equations::outElastic(0.5f, 0.0f, 0.5f), 0},
        // The three-parameter in-elastic eases from b by c like every other one.
        {"inElastic(0.3, 5, 7)", Equations::inElastic(0.3f, 5.0f, 7.0f),
         5.0f + 7.0f * Equations::inElastic(0.3f), 0},
        {"outElastic with no change", Equations::outElastic(0.4f, 2.0f, 0.0f), 2.0f, 0},
        {"inOutQuad(0.5)", Equations::inOutQuad(0.5f), 0.5f, 0},
        {"inOutBounce(0.5)", Equations::inOutBounce(0.5f), 0.5f, 1e-6f},
    };
    for (const Case& c : cases) {
        if (c.tolerance == 0) {
            EXPECT_EQ(c.got, c.expected) << c.what;
        } else {
            EXPECT_NEAR(c.got, c.expected, c.tolerance) << c.what;
        }
    }
    EXPECT_GT(Equations::spring(0.5f), 1.0f);
    EXPECT_LT(Equations::inBack(0.5f), 0.0f);
    EXPECT_GT(outBack05, 1.0f);
    EXPECT_LT(Equations::inElastic(0.5f), 0.0f);
    EXPECT_GT(Equations::outElastic(0.5f), 1.0f);
    EXPECT_LT(Equations::inBack2(0.5f), Equations::inBack(0.5f)) << "Back2 overshoots more";
}

TEST_F(EquationsTest, ThreeParameterFormsStartAtBAndChangeByC)
{
    using Three = float (*)(float, float, float);
    using One = float (*)(float);
    struct Case {
        const char* name;
        Three three;
        One one;
    };
    const Case cases[] = {
        {"inQuad", &Equations::inQuad, &Equations::inQuad},
        {"outQuad", &Equations::outQuad, &Equations::outQuad},
        {"inCubic", &Equations::inCubic, &Equations::inCubic},
        {"outCubic", &Equations::outCubic, &Equations::outCubic},
        {"inQuart", &Equations::inQuart, &Equations::inQuart},
        {"outQuart", &Equations::outQuart, &Equations::outQuart},
        {"inQuint", &Equations::inQuint, &Equations::inQuint},
        {"outQuint", &Equations::outQuint, &Equations::outQuint},
        {"inSine", &Equations::inSine, &Equations::inSine},
        {"outSine", &Equations::outSine, &Equations::outSine},
        {"inExpo", &Equations::inExpo, &Equations::inExpo},
        {"outExpo", &Equations::outExpo, &Equations::outExpo},
        {"inCirc", &Equations::inCirc, &Equations::inCirc},
        {"outCirc", &Equations::outCirc, &Equations::outCirc},
        {"inBounce", &Equations::inBounce, &Equations::inBounce},
        {"outBounce", &Equations::outBounce, &Equations::outBounce},
        {"inElastic", &Equations::inElastic, &Equations::inElastic},
        {"outElastic", &Equations::outElastic, &Equations::outElastic},
        {"inBack", &Equations::inBack, &Equations::inBack},
        {"outBack", &Equations::outBack, &Equations::outBack},
        {"inBack2", &Equations::inBack2, &Equations::inBack2},
        {"outBack2", &Equations::outBack2, &Equations::outBack2},
    };
    for (const Case& c : cases) {
        for (float p : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) {
            EXPECT_EQ(c.three(p, 0.0f, 1.0f), c.one(p)) << c.name << " at " << p;
            EXPECT_NEAR(c.three(p, 2.0f, 3.0f), 2.0f + 3.0f * c.one(p), 2e-6f) << c.name << " at " << p;
        }
    }
}

TEST_F(EquationsTest, AnimationCurvesAreHeldByReference)
{
    engine::AnimationCurve curve = engine::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 2.0f);
    Equations::Function f = Equations::curveFunction(curve);
    EXPECT_FLOAT_EQ(f(0.5f), 1.0f);
    curve = engine::AnimationCurve::constant(0.0f, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(f(0.5f), 3.0f) << "later edits show through";
}
