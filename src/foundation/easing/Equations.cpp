/*
 * Maps a progress p, normally from 0 to 1, to an eased value and finds such curves by enum number.
 * getEquation looks the number up in kCurves and wraps the function in a Function, which can hold
 * an AnimationCurve instead. The three-parameter forms start at b and change by c; most
 * one-parameter in and out forms call them, and the out-in curves join two of them at half size.
 * The functions keep no state, so they can be called in any order.
 */
#include "foundation/easing/Equations.h"

#include "engine/core/AnimationCurve.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"

#include <cmath>
#include <string>

// Scene data names curves by these names or by their numbers.
REGISTER_ENUM(Quel::Equations::Enum, {"linear", 0}, {"sin", 1}, {"sinOnePi", 2}, {"cos", 3}, {"cosOnePi", 4},
              {"spring", 5}, {"inQuad", 6}, {"outQuad", 7}, {"inOutQuad", 8}, {"outInQuad", 9},
              {"inCubic", 10}, {"outCubic", 11}, {"inOutCubic", 12}, {"outInCubic", 13}, {"inQuart", 14},
              {"outQuart", 15}, {"inOutQuart", 16}, {"outInQuart", 17}, {"inQuint", 18}, {"outQuint", 19},
              {"inOutQuint", 20}, {"outInQuint", 21}, {"inSine", 22}, {"outSine", 23}, {"inOutSine", 24},
              {"outInSine", 25}, {"inExpo", 26}, {"outExpo", 27}, {"inOutExpo", 28}, {"outInExpo", 29},
              {"inCirc", 30}, {"outCirc", 31}, {"inOutCirc", 32}, {"outInCirc", 33}, {"inBounce", 34},
              {"outBounce", 35}, {"inOutBounce", 36}, {"outInBounce", 37}, {"inElastic", 38},
              {"outElastic", 39}, {"inOutElastic", 40}, {"outInElastic", 41}, {"inBack", 42}, {"outBack", 43},
              {"inOutBack", 44}, {"outInBack", 45}, {"inBack2", 46}, {"outBack2", 47}, {"inOutBack2", 48},
              {"outInBack2", 49}, {"curve", 50}, {"MaxCount", 51});

