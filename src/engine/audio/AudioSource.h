#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

class AudioClip;
class Mixer;

/// Plays a clip, in 2D or from its object's place. Play positions run on the engine's unscaled
/// clock, a frame at a time, the same with a sound card and without one: a clip played in frame N
/// of length L is playing in every frame whose time is below N's time + L / pitch and has stopped
/// in the first frame at or after it. The time scale does not slow sounds down.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    Ref<AudioClip> clip;
    bool loop = false;
    /// Plays each time the source is enabled, the first time included. A script on the same object
    /// may clear it in its creation step: sources are enabled after scripts.
    bool playOnAwake = true;
    float minDistance = 1.0f;   ///< Metres within which a 3D source is heard at full volume.
    float maxDistance = 500.0f; ///< Metres beyond which it gets no quieter.

    float volume() const { return volume_; }
    /// 0..1; other values are limited to it, NaN is refused (logged).
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    /// Playback speed 0..3, 1 as recorded, 2 an octave up; NaN is refused (logged).
    void setPitch(float pitch);
    float spatialBlend() const { return spatialBlend_; }
    /// 0 plays in 2D at the source's volume; 1 fades with the distance from the listener
    /// (minDistance / distance) and pans to the side it comes from.
    void setSpatialBlend(float blend);

    /// Plays the clip from its start, also when it is already playing.
    void play();
    /// Plays from the start after `seconds` of unscaled time; it counts as playing from now on.
    void playDelayed(float seconds);
    void pause();
    void unPause();
    /// Stops and goes back to the start.
    void stop();
    /// Playing or waiting to start after a delay, and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    /// Seconds into the clip.
    double time() const { return position_; }
    /// Jumps to a point of the clip, limited to its length.
    void setTime(double seconds);

    /// A new object at `position` plays `clip` once in 3D and is destroyed when it has finished.
    static AudioSource* playClipAtPoint(AudioClip* clip, const Vector3& position, float volume = 1.0f);

    static void reflect(Type<AudioSource>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Mixer;

    bool canPlay(const char* what);
    /// Moves the play position on to `now` (unscaled seconds).
    void advance(double now);

    Mixer* mixer_ = nullptr;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    bool scheduled_ = false; ///< Waiting for `due_`.
    bool oneShot_ = false;   ///< Made by playClipAtPoint: its object is destroyed when it is done.
    double due_ = 0.0;       ///< Unscaled time a delayed play starts; while paused, the delay left.
    double position_ = 0.0;  ///< Clip seconds.
    double stamp_ = 0.0;     ///< Unscaled time `position_` was last brought up to.
    uint32_t serial_ = 0;    ///< Moves on at every jump of the position, for the sound card.
    const AudioClip* playedClip_ = nullptr;
};

} // namespace engine
