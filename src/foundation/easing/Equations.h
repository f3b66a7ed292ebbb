#pragma once

#include <cstdint>

namespace engine {
class AnimationCurve;
}

namespace Quel {

/// The easing curves: each maps a progress p, normally 0 to 1, to an eased value, normally 0 to 1
/// (the Back, Elastic and spring curves overshoot; the four waves range over -1 to 1). Penner's
/// equations in the form with the Expo correction terms, a Back twice as strong (`Back2`), a clamped
/// spring and four sine and cosine waves. Single-precision throughout; pure and allocation-free.
class Equations {
public:
    Equations() = delete;

    /// Every curve's fixed number. Faders, layouts, drag widgets and movers keep these numbers in
    /// their scene data, so they never change. `curve` stands for a caller's animation curve and
    /// `MaxCount` is the count; neither names a curve of this library.
    enum class Enum : int32_t {
        linear = 0,
        sin = 1,
        sinOnePi = 2,
        cos = 3,
        cosOnePi = 4,
        spring = 5,
        inQuad = 6,
        outQuad = 7,
        inOutQuad = 8,
        outInQuad = 9,
        inCubic = 10,
        outCubic = 11,
        inOutCubic = 12,
        outInCubic = 13,
        inQuart = 14,
        outQuart = 15,
        inOutQuart = 16,
        outInQuart = 17,
        inQuint = 18,
        outQuint = 19,
        inOutQuint = 20,
        outInQuint = 21,
        inSine = 22,
        outSine = 23,
        inOutSine = 24,
        outInSine = 25,
        inExpo = 26,
        outExpo = 27,
        inOutExpo = 28,
        outInExpo = 29,
        inCirc = 30,
        outCirc = 31,
        inOutCirc = 32,
        outInCirc = 33,
        inBounce = 34,
        outBounce = 35,
        inOutBounce = 36,
        outInBounce = 37,
        inElastic = 38,
        outElastic = 39,
        inOutElastic = 40,
        outInElastic = 41,
        inBack = 42,
        outBack = 43,
        inOutBack = 44,
        outInBack = 45,
        inBack2 = 46,
        outBack2 = 47,
        inOutBack2 = 48,
        outInBack2 = 49,
        curve = 50,
        MaxCount = 51,
    };

    /// A curve as a value: one of the functions below, or an animation curve held by reference (later
    /// edits to the curve show through). An empty one holds no curve.
    class Function {
    public:
        using Curve = float (*)(float percentage);

        Function() = default;
        explicit Function(Curve curve) : curve_(curve) {}
        explicit Function(const engine::AnimationCurve& curve) : animation_(&curve) {}

        float operator()(float percentage) const;
        explicit operator bool() const { return curve_ || animation_; }

    private:
        Curve curve_ = nullptr;
        const engine::AnimationCurve* animation_ = nullptr;
    };

    /// The start value and the change of every one-parameter curve.
    static constexpr float b = 0.0f;
    static constexpr float c = 1.0f;

    /// The curve numbered `e` (0 to 49); for `curve`, `MaxCount` or any other number, an error
    /// "unknow e.  e=" with the enumerator's name (or the number) and an empty function.
    static Function getEquation(Enum e);
    /// Evaluates `curve` at the percentage; the curve must outlive the function.
    static Function curveFunction(const engine::AnimationCurve& curve);
    /// The enumerator's name, empty for a number without one.
    static const char* name(Enum e);

    static float linear(float p);
    static float sin(float p);
    static float sinOnePi(float p);
    static float cos(float p);
    static float cosOnePi(float p);
    static float spring(float p);
    static float inQuad(float p);
    static float outQuad(float p);
    static float inOutQuad(float p);
    static float outInQuad(float p);
    static float inCubic(float p);
    static float outCubic(float p);
    static float inOutCubic(float p);
    static float outInCubic(float p);
    static float inQuart(float p);
    static float outQuart(float p);
    static float inOutQuart(float p);
    static float outInQuart(float p);
    static float inQuint(float p);
    static float outQuint(float p);
    static float inOutQuint(float p);
    static float outInQuint(float p);
    static float inSine(float p);
    static float outSine(float p);
    static float inOutSine(float p);
    static float outInSine(float p);
    static float inExpo(float p);
    static float outExpo(float p);
    static float inOutExpo(float p);
    static float outInExpo(float p);
    static float inCirc(float p);
    static float outCirc(float p);
    static float inOutCirc(float p);
    static float outInCirc(float p);
    static float inBounce(float p);
    static float outBounce(float p);
    static float inOutBounce(float p);
    static float outInBounce(float p);
    static float inElastic(float p);
    static float outElastic(float p);
    static float inOutElastic(float p);
    static float outInElastic(float p);
    static float inBack(float p);
    static float outBack(float p);
    static float inOutBack(float p);
    static float outInBack(float p);
    static float inBack2(float p);
    static float outBack2(float p);
    static float inOutBack2(float p);
    static float outInBack2(float p);

    // b + c times the curve (a start value and a change); the outIn curves are made of them.
    static float inQuad(float p, float b, float c);
    static float outQuad(float p, float b, float c);
    static float inCubic(float p, float b, float c);
    static float outCubic(float p, float b, float c);
    static float inQuart(float p, float b, float c);
    static float outQuart(float p, float b, float c);
    static float inQuint(float p, float b, float c);
    static float outQuint(float p, float b, float c);
    static float inSine(float p, float b, float c);
    static float outSine(float p, float b, float c);
    static float inExpo(float p, float b, float c);
    static float outExpo(float p, float b, float c);
    static float inCirc(float p, float b, float c);
    static float outCirc(float p, float b, float c);
    static float inBounce(float p, float b, float c);
    static float outBounce(float p, float b, float c);
    static float inElastic(float p, float b, float c);
    static float outElastic(float p, float b, float c);
    static float inBack(float p, float b, float c);
    static float outBack(float p, float b, float c);
    static float inBack2(float p, float b, float c);
    static float outBack2(float p, float b, float c);
};

} // namespace Quel
