/*
 * Stores rotation keys for named bones, reads them from JSON and computes a bone's rotation at a
 * given time. A reader registered during static initialisation parses the bytes and passes the
 * document to fromJson, which takes the length and the loop flag before the curves, because the
 * key checks and setCurve depend on them. setCurve establishes what sample relies on: at least one
 * key, strictly ascending times and normalised rotations. sample then picks the segment around the
 * time and runs a spline through its two keys, shaped by the keys on either side.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Codec.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

// A key that keeps the shorter way round from `near`: q and -q are the same rotation.
Quaternion sameSide(const Quaternion& q, const Quaternion& near)
{
    return glm::dot(q, near) < 0.0f ? -q : q;
}

// Cubic Hermite between p0 and p1 with tangents m0, m1 (per second) over h seconds, at s in [0, 1].
Quaternion hermite(const Quaternion& p0, const Quaternion& m0, const Quaternion& p1, const Quaternion& m1,
                   float h, float s)
{
    // The weights are 1, 0, 0, 0 at s = 0, giving p0, and give p1 at s = 1. Halfway they are 0.5,
    // 0.125, 0.5 and -0.125. The tangents are per second while s runs from 0 to 1, hence the
    // factor h.
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    Quaternion q = p0 * h00 + m0 * (h10 * h) + p1 * h01 + m1 * (h11 * h);
    // A weighted sum of unit quaternions is in general not unit. If the terms nearly cancel there
    // is no direction to normalise, and p0 stands in.
    float len = glm::length(q);
    return len > 1e-6f ? q / len : p0;
}

// Three numbers are Euler angles, four a quaternion; out is written on success alone.
bool readRotation(const json& j, Quaternion& out)
{
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        return false;
    }
    for (const json& v : j) {
        if (!numberFits<float>(v)) {
            return false;
        }
    }
    if (j.size() == 3) {
        out = math::euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return true;
    }
    // The file order is x, y, z, w, but the constructor takes w first.
    Quaternion q(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    float len = glm::length(q);
    // The negated comparison also catches NaN. Components such as 1e30 fit a float, yet their
    // squares overflow to an infinite length, which the second test refuses.
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        return false;
    }
    out = q / len;
    return true;
}

[[maybe_unused]] const bool kClipReader = [] {
    Resources::registerReader<AnimationClip>(
        {".anim.json"}, [](std::span<const uint8_t> bytes, const std::string&, const std::string& origin) {
            // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
            json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (doc.is_discarded()) {
                Log::error("clip is no JSON  file=" + origin);
                return std::unique_ptr<Instance>();
            }
            return std::unique_ptr<Instance>(AnimationClip::fromJson(doc, origin));
        });
    return true;
}();

} // namespace

// A refused value, NaN included, leaves the old length in place. Set the length and the loop flag
// before adding curves: setCurve judges the last key by both, and stored curves are not checked
// again here.
void AnimationClip::setLength(float seconds)
{
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::error("clip length <= 0  clip=" + name());
        return;
    }
    length_ = seconds;
}

void AnimationClip::setCurve(std::string bone, std::vector<float> times, std::vector<Quaternion> rotations)
{
    if (times.empty() || times.size() != rotations.size()) {
        Log::error("clip curve needs one rotation a time  clip=" + name() + "  bone=" + bone);
        return;
    }
    for (std::size_t i = 1; i < times.size(); ++i) {
        // Equal times are refused too, since sample divides by the time between two keys.
        if (!(times[i] > times[i - 1])) {
            Log::error("clip key times do not ascend  clip=" + name() + "  bone=" + bone);
            return;
        }
    }
    for (Quaternion& q : rotations) {
        q = glm::normalize(q);
    }
    // In a loop of length 1, keys at 0, 0.5 and 1 become 0 and 0.5, and the first key serves again
    // at 1. Keeping the last would put two keys at one moment and leave a segment of zero length.
    // The size test makes sure one key remains.
    if (loop_ && times.size() > 1 && times.back() >= length_ - 1e-5f) {
        times.pop_back();
        rotations.pop_back();
    }
    // The search must come before bone is moved from. Replacing in place keeps the curve's index,
    // so indices used with sample stay valid.
    auto same =
        std::find_if(curves_.begin(), curves_.end(), [&](const BoneCurve& c) { return c.bone == bone; });
    BoneCurve curve{std::move(bone), std::move(times), std::move(rotations)};
    if (same != curves_.end()) {
        *same = std::move(curve);
    } else {
        curves_.push_back(std::move(curve));
    }
}

// The index is not checked; it must be below curves().size().
Quaternion AnimationClip::sample(std::size_t index, float seconds) const
{
    const BoneCurve& c = curves_[index];
    const long n = static_cast<long>(c.times.size());
    if (n == 1) {
        return c.rotations[0];
    }
    // Key k of the endless sequence: a looping curve repeats every length, one that does not
    // repeats its end keys with zero tangents.
    auto timeOf = [&](long k) {
        if (!loop_) {
            return c.times[std::clamp(k, 0L, n - 1)];
        }
        // Division rounded down, which C++ does not do for negative numbers. With n = 3, k = -1
        // gives wraps = -1 and so the last key's time less one length; k = 3 gives the first key's
        // time plus one length.
        long wraps = k >= 0 ? k / n : -((-k + n - 1) / n);
        return c.times[k - wraps * n] + static_cast<float>(wraps) * length_;
    };
    auto keyOf = [&](long k) {
        if (!loop_) {
            return c.rotations[std::clamp(k, 0L, n - 1)];
        }
        long m = k % n;
        return c.rotations[m < 0 ? m + n : m];
    };

    float t = seconds;
    long i = 0;
    if (loop_) {
        t = math::repeat(seconds, length_);
        // The segment that holds t: the last key at or before it (wrapping behind the first key).
        auto after = std::upper_bound(c.times.begin(), c.times.end(), t);
        // Before the first key i is -1. With length 1, keys at 0.2 and 0.7 and t = 0.1, the
        // segment runs from 0.7 - 1 = -0.3 to 0.2, so s = 0.4 / 0.5 = 0.8.
        i = static_cast<long>(after - c.times.begin()) - 1;
    } else {
        // Besides holding the end keys, these two returns keep i between 0 and n - 2, so the
        // segment has a real key at both ends.
        if (t <= c.times.front()) {
            return c.rotations.front();
        }
        if (t >= c.times.back()) {
            return c.rotations.back();
        }
        auto after = std::upper_bound(c.times.begin(), c.times.end(), t);
        i = static_cast<long>(after - c.times.begin()) - 1;
    }

    float t0 = timeOf(i);
    float t1 = timeOf(i + 1);
    Quaternion p0 = keyOf(i);
    // Signs are matched outward from p0. pNext is compared with p1 and not with p0, because p1 may
    // just have been negated; a mismatch would bend the curve the long way round.
    Quaternion p1 = sameSide(keyOf(i + 1), p0);
    Quaternion pPrev = sameSide(keyOf(i - 1), p0);
    Quaternion pNext = sameSide(keyOf(i + 2), p1);

    auto tangent = [&](long k, const Quaternion& before, const Quaternion& after) {
        if (!loop_ && (k <= 0 || k >= n - 1)) {
            return Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
        }
        // The slope between the two neighbours over the time between them, so uneven key spacing
        // is allowed for. Adjoining segments get the same tangent at a shared key up to sign,
        // which keeps the motion smooth across it.
        float span = timeOf(k + 1) - timeOf(k - 1);
        return (after - before) * (1.0f / span);
    };
    Quaternion m0 = tangent(i, pPrev, p1);
    Quaternion m1 = tangent(i + 1, p0, pNext);
    float h = t1 - t0;
    float s = math::clamp01((t - t0) / h);
    return hermite(p0, m0, p1, m1, h, s);
}

// A bad length or a curves member of the wrong type rejects the file. A bad loop value is logged
// and the clip kept, a bad curve is dropped alone, and a file without curves gives a clip with
// none.
std::unique_ptr<AnimationClip> AnimationClip::fromJson(const json& doc, const std::string& origin)
{
    if (!doc.is_object()) {
        Log::error("clip is no JSON object  file=" + origin);
        return nullptr;
    }
    auto clip = std::make_unique<AnimationClip>();
    if (auto it = doc.find("length"); it != doc.end()) {
        if (!numberFits<float>(*it) || !(it->get<float>() > 0.0f)) {
            Log::error("clip length <= 0  file=" + origin);
            return nullptr;
        }
        clip->length_ = it->get<float>();
    }
    if (!readMember(doc, "loop", clip->loop_)) {
        Log::error("clip loop is no true or false  file=" + origin);
    }
    auto curves = doc.find("curves");
    if (curves == doc.end()) {
        return clip;
    }
    if (!curves->is_object()) {
        Log::error("clip curves is no JSON object  file=" + origin);
        return nullptr;
    }
    for (const auto& [bone, keys] : curves->items()) {
        std::vector<float> times;
        std::vector<Quaternion> rotations;
        bool ok = keys.is_array() && !keys.empty();
        for (std::size_t k = 0; ok && k < keys.size(); ++k) {
            const json& key = keys[k];
            Quaternion q;
            ok = key.is_array() && key.size() == 2 && numberFits<float>(key[0]) && readRotation(key[1], q);
            if (ok) {
                float time = key[0].get<float>();
                // The tolerance admits a last key rounded to just above the length, and it matches
                // the one by which setCurve recognises a loop's closing key. A failed key ends the
                // loop, and the curve's partial lists are thrown away.
                ok = time >= 0.0f && time <= clip->length_ + 1e-5f && (times.empty() || time > times.back());
                times.push_back(time);
                rotations.push_back(q);
            }
        }
        if (!ok) {
            Log::error("clip curve skipped: keys are [seconds, [x, y, z]] or [seconds, [x, y, z, w]] with "
                       "ascending times within the length  bone=" +
                       bone + "  file=" + origin);
            continue;
        }
        clip->setCurve(bone, std::move(times), std::move(rotations));
    }
    return clip;
}

} // namespace engine
