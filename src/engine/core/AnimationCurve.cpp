/*
 * Builds curves from keys and reads values between them by cubic Hermite interpolation.
 * Construction and insertion both keep the keys in time order, which the binary searches here rely
 * on.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace engine {

namespace {
bool earlier(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}
} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys)
{
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1)
{
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}};
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value)
{
    return AnimationCurve{{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}};
}

std::size_t AnimationCurve::addKey(const Keyframe& key)
{
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key, earlier);
    auto index = static_cast<std::size_t>(at - keys_.begin());
    keys_.insert(at, key);
    return index;
}

float AnimationCurve::evaluate(float time) const
{
    if (keys_.empty()) {
        return 0.0f;
    }
    if (!(time > keys_.front().time)) { // NaN reads as the start
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // The segment [k0, k1) holding `time`; k1.time > time >= k0.time, so the span is never 0.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time}, earlier);
    // The early returns guarantee a key on both sides. Where two inner keys share a time, the
    // later one starts the segment, so the curve can jump there.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float span = k1.time - k0.time;
    float s = (time - k0.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // Tangents are slopes per unit of time while `s` runs from 0 to 1, hence the factor `span`. A
    // line from (0, 0) to (2, 4) read at 1 gives 0.125 * 2 * 2 + 0.5 * 4 - 0.125 * 2 * 2 = 2.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * span * k0.outTangent +
           (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * span * k1.inTangent;
}

} // namespace engine
