/*
 * Maps clip curves to the objects of a hierarchy by name and writes sampled rotations to them.
 * bind must come first, as it fills the bone, name and rest arrays, which share one index. sample
 * then fills a caller's pose and mask, and apply copies them to the transforms.
 */
#include "engine/anim/Skeleton.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>

namespace engine {

void Skeleton::bind(Object& root, bool includeRoot)
{
    bones_.clear();
    names_.clear();
    rest_.clear();
    // Cached bindings hold indices into the old bone list, so they must go with it.
    bindings_.clear();
    root.visit([&](Object& o) {
        if (&o != &root || includeRoot) {
            bones_.emplace_back(&o);
            names_.push_back(o.name());
            rest_.push_back(o.transform().localRotation());
        }
    });
    bound_ = true;
}

// With duplicate names, the first bone visited wins.
int Skeleton::indexOf(std::string_view name) const
{
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

Transform* Skeleton::bone(int index) const
{
    if (index < 0 || index >= static_cast<int>(bones_.size())) {
        return nullptr;
    }
    // The object may be gone since bind, so a valid index can still give nullptr.
    Object* o = bones_[static_cast<std::size_t>(index)].get();
    return o ? &o->transform() : nullptr;
}

const Skeleton::Binding& Skeleton::binding(const AnimationClip& clip)
{
    for (const Binding& b : bindings_) {
        if (b.clip == clip.id()) {
            return b;
        }
    }
    Binding b{clip.id(), {}};
    for (const BoneCurve& curve : clip.curves()) {
        int index = indexOf(curve.bone);
        if (index < 0) {
            Log::warning("clip keys a bone the skeleton lacks  bone=" + curve.bone + "  clip=" + clip.name());
        }
        // A missing bone is stored as -1, not skipped, because the position in the list is the
        // curve's index, which sample passes to the clip. The result is cached, so the warning
        // comes once per clip and bind.
        b.bones.push_back(index);
    }
    bindings_.push_back(std::move(b));
    return bindings_.back();
}

void Skeleton::sample(const AnimationClip& clip, float seconds, Pose& pose, Mask& keyed)
{
    const Binding& b = binding(clip);
    // Bones without a curve keep what the caller put in the pose and mask. Both need an entry for
    // every bone.
    for (std::size_t i = 0; i < b.bones.size(); ++i) {
        if (int bone = b.bones[i]; bone >= 0) {
            pose[static_cast<std::size_t>(bone)] = clip.sample(i, seconds);
            keyed[static_cast<std::size_t>(bone)] = 1;
        }
    }
}

void Skeleton::apply(const Pose& pose) const
{
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Object* o = bones_[i].get();
        // Comparing first spares a write to transforms that already have this rotation.
        if (o && o->transform().localRotation() != pose[i]) {
            o->transform().setLocalRotation(pose[i]);
        }
    }
}

void Skeleton::apply(const Pose& pose, const Mask& keyed) const
{
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Object* o = keyed[i] ? bones_[i].get() : nullptr;
        if (o && o->transform().localRotation() != pose[i]) {
            o->transform().setLocalRotation(pose[i]);
        }
    }
}

} // namespace engine