namespace Quel {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;        ///< Penner's overshoot: 10 % past the end.
constexpr float kBack2 = 3.40316f;       ///< Twice that.
constexpr float kInOutBack = 2.5949094f; ///< kBack * 1.525, the in-out overshoot.
// 3.40316 * 1.525, the in-out overshoot that goes with kBack2.
constexpr float kInOutBack2 = 5.189819f;
constexpr float kElasticPeriod = 0.3f;
// A quarter period, 0.075, puts the sine at -1 for p = 0. In outElastic the wave is then -c, which
// cancels the + c, so the curve sets out from b.
constexpr float kElasticShift = kElasticPeriod / 4.0f;
constexpr float kInOutElasticPeriod = 0.45f; ///< 0.3 * 1.5
constexpr float kInOutElasticShift = kInOutElasticPeriod / 4.0f;

float exp2(float x)
{
    return std::pow(2.0f, x);
}

// Gives 0 at p = 0 and 1 at p = 1, as (s + 1) - s is 1. In between the result is negative while p
// < s / (s + 1), about 0.63 for kBack; a larger s makes the dip deeper.
float backIn(float p, float s)
{
    return p * p * ((s + 1.0f) * p - s);
}

// backIn turned around, equal to 1 - backIn(1 - p): it runs past 1 and then settles back on it.
float backOut(float p, float s)
{
    const float q = p - 1.0f;
    return q * q * ((s + 1.0f) * q + s) + 1.0f;
}

// Two half-size curves, backIn's shape up to the middle and backOut's after it. p = 0.5 takes the
// second branch with r = -1, where the inner sum is -1 + 2 and the result 0.5 for any s, so the
// halves meet.
float backInOut(float p, float s)
{
    const float t = 2.0f * p;
    if (t < 1.0f) {
        return 0.5f * (t * t * ((s + 1.0f) * t - s));
    }
    const float r = t - 2.0f;
    return 0.5f * (r * r * ((s + 1.0f) * r + s) + 2.0f);
}

struct Entry {
    Equations::Function::Curve curve;
    const char* name;
};

// Indexed directly by the enum number, so the order must match the numbers 0 to 49 registered
// above. An added curve also moves the limit 50 tested in name and getEquation. Where a function
// has several overloads, the Curve type selects the one-parameter one.
const Entry kCurves[] = {{&Equations::linear, "linear"},
                         {&Equations::sin, "sin"},
                         {&Equations::sinOnePi, "sinOnePi"},
                         {&Equations::cos, "cos"},
                         {&Equations::cosOnePi, "cosOnePi"},
                         {&Equations::spring, "spring"},
                         {&Equations::inQuad, "inQuad"},
                         {&Equations::outQuad, "outQuad"},
                         {&Equations::inOutQuad, "inOutQuad"},
                         {&Equations::outInQuad, "outInQuad"},
                         {&Equations::inCubic, "inCubic"},
                         {&Equations::outCubic, "outCubic"},
                         {&Equations::inOutCubic, "inOutCubic"},
                         {&Equations::outInCubic, "outInCubic"},
                         {&Equations::inQuart, "inQuart"},
                         {&Equations::outQuart, "outQuart"},
                         {&Equations::inOutQuart, "inOutQuart"},
                         {&Equations::outInQuart, "outInQuart"},
                         {&Equations::inQuint, "inQuint"},
                         {&Equations::outQuint, "outQuint"},
                         {&Equations::inOutQuint, "inOutQuint"},
                         {&Equations::outInQuint, "outInQuint"},
                         {&Equations::inSine, "inSine"},
                         {&Equations::outSine, "outSine"},
                         {&Equations::inOutSine, "inOutSine"},
                         {&Equations::outInSine, "outInSine"},
                         {&Equations::inExpo, "inExpo"},
                         {&Equations::outExpo, "outExpo"},
                         {&Equations::inOutExpo, "inOutExpo"},
                         {&Equations::outInExpo, "outInExpo"},
                         {&Equations::inCirc, "inCirc"},
                         {&Equations::outCirc, "outCirc"},
                         {&Equations::inOutCirc, "inOutCirc"},
                         {&Equations::outInCirc, "outInCirc"},
                         {&Equations::inBounce, "inBounce"},
                         {&Equations::outBounce, "outBounce"},
                         {&Equations::inOutBounce, "inOutBounce"},
                         {&Equations::outInBounce, "outInBounce"},
                         {&Equations::inElastic, "inElastic"},
                         {&Equations::outElastic, "outElastic"},
                         {&Equations::inOutElastic, "inOutElastic"},
                         {&Equations::outInElastic, "outInElastic"},
                         {&Equations::inBack, "inBack"},
                         {&Equations::outBack, "outBack"},
                         {&Equations::inOutBack, "inOutBack"},
                         {&Equations::outInBack, "outInBack"},
                         {&Equations::inBack2, "inBack2"},
                         {&Equations::outBack2, "outBack2"},
                         {&Equations::inOutBack2, "inOutBack2"},
                         {&Equations::outInBack2, "outInBack2"}};

} // namespace

float Equations::Function::operator()(float percentage) const
{
    // The plain function comes first, then the animation curve; with neither set the result is 0
    // instead of a call through a null pointer.
    if (curve_) {
        return curve_(percentage);
    }
    return animation_ ? animation_->evaluate(percentage) : 0.0f;
}

const char* Equations::name(Enum e)
{
    const int i = static_cast<int>(e);
    // The value may come from a number outside the enum, so both ends are checked before the table
    // is read.
    if (i >= 0 && i < 50) {
        return kCurves[i].name;
    }
    if (e == Enum::curve) {
        return "curve";
    }
    return e == Enum::MaxCount ? "MaxCount" : "";
}

Equations::Function Equations::getEquation(Enum e)
{
    const int i = static_cast<int>(e);
    if (i >= 0 && i < 50) {
        return Function(kCurves[i].curve);
    }
    // name never returns null, and its empty text marks an unknown value, which is then reported
    // by number: 60 logs "60", Enum::curve logs "curve". Enum::curve ends here because it has no
    // table entry; curveFunction makes that kind of Function.
    const std::string text = *name(e) ? std::string(name(e)) : std::to_string(i);
    engine::Log::error("unknow e.  e=" + text);
    return Function();
}

