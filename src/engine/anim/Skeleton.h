#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;
class Object;
class Transform;

/// The bones that an animator or a clip player poses: the objects below (and, for a clip player,
/// including) its own, by name, with the local rotations they had when bound, which is the pose a
/// bone keeps where no clip keys it. Clips find their bones by name; the first object of a name, in
/// depth-first order, wins.
class Skeleton {
public:
    using Pose = std::vector<Quaternion>;
    /// Which bones a sampled pose keys: 1 for keyed.
    using Mask = std::vector<uint8_t>;

    void bind(Object& root, bool includeRoot);
    bool isBound() const { return bound_; }
    std::size_t size() const { return bones_.size(); }
    /// -1 when there is no bone of that name.
    int indexOf(std::string_view name) const;
    /// nullptr once the bone's object is gone.
    Transform* bone(int index) const;
    const Pose& restPose() const { return rest_; }

    /// Writes the clip's rotations at `seconds` into `pose` for the bones it keys, marking them in
    /// `keyed`. A curve whose bone is missing is skipped (a warning the first time).
    void sample(const AnimationClip& clip, float seconds, Pose& pose, Mask& keyed);
    /// Sets every bone's local rotation from `pose`.
    void apply(const Pose& pose) const;
    /// Sets the local rotations of the bones marked in `keyed` only.
    void apply(const Pose& pose, const Mask& keyed) const;

private:
    struct Binding {
        InstanceId clip;
        std::vector<int> bones; ///< Bone index for each of the clip's curves, -1 when missing.
    };
    const Binding& binding(const AnimationClip& clip);

    bool bound_ = false;
    std::vector<Ref<Object>> bones_;
    std::vector<std::string> names_;
    Pose rest_;
    std::vector<Binding> bindings_;
};

} // namespace engine
