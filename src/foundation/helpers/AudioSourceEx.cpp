/*
 * Fades a source's volume frame by frame in coroutines that share one list per world, with an
 * entry for each source being faded. Each fade holds a token that takes the entry over under a new
 * generation number; an older fade finds its number outdated at its next step and ends. The
 * token's destructor clears the entry on whichever way the coroutine is left.
 */
#include "foundation/helpers/AudioSourceEx.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "foundation/easing/TimeEquation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Quel {

namespace {

// The running fade of each source and the volume it fades from and back to, one list a world.
struct Fades {
    explicit Fades(engine::World&) {}
    struct Entry {
        engine::InstanceId source;
        uint32_t generation;
        float base;
    };
    std::vector<Entry> entries;
    uint32_t nextGeneration = 1;

    Entry* find(engine::InstanceId source)
    {
        auto it = std::find_if(entries.begin(), entries.end(),
                               [source](const Entry& e) { return e.source == source; });
        return it == entries.end() ? nullptr : &*it;
    }
};

/// One fade's hold on its source: released when the fade ends, however it ends.
class FadeToken {
public:
    explicit FadeToken(engine::AudioSource& source)
        : fades_(engine::World::current().service<Fades>()), source_(source.id())
    {
        std::erase_if(fades_.entries,
                      [](const Fades::Entry& e) { return !engine::Instance::resolve(e.source); });
        generation_ = fades_.nextGeneration++;
        // If a fade-out from 0.8 has got to 0.4, a new fade takes 0.8 from the entry; reading
        // volume() here would make 0.4 the level to return to.
        if (Fades::Entry* running = fades_.find(source_)) {
            running->generation = generation_; // the running fade sees it has been taken over
            base_ = running->base;
        } else {
            base_ = source.volume();
            fades_.entries.push_back({source_, generation_, base_});
        }
    }
    ~FadeToken()
    {
        // The generation must match too: a fade that was taken over ends after its successor began
        // and must not remove the successor's entry.
        std::erase_if(fades_.entries, [this](const Fades::Entry& e) {
            return e.source == source_ && e.generation == generation_;
        });
    }
    FadeToken(const FadeToken&) = delete;
    FadeToken& operator=(const FadeToken&) = delete;

    float base() const { return base_; }
    /// Still this source's fade.
    bool current()
    {
        const Fades::Entry* e = fades_.find(source_);
        return e && e->generation == generation_;
    }

private:
    Fades& fades_;
    engine::InstanceId source_;
    uint32_t generation_ = 0;
    float base_ = 1.0f;
};

} // namespace

engine::Routine AudioSourceEx::fadeIn(engine::AudioSource* audio, float fadeOutTime)
{
    engine::Ref<engine::AudioSource> source(audio);
    if (!source) {
        co_return;
    }
    FadeToken token(*source);
    source->play();
    const float e = token.base();
    for (float v : TimeEquation().linear().playRealtime(fadeOutTime)) {
        // The source can go, or another fade can begin, while this one is suspended, so both are
        // checked again before each write.
        if (!source || !token.current()) {
            co_return;
        }
        source->setVolume(engine::math::lerp(0.0f, e, v));
        co_await engine::nextFrame();
    }
}

engine::Routine AudioSourceEx::fadeOut(engine::AudioSource* audio, float fadeOutTime)
{
    engine::Ref<engine::AudioSource> source(audio);
    if (!source) {
        co_return;
    }
    FadeToken token(*source);
    const float b = token.base();
    for (float v : TimeEquation().linear().playRealtime(fadeOutTime)) {
        if (!source || !token.current()) {
            co_return;
        }
        source->setVolume(engine::math::lerp(b, 0.0f, v));
        co_await engine::nextFrame();
    }
    // The loop suspends after its last step as well, hence one more check. Stopping comes before
    // the volume is restored, so the sound does not come back at full level.
    if (source && token.current()) {
        source->stop();
        source->setVolume(b);
    }
}

} // namespace Quel
