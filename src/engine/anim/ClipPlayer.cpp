/*
 * Runs a clock for one clip and poses the object's hierarchy from it. play chooses the clip and
 * rewinds, update advances the time, samples the clip into a pose and applies it, and stop only
 * clears the playing flag, leaving the bones where they are. Enabling the player adds it to the
 * AnimationSystem and disabling removes it.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"

namespace engine {

REGISTER_TYPE(engine::ClipPlayer);

namespace {

// Only the part after the last slash counts as short name: "props/door/Open" answers to "Open" but
// not to "door/Open".
bool answersTo(const AnimationClip& clip, const std::string& name)
{
    const std::string& full = clip.name();
    std::size_t slash = full.rfind('/');
    return full == name ||
           (slash != std::string::npos && full.compare(slash + 1, std::string::npos, name) == 0);
}

} // namespace

void ClipPlayer::reflect(Type<ClipPlayer>& type)
{
    using P = ClipPlayer;
    type.field("clips", &P::clips)
        .field("clip", &P::clip)
        .field("playAutomatically", &P::playAutomatically)
        .method("play", &P::play)
        .method("stop", &P::stop)
        .method("setSpeed", &P::setSpeed);
}

void ClipPlayer::awake()
{
    if (playAutomatically && clip) {
        play();
    }
}

void ClipPlayer::onEnable()
{
    World::current().service<AnimationSystem>().add(*this);
}

void ClipPlayer::onDisable()
{
    // The world or its animation system may be absent at this point, so both are tested; onEnable
    // takes them for granted.
    if (World* w = World::currentOrNull()) {
        if (auto* system = w->findService<AnimationSystem>()) {
            system->remove(*this);
        }
    }
}

AnimationClip* ClipPlayer::find(const std::string& name) const
{
    // The default clip is tried first, so it wins over an entry of the list that answers to the
    // same name.
    if (clip && answersTo(*clip, name)) {
        return clip.get();
    }
    for (const Ref<AnimationClip>& c : clips) {
        if (c && answersTo(*c, name)) {
            return c.get();
        }
    }
    return nullptr;
}

bool ClipPlayer::play(const std::string& name)
{
    AnimationClip* chosen = name.empty() ? clip.get() : find(name);
    // A failed lookup returns before any field changes, so a clip already playing goes on.
    if (!chosen) {
        Log::warning("ClipPlayer has no such clip  clip=" + (name.empty() ? std::string("(default)") : name),
                     this);
        return false;
    }
    current_ = chosen;
    time_ = 0.0f;
    playing_ = true;
    return true;
}

void ClipPlayer::stop()
{
    playing_ = false;
}

bool ClipPlayer::isPlaying(const std::string& name) const
{
    return playing_ && current_ && answersTo(*current_, name);
}

float ClipPlayer::speed(const std::string& name) const
{
    for (const auto& [clipName, value] : speeds_) {
        if (clipName == name) {
            return value;
        }
    }
    return 1.0f;
}

void ClipPlayer::setSpeed(const std::string& name, float speed)
{
    for (auto& [clipName, value] : speeds_) {
        if (clipName == name) {
            value = speed;
            return;
        }
    }
    speeds_.emplace_back(name, speed);
}

void ClipPlayer::update(float deltaSeconds)
{
    AnimationClip* c = current_.get();
    if (!playing_ || !c) {
        playing_ = false;
        return;
    }
    if (!skeleton_.isBound()) {
        skeleton_.bind(object(), true);
    }
    float rate = 1.0f;
    // Speeds are stored by name and matched as in find, so a short name works too. The first entry
    // that answers wins.
    for (const auto& [name, value] : speeds_) {
        if (answersTo(*c, name)) {
            rate = value;
            break;
        }
    }
    time_ += deltaSeconds * rate;
    // With a length of 2, a step from 1.9 to 2.1 is cut back to 2 and playing ends, but the code
    // below still applies that last pose.
    if (!c->isLooping() && (time_ >= c->length() || time_ < 0.0f)) {
        time_ = math::clamp(time_, 0.0f, c->length());
        playing_ = false;
    }
    // Clearing the marks keeps bones keyed by an earlier clip from being written again. Both
    // arrays must match the skeleton's size.
    pose_.assign(skeleton_.size(), Quaternion{});
    keyed_.assign(skeleton_.size(), 0);
    skeleton_.sample(*c, time_, pose_, keyed_);
    skeleton_.apply(pose_, keyed_);
}

} // namespace engine