Equations::Function Equations::curveFunction(const engine::AnimationCurve& curve)
{
    return Function(curve);
}

// --- waves and spring ---

float Equations::linear(float p)
{
    return p;
}

float Equations::sin(float p)
{
    // A full wave: 1 at p = 0.25, -1 at 0.75 and back near 0 at the end. The std:: is needed, as
    // plain sin would name this method.
    return std::sin(2.0f * kPi * p);
}

float Equations::sinOnePi(float p)
{
    // Half a wave: it rises to 1 at p = 0.5 and returns to about 0, so it suits there-and-back
    // motion.
    return std::sin(kPi * p);
}

float Equations::cos(float p)
{
    // A full wave from 1 down to -1 at p = 0.5 and back to 1.
    return std::cos(2.0f * kPi * p);
}

float Equations::cosOnePi(float p)
{
    // Runs from 1 through about 0 at p = 0.5 to -1, so it falls where most curves here rise.
    return std::cos(kPi * p);
}

float Equations::spring(float p)
{
    // Clamped because pow with the fractional exponent 2.2 gives NaN for a negative base, which
    // any p above 1 would cause. The ends come out near 0 and 1, but the way there overshoots: q =
    // 0.5 gives about (0.5 + 0.72 * 0.218) * 1.6 = 1.05.
    const float q = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
    return (q + std::sin(kPi * q * (0.2f + 2.5f * q * q * q)) * std::pow(1.0f - q, 2.2f)) *
           (1.0f + 1.2f * (1.0f - q));
}

// --- three-parameter in and out forms ---

float Equations::inQuad(float p, float b, float c)
{
    // b is the starting value and c the whole change, so p = 1 gives b + c. With b = c = 0.5, p =
    // 0.5 gives 0.5 + 0.5 * 0.25 = 0.625.
    return b + c * (p * p);
}

float Equations::outQuad(float p, float b, float c)
{
    // The same as 1 - (1 - p) squared: p = 0.5 gives 0.75 of c.
    return b + c * (-p * (p - 2.0f));
}

float Equations::inCubic(float p, float b, float c)
{
    return b + c * (p * p * p);
}

float Equations::outCubic(float p, float b, float c)
{
    // q runs from -1 to 0, so the cube runs from -1 to 0 as well and + 1 lifts it to 0 to 1. p =
    // 0.5 gives -0.125 + 1 = 0.875.
    const float q = p - 1.0f;
    return b + c * (q * q * q + 1.0f);
}

float Equations::inQuart(float p, float b, float c)
{
    return b + c * (p * p * p * p);
}

float Equations::outQuart(float p, float b, float c)
{
    const float q = p - 1.0f;
    // An even power loses the sign of q, so it is subtracted from 1 here, not added: p = 0.5 gives
    // 1 - 0.0625 = 0.9375.
    return b + c * (-(q * q * q * q - 1.0f));
}

float Equations::inQuint(float p, float b, float c)
{
    return b + c * (p * p * p * p * p);
}

float Equations::outQuint(float p, float b, float c)
{
    const float q = p - 1.0f;
    // An odd power again, so the sign pattern is that of outCubic.
    return b + c * (q * q * q * q * q + 1.0f);
}

float Equations::inSine(float p, float b, float c)
{
    // A quarter of a cosine wave, slow at the start: p = 0.5 gives about 0.293 of c.
    return b + c * (1.0f - std::cos(p * (kPi / 2.0f)));
}

float Equations::outSine(float p, float b, float c)
{
    return b + c * std::sin(p * (kPi / 2.0f));
}

float Equations::inExpo(float p, float b, float c)
{
    // Penner's correction: starts exactly at b and ends 0.001 c short of b + c.
    return p == 0.0f ? b : c * exp2(10.0f * (p - 1.0f)) + b - c * 0.001f;
}

float Equations::outExpo(float p, float b, float c)
{
    // The factor 1.001 makes up for the 2^-10 still missing at p = 1, but only roughly (about
    // 1.00002), so the end is returned exactly. p = 0 needs no such case, since 1 - 2^0 is 0.
    return p == 1.0f ? b + c : 1.001f * c * (1.0f - exp2(-10.0f * p)) + b;
}

