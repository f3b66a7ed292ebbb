/*
 * Tracks each source's place in its clip by arithmetic on unscaled time, without touching samples.
 * play and playDelayed start a run, and advance carries position_ forward by the time since
 * stamp_, handling delayed starts, loops and the end. While paused the position stands still, and
 * unPause takes a new stamp. serial_ goes up on a start, a stop or a seek, but not on pausing or
 * looping.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"

#include <cmath>
#include <string>

REGISTER_TYPE(engine::AudioSource);

namespace engine {
namespace {

// Play positions within this of a clip's end count as at the end: frame times are sums of doubles.
constexpr double kEndMargin = 1e-9;
constexpr float kMaxPitch = 3.0f;

bool refuseNan(float value, const char* what, const AudioSource* source)
{
    if (std::isnan(value)) {
        Log::error(std::string("AudioSource.") + what + ": NaN refused", source);
        return true;
    }
    return false;
}

} // namespace

void AudioSource::reflect(Type<AudioSource>& type)
{
    type.field("clip", &AudioSource::clip)
        .property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::setSpatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .property("isPlaying", &AudioSource::isPlaying)
        .property("time", &AudioSource::time, &AudioSource::setTime)
        .method("play", &AudioSource::play)
        .method("playDelayed", &AudioSource::playDelayed)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause)
        .method("stop", &AudioSource::stop)
        // After the scripts of the same load, so their creation step can still clear playOnAwake.
        .creationOrder(100);
}

void AudioSource::setVolume(float volume)
{
    if (!refuseNan(volume, "volume", this)) {
        volume_ = math::clamp01(volume);
    }
}

void AudioSource::setPitch(float pitch)
{
    if (!refuseNan(pitch, "pitch", this)) {
        pitch_ = math::clamp(pitch, 0.0f, kMaxPitch);
    }
}

void AudioSource::setSpatialBlend(float blend)
{
    if (!refuseNan(blend, "spatialBlend", this)) {
        spatialBlend_ = math::clamp01(blend);
    }
}

// Besides checking, this joins the mixer when the source is not in one yet. `what` names the
// calling method in the warning.
bool AudioSource::canPlay(const char* what)
{
    if (!isActiveAndEnabled()) {
        Log::warning(std::string("AudioSource.") + what + ": the source is disabled or its object inactive",
                     this);
        return false;
    }
    if (!clip) {
        Log::warning(std::string("AudioSource.") + what + ": no clip", this);
        return false;
    }
    if (!mixer_) {
        World::current().service<Mixer>().add(*this);
    }
    return true;
}

void AudioSource::play()
{
    if (!canPlay("play")) {
        return;
    }
    playing_ = true;
    paused_ = false;
    scheduled_ = false;
    position_ = 0.0;
    stamp_ = Time::unscaledTime();
    // Remembered so that advance can notice a different clip being assigned during play.
    playedClip_ = clip.get();
    ++serial_;
}

void AudioSource::playDelayed(float seconds)
{
    // Written as a negation so that NaN, like zero and negative delays, plays at once.
    if (!(seconds > 0.0f)) {
        play();
        return;
    }
    if (!canPlay("playDelayed")) {
        return;
    }
    playing_ = true;
    paused_ = false;
    scheduled_ = true;
    due_ = Time::unscaledTime() + seconds;
    position_ = 0.0;
    playedClip_ = clip.get();
    ++serial_;
}

void AudioSource::pause()
{
    if (!playing_ || paused_) {
        return;
    }
    // Brings the position up to this moment first, since advance does nothing once paused_ is set.
    // A delayed start that has just come due also becomes ordinary playing here.
    advance(Time::unscaledTime());
    paused_ = true;
    if (scheduled_) {
        // While paused, due_ holds the delay still left instead of a clock time: due at 10 and
        // paused at 7 leaves 3, and resuming at 20 makes it due at 23.
        due_ -= Time::unscaledTime();
    }
}

void AudioSource::unPause()
{
    if (!paused_) {
        return;
    }
    paused_ = false;
    // Without a new stamp, the next advance would count the paused time as played.
    stamp_ = Time::unscaledTime();
    if (scheduled_) {
        due_ += stamp_;
    }
}

void AudioSource::stop()
{
    playing_ = false;
    paused_ = false;
    scheduled_ = false;
    position_ = 0.0;
    ++serial_;
}

void AudioSource::setTime(double seconds)
{
    double length = clip ? clip->length() : 0.0;
    // Without a clip the length is 0, so the position is 0 too. Seeking to the very end is
    // allowed; the next advance of a playing source then stops it or loops it.
    position_ = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, length);
    stamp_ = Time::unscaledTime();
    ++serial_;
}

void AudioSource::advance(double now)
{
    if (!playing_ || paused_) {
        return;
    }
    AudioClip* current = clip.get();
    if (!current || current != playedClip_) {
        stop(); // the clip went away or was swapped for another
        return;
    }
    if (scheduled_) {
        if (now + kEndMargin < due_) {
            return;
        }
        scheduled_ = false;
        // Counts from the due time, not from this frame: due at 2.00 and seen at 2.01, the clip is
        // already 0.01 s in at pitch 1.
        stamp_ = due_;
    }
    // Half a second at pitch 2 moves 1 s through the clip. The lower bound matters when a start is
    // accepted up to kEndMargin early, which makes the elapsed time slightly negative.
    position_ = std::max(0.0, position_ + (now - stamp_) * pitch_);
    stamp_ = now;
    double length = current->length();
    if (position_ + kEndMargin >= length) {
        if (loop && length > 0.0) {
            // Keeps the overshoot so that loops stay in time: position 5 in a 2 s clip becomes 1.
            // The length test above avoids a remainder by zero, and a remainder within the margin
            // of the end wraps to 0.
            position_ = std::fmod(position_, length);
            if (position_ + kEndMargin >= length) {
                position_ = 0.0;
            }
        } else {
            stop();
        }
    }
}

void AudioSource::onEnable()
{
    World::current().service<Mixer>().add(*this);
    if (playOnAwake && clip) {
        play();
    }
}

AudioSource::~AudioSource()
{
    // A world torn down deletes its components without disabling them first.
    if (mixer_) {
        mixer_->remove(*this);
    }
}

void AudioSource::onDisable()
{
    // Disabling forgets the position, so enabling again does not resume; it starts over only if
    // playOnAwake is set.
    stop();
    if (mixer_) {
        mixer_->remove(*this);
    }
}

AudioSource* AudioSource::playClipAtPoint(AudioClip* clip, const Vector3& position, float volume)
{
    if (!clip) {
        Log::warning("AudioSource.playClipAtPoint: no clip");
        return nullptr;
    }
    Object* object = Object::create("One shot audio");
    object->transform().setPosition(position);
    auto* source = object->addComponent<AudioSource>();
    source->clip = clip;
    source->setSpatialBlend(1.0f);
    // Goes through the setter, so the volume is limited to 0..1, and NaN is logged and leaves the
    // source's initial volume.
    source->setVolume(volume);
    source->oneShot_ = true;
    source->play();
    return source;
}

} // namespace engine
