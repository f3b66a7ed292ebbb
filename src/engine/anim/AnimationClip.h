#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Resource.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One bone's keyed local rotations.
struct BoneCurve {
    std::string bone;                  ///< The bone's object name.
    std::vector<float> times;          ///< Seconds, ascending, within [0, length].
    std::vector<Quaternion> rotations; ///< The bone's local rotation at each time, unit.
};

/// Keyframed local rotations of named bones, played by the animator and the clip player. A clip
/// moves no position, so it never moves the object it plays on (no root motion).
///
/// Between keys a curve follows a smooth path through its keys (a Hermite spline in quaternion
/// space whose tangents come from the neighbouring keys, normalised). A looping clip wraps from its
/// last key back to its first; a clip that does not loop eases in at its first key, out at its last,
/// and holds them outside.
class AnimationClip final : public Resource {
public:
    AnimationClip() = default;

    /// Seconds of one play at speed 1, > 0 (1 by default).
    float length() const { return length_; }
    void setLength(float seconds);
    bool isLooping() const { return loop_; }
    void setLooping(bool loop) { loop_ = loop; }

    /// Sets a bone's keys (replacing any it had). Times must ascend; a looping clip drops a last key
    /// at its length, which is its first key again.
    void setCurve(std::string bone, std::vector<float> times, std::vector<Quaternion> rotations);
    const std::vector<BoneCurve>& curves() const { return curves_; }

    /// Curve `index` at `seconds` into the clip.
    Quaternion sample(std::size_t index, float seconds) const;

    /// Reads a clip file (format in docs/architecture.md, "Animation"); nullptr, logged with `origin`, when it is not one.
    static std::unique_ptr<AnimationClip> fromJson(const nlohmann::json& doc, const std::string& origin);

private:
    float length_ = 1.0f;
    bool loop_ = false;
    std::vector<BoneCurve> curves_;
};

} // namespace engine
