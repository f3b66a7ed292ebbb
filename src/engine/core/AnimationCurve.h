#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

/// One key of a curve. Tangents are slopes: value units per unit of time.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  ///< Slope arriving at this key.
    float outTangent = 0.0f; ///< Slope leaving this key.

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// A value over time made of cubic Hermite segments between keys kept in time order. Before the
/// first key it holds the first value, after the last the last value; with no keys it is 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time (keys at equal times keep their order).
    AnimationCurve(std::initializer_list<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1); flat when t0 == t1.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// `value` from t0 to t1.
    static AnimationCurve constant(float t0, float t1, float value);

    const std::vector<Keyframe>& keys() const { return keys_; }
    /// Inserts the key after any key at the same time; returns its index.
    std::size_t addKey(const Keyframe& key);

    float evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