float Equations::inCirc(float p, float b, float c)
{
    // A quarter circle: p = 0.6 gives 1 - 0.8 = 0.2 of c. p must stay within -1 to 1, or the root
    // of a negative number makes NaN.
    return b + c * (-(std::sqrt(1.0f - p * p) - 1.0f));
}

float Equations::outCirc(float p, float b, float c)
{
    // With q = p - 1 the valid range is 0 to 2; p = 0.4 gives the root of 1 - 0.36, which is 0.8
    // of c.
    const float q = p - 1.0f;
    return b + c * std::sqrt(1.0f - q * q);
}

float Equations::outBounce(float p, float b, float c)
{
    // 2.75 squared. Each branch is a parabola k * q * q above its own lowest value, and
    // neighbouring branches meet at 1, the points of impact. p = 0.5 falls in the second: q is
    // about -0.0455, so v = 0.015625 + 0.75 = 0.765625. Changing one limit, centre or height alone
    // would tear the curve.
    constexpr float k = 7.5625f;
    float v = 0.0f;
    if (p < 0.36363637f) { // 1 / 2.75
        v = k * p * p;
    } else if (p < 0.72727275f) { // 2 / 2.75
        const float q = p - 0.54545456f;
        v = k * q * q + 0.75f;
    } else if (p < 0.90909094f) { // 2.5 / 2.75
        const float q = p - 0.8181818f;
        v = k * q * q + 0.9375f;
    } else {
        const float q = p - 0.95454544f;
        v = k * q * q + 0.984375f;
    }
    return b + c * v;
}

float Equations::inBounce(float p, float b, float c)
{
    // outBounce run backwards and turned over. It is asked with a start of 0 so that b is added
    // only once; p = 0.5 gives 1 - 0.765625 = 0.234375 of c.
    return c - outBounce(1.0f - p, 0.0f, c) + b;
}

float Equations::inElastic(float p, float b, float c)
{
    // Here the usual direction is reversed: the formula is in the one-parameter form and this one
    // scales it, so that one must not call back here.
    return b + c * inElastic(p);
}

float Equations::outElastic(float p, float b, float c)
{
    if (p == 0.0f) {
        return b;
    }
    // At p = 1 the formula still holds 2^-10 times a sine of 0.5, about 0.0005 c too much, so the
    // end is returned exactly.
    if (p == 1.0f) {
        return b + c;
    }
    if (c == 0.0f) {
        return b; // the published form has no amplitude, and no number, here
    }
    // A sine that fades by half for each 0.1 of p, around the end value b + c. p = 0.1 gives 0.5 *
    // 0.5 + 1 = 1.25 of c, well past the end.
    return c * exp2(-10.0f * p) * std::sin((p - kElasticShift) * (2.0f * kPi) / kElasticPeriod) + c + b;
}

float Equations::inBack(float p, float b, float c)
{
    return b + c * backIn(p, kBack);
}

float Equations::outBack(float p, float b, float c)
{
    return b + c * backOut(p, kBack);
}

float Equations::inBack2(float p, float b, float c)
{
    return b + c * backIn(p, kBack2);
}

float Equations::outBack2(float p, float b, float c)
{
    return b + c * backOut(p, kBack2);
}

// --- one-parameter in and out forms ---

float Equations::inQuad(float p)
{
    // Three arguments select the overload above, so this is no recursion. The other one-parameter
    // forms of this section work the same way, except inElastic.
    return inQuad(p, b, c);
}

float Equations::outQuad(float p)
{
    return outQuad(p, b, c);
}

float Equations::inCubic(float p)
{
    return inCubic(p, b, c);
}

float Equations::outCubic(float p)
{
    return outCubic(p, b, c);
}

float Equations::inQuart(float p)
{
    return inQuart(p, b, c);
}

float Equations::outQuart(float p)
{
    return outQuart(p, b, c);
}

float Equations::inQuint(float p)
{
    return inQuint(p, b, c);
}

float Equations::outQuint(float p)
{
    return outQuint(p, b, c);
}

float Equations::inSine(float p)
{
    return inSine(p, b, c);
}

float Equations::outSine(float p)
{
    return outSine(p, b, c);
}

float Equations::inExpo(float p)
{
    return inExpo(p, b, c);
}

