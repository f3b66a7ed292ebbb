#include "engine/audio/MixBus.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {
namespace {

// The limiter is the identity up to the knee and bends towards the ceiling above it, with slope 1 at
// the knee so the bend is not heard as a corner; the ceiling stays short of full scale in float.
constexpr float kLimiterKnee = 0.8f;
constexpr float kLimiterCeiling = 0.98f;

float sampleAt(const ClipData& clip, int64_t frame, int channel, bool loop)
{
    int64_t frames = clip.frames();
    if (frame >= frames || frame < 0) {
        if (!loop || frames == 0) {
            return 0.0f;
        }
        frame = (frame % frames + frames) % frames;
    }
    return clip
        .samples[static_cast<std::size_t>(frame * clip.channels + std::min(channel, clip.channels - 1))];
}

// Catmull-Rom through four neighbouring frames: far fewer mirror images above the clip's band than
// a straight line between two, for little more work.
float interpolate(const ClipData& clip, int64_t whole, float t, int channel, bool loop)
{
    float a = sampleAt(clip, whole - 1, channel, loop);
    float b = sampleAt(clip, whole, channel, loop);
    float c = sampleAt(clip, whole + 1, channel, loop);
    float d = sampleAt(clip, whole + 2, channel, loop);
    return b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
}

} // namespace

float MixBus::limit(float x)
{
    float a = std::fabs(x);
    if (a <= kLimiterKnee) {
        return x;
    }
    float room = kLimiterCeiling - kLimiterKnee;
    return std::copysign(kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room), x);
}

void MixBus::exchange(std::vector<Voice>& voices)
{
    for (Voice& v : voices) {
        auto old =
            std::find_if(voices_.begin(), voices_.end(), [&](const Voice& o) { return o.key == v.key; });
        if (old != voices_.end() && old->serial == v.serial && old->clip == v.clip) {
            v.cursor = old->cursor;
            v.ended = old->ended;
            v.fresh = false;
            v.heardLeft = old->heardLeft;
            v.heardRight = old->heardRight;
        } else {
            v.cursor = v.clip ? v.start * v.clip->frequency : 0.0;
            v.ended = false;
            v.fresh = true;
        }
    }
    voices_.swap(voices);
}

void MixBus::mixVoice(Voice& v, float* out, int frames)
{
    const ClipData& clip = *v.clip;
    int64_t length = clip.frames();
    if (length == 0) {
        v.ended = true;
        return;
    }
    double step = static_cast<double>(clip.frequency) / frequency_ * std::max(v.pitch, 0.0f);
    // A voice that starts plays at its gain at once (the clip has its own attack); one that goes on
    // ramps from what was heard.
    float fromLeft = v.fresh ? v.gainLeft : v.heardLeft;
    float fromRight = v.fresh ? v.gainRight : v.heardRight;
    v.fresh = false;
    float dl = (v.gainLeft - fromLeft) / static_cast<float>(frames);
    float dr = (v.gainRight - fromRight) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        if (!v.loop && v.cursor >= static_cast<double>(length)) {
            v.ended = true;
            break;
        }
        auto whole = static_cast<int64_t>(v.cursor);
        float t = static_cast<float>(v.cursor - static_cast<double>(whole));
        float left = interpolate(clip, whole, t, 0, v.loop);
        float right = clip.channels == 1 ? left : interpolate(clip, whole, t, 1, v.loop);
        float gl = fromLeft + dl * static_cast<float>(i + 1);
        float gr = fromRight + dr * static_cast<float>(i + 1);
        out[2 * i] += left * gl;
        out[2 * i + 1] += right * gr;
        v.cursor += step;
        if (v.loop && v.cursor >= static_cast<double>(length)) {
            v.cursor = std::fmod(v.cursor, static_cast<double>(length));
        }
    }
    v.heardLeft = v.gainLeft;
    v.heardRight = v.gainRight;
}

void MixBus::render(float* out, int frames)
{
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    for (Voice& v : voices_) {
        if (v.clip && !v.paused && !v.ended) {
            mixVoice(v, out, frames);
        }
    }
    for (int i = 0; i < 2 * frames; ++i) {
        out[i] = limit(out[i]);
    }
}

} // namespace engine::audio
