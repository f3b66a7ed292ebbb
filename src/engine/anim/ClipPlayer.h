#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class Type;

/// Plays one clip at a time on its object and the objects below it, by bone name: props that swing,
/// spin or bob. Only the bones the clip keys are moved. A clip is named by its resource name or the
/// last part of it ("props/Take 001" answers to "Take 001").
class ClipPlayer final : public Component {
public:
    /// The clips it can play.
    std::vector<Ref<AnimationClip>> clips;
    /// The clip `play()` plays; it need not be among `clips`.
    Ref<AnimationClip> clip;
    /// Plays `clip` when the player is first enabled.
    bool playAutomatically = true;

    /// Starts the clip of that name from its beginning (empty: `clip`); false, logged, when there
    /// is none.
    bool play(const std::string& name = {});
    void stop();
    /// A looping clip plays until stopped; one that does not loop stops at its end, holding its last pose.
    bool isPlaying() const { return playing_; }
    /// Whether the clip of that name is the one playing.
    bool isPlaying(const std::string& name) const;

    /// Playback speed of a clip, 1 until set; kept for the clip whether or not it plays.
    float speed(const std::string& name) const;
    void setSpeed(const std::string& name, float speed);

    /// Advances by `deltaSeconds` now, as the frame's animation step does.
    void update(float deltaSeconds);

    static void reflect(Type<ClipPlayer>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    AnimationClip* find(const std::string& name) const;

    Ref<AnimationClip> current_;
    float time_ = 0.0f;
    bool playing_ = false;
    std::vector<std::pair<std::string, float>> speeds_;
    Skeleton skeleton_;
    Skeleton::Pose pose_;
    Skeleton::Mask keyed_;
};

} // namespace engine