float Equations::outExpo(float p)
{
    return outExpo(p, b, c);
}

float Equations::inCirc(float p)
{
    return inCirc(p, b, c);
}

float Equations::outCirc(float p)
{
    return outCirc(p, b, c);
}

float Equations::inBounce(float p)
{
    return inBounce(p, b, c);
}

float Equations::outBounce(float p)
{
    return outBounce(p, b, c);
}

float Equations::inBack(float p)
{
    return inBack(p, b, c);
}

float Equations::outBack(float p)
{
    return outBack(p, b, c);
}

float Equations::inBack2(float p)
{
    return inBack2(p, b, c);
}

float Equations::outBack2(float p)
{
    return outBack2(p, b, c);
}

float Equations::inElastic(float p)
{
    if (p == 0.0f) {
        return 0.0f;
    }
    if (p == 1.0f) {
        return 1.0f;
    }
    const float q = p - 1.0f;
    // Equal to a wave growing towards the end, the mirror image 1 - outElastic(1 - p) of the curve
    // from 0 to 1: p = 0.9 gives -0.25. At p = 0 a rest of about -0.0005 would remain, hence the
    // exact ends above.
    return -(exp2(10.0f * q) * std::sin((q - kElasticShift) * (2.0f * kPi) / kElasticPeriod));
}

float Equations::outElastic(float p)
{
    return outElastic(p, b, c);
}

// --- in-out ---

float Equations::inOutQuad(float p)
{
    const float t = 2.0f * p;
    // t < 1 is the first half. p = 0.25 gives 0.125 and p = 0.75 gives 0.875, symmetric about the
    // middle, where both branches give 0.5.
    return t < 1.0f ? 0.5f * t * t : -0.5f * ((t - 1.0f) * (t - 3.0f) - 1.0f);
}

float Equations::inOutCubic(float p)
{
    const float t = 2.0f * p;
    // Runs from -1 to 0 in the second half, so at the middle 0.5 * (-1 + 2) = 0.5 joins the first
    // half.
    const float r = t - 2.0f;
    return t < 1.0f ? 0.5f * t * t * t : 0.5f * (r * r * r + 2.0f);
}

float Equations::inOutQuart(float p)
{
    const float t = 2.0f * p;
    const float r = t - 2.0f;
    // The fourth power is positive, so the second half is negated: at the middle -0.5 * (1 - 2) =
    // 0.5.
    return t < 1.0f ? 0.5f * t * t * t * t : -0.5f * (r * r * r * r - 2.0f);
}

float Equations::inOutQuint(float p)
{
    const float t = 2.0f * p;
    const float r = t - 2.0f;
    return t < 1.0f ? 0.5f * t * t * t * t * t : 0.5f * (r * r * r * r * r + 2.0f);
}

float Equations::inOutSine(float p)
{
    // Half a cosine wave covers both halves without a branch: p = 0.25 gives about 0.146.
    return -0.5f * (std::cos(kPi * p) - 1.0f);
}

float Equations::inOutExpo(float p)
{
    // Both ends are returned exactly, because the formulas below only come close to them: about
    // -0.00001 and 1.00001.
    if (p == 0.0f) {
        return 0.0f;
    }
    if (p == 1.0f) {
        return 1.0f;
    }
    const float t = 2.0f * p;
    if (t < 1.0f) {
        return 0.5f * exp2(10.0f * (t - 1.0f)) - 0.0005f;
    }
    return 0.50025f * (2.0f - exp2(-10.0f * (t - 1.0f)));
}

float Equations::inOutCirc(float p)
{
    const float t = 2.0f * p;
    const float r = t - 2.0f;
    // Only the chosen root is computed. That matters, as 1 - t * t is negative in the second half
    // and 1 - r * r in the first. p = 0.3 gives t = 0.6 and -0.5 * (0.8 - 1) = 0.1.
    return t < 1.0f ? -0.5f * (std::sqrt(1.0f - t * t) - 1.0f) : 0.5f * (std::sqrt(1.0f - r * r) + 1.0f);
}

float Equations::inOutBounce(float p)
{
    const float t = 2.0f * p;
    // The first half is outBounce run backwards and turned over at half size, the second is
    // outBounce at half size raised by 0.5.
    return p < 0.5f ? 0.5f * (1.0f - outBounce(1.0f - t)) : 0.5f * outBounce(t - 1.0f) + 0.5f;
}

float Equations::inOutElastic(float p)
{
    if (p == 0.0f) {
        return 0.0f;
    }
    const float t = 2.0f * p;
    // Doubling a float is exact, so this holds just when p is 1.
    if (t == 2.0f) {
        return 1.0f;
    }
    const float q = t - 1.0f;
    const float wave = std::sin((q - kInOutElasticShift) * (2.0f * kPi) / kInOutElasticPeriod);
    // The wave swells up to the middle and fades after it. At q = 0 the sine is -1, so both
    // branches give 0.5 and the halves join.
    return t < 1.0f ? -0.5f * exp2(10.0f * q) * wave : 0.5f * exp2(-10.0f * q) * wave + 1.0f;
}

float Equations::inOutBack(float p)
{
    return backInOut(p, kInOutBack);
}

float Equations::inOutBack2(float p)
{
    return backInOut(p, kInOutBack2);
}

// --- out-in: the out curve to the middle, then the in curve ---

float Equations::outInQuad(float p)
{
    // Doubling p gives each half a full run from 0 to 1, and b and c place the outputs in 0 to 0.5
    // and 0.5 to 1. p = 0.25 gives 0.375, p = 0.75 gives 0.625. The other out-in curves follow
    // this pattern, except outInElastic's second half.
    return p < 0.5f ? outQuad(2.0f * p, 0.0f, 0.5f) : inQuad(2.0f * p - 1.0f, 0.5f, 0.5f);
}

float Equations::outInCubic(float p)
{
    return p < 0.5f ? outCubic(2.0f * p, 0.0f, 0.5f) : inCubic(2.0f * p - 1.0f, 0.5f, 0.5f);
}

float Equations::outInQuart(float p)
{
    return p < 0.5f ? outQuart(2.0f * p, 0.0f, 0.5f) : inQuart(2.0f * p - 1.0f, 0.5f, 0.5f);
}

float Equations::outInQuint(float p)
{
    return p < 0.5f ? outQuint(2.0f * p, 0.0f, 0.5f) : inQuint(2.0f * p - 1.0f, 0.5f, 0.5f);
}

float Equations::outInSine(float p)
{
    return p < 0.5f ? outSine(2.0f * p, 0.0f, 0.5f) : inSine(2.0f * p - 1.0f, 0.5f, 0.5f);
}

float Equations::outInExpo(float p)
{
    // The end is 0.9995 and not 1, because inExpo stops 0.001 c short and c is 0.5 here.
    return p < 0.5f ? outExpo(2.0f * p, 0.0f, 0.5f) : inExpo(2.0f * p - 1.0f, 0.5f, 0.5f);
}

float Equations::outInCirc(float p)
{
    return p < 0.5f ? outCirc(2.0f * p, 0.0f, 0.5f) : inCirc(2.0f * p - 1.0f, 0.5f, 0.5f);
}

float Equations::outInBounce(float p)
{
    // p = 0.25 gives 0.5 * 0.765625, about 0.383, and p = 0.75 gives about 0.617.
    return p < 0.5f ? outBounce(2.0f * p, 0.0f, 0.5f) : inBounce(2.0f * p - 1.0f, 0.5f, 0.5f);
}

float Equations::outInBack(float p)
{
    // Rises above 0.5 before the middle and dips below it afterwards, since outBack overshoots its
    // end and inBack first goes backwards.
    return p < 0.5f ? outBack(2.0f * p, 0.0f, 0.5f) : inBack(2.0f * p - 1.0f, 0.5f, 0.5f);
}

float Equations::outInBack2(float p)
{
    return p < 0.5f ? outBack2(2.0f * p, 0.0f, 0.5f) : inBack2(2.0f * p - 1.0f, 0.5f, 0.5f);
}

// Only the first half swings: p = 0.05 gives outElastic(0.1, 0, 0.5) = 0.625, past the middle
// value 0.5 that it reaches as p nears 0.5.
float Equations::outInElastic(float p)
{
    // The second half is the straight line from 0.5 to 1, as the curve has always been.
    return p < 0.5f ? outElastic(2.0f * p, 0.0f, 0.5f) : p;
}

} // namespace Quel
