/*
 * Plays a list of sprites as a slideshow, fading each new slide in on `imageB` and then putting it
 * on `imageA`. `play` resets the state and starts `playE`, which calls `loadE` for each slide and
 * waits between slides. `loadE` loads a slide or takes it from `sprites`, moves `vIndex` on and
 * runs the fade. A click only sets `clicked`, which `playE` picks up on its next turn.
 */
#include "ui/images/ImagePlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "foundation/easing/TimeEquation.h"

REGISTER_TYPE(Quel::UI::ImagePlayer);

namespace Quel::UI {

namespace {

engine::Color white(float alpha)
{
    return engine::Color(1.0f, 1.0f, 1.0f, alpha);
}

} // namespace

void ImagePlayer::reflect(engine::Type<ImagePlayer>& type)
{
    type.field("basePath", &ImagePlayer::basePath)
        .field("images", &ImagePlayer::images)
        .field("autoPlay", &ImagePlayer::autoPlay)
        .field("rate", &ImagePlayer::rate)
        .field("aTime", &ImagePlayer::aTime)
        .field("imageA", &ImagePlayer::imageA)
        .field("imageB", &ImagePlayer::imageB)
        .field("vIndex", &ImagePlayer::vIndex)
        .field("click2Next", &ImagePlayer::click2Next)
        .field("clicked", &ImagePlayer::clicked)
        .method("play", &ImagePlayer::play)
        .method("stop", &ImagePlayer::stop)
        .method("playE", &ImagePlayer::playE)
        .method("loadE", &ImagePlayer::loadE);
}

void ImagePlayer::awake()
{
    // Images that are already assigned are kept; only missing ones are looked up, `imageB` on the
    // first child.
    if (!imageA) {
        imageA = getComponent<engine::Image>();
    }
    if (!imageB && object().childCount() > 0) {
        imageB = object().child(0)->getComponent<engine::Image>();
    }
    if (!imageA) {
        engine::Log::error("imageA == null", this);
    }
    if (!imageB) {
        engine::Log::error("imageB == null", this);
    }
}

void ImagePlayer::onEnable()
{
    // Alpha 0 hides both images until the first slide arrives.
    for (engine::Image* image : {imageA.get(), imageB.get()}) {
        if (image) {
            image->setColor(white(0.0f));
        }
    }
    if (autoPlay) {
        play();
    }
}

void ImagePlayer::onDisable()
{
    for (const Ref<engine::Sprite>& sprite : sprites) {
        if (engine::Sprite* s = sprite.get()) {
            // Read before the sprite is unloaded, since the texture is reached through it.
            engine::Texture* texture = s->texture();
            engine::Resources::unload(s);
            engine::Resources::unload(texture);
        }
    }
    sprites.clear();
}

void ImagePlayer::play()
{
    // The old loop is stopped before the list is emptied, so it can't add slides to the new run.
    stopAllRoutines();
    sprites.clear();
    vIndex = 0;
    clicked = false;
    if (images.empty()) {
        return;
    }
    startRoutine(playE());
}

void ImagePlayer::stop()
{
    stopAllRoutines();
}

// Has no end of its own unless an awaited step fails to return; `stop` or a new `play` ends it.
engine::Routine ImagePlayer::playE()
{
    co_await loadE();
    // Noted after the fade, so `rate` counts from the moment a slide is fully shown: with a rate
    // of 3, a slide finished at 10 s is followed at 13 s at the earliest.
    double noted = engine::Time::time();
    for (;;) {
        // Every turn waits a frame, so a slide that cannot be loaded never holds the frame up.
        co_await engine::nextFrame();
        // A click cuts the wait short. One made during a load or fade stays set and takes effect
        // on the first turn afterwards.
        if (clicked) {
            clicked = false;
        } else if (engine::Time::time() < noted + rate) {
            continue;
        }
        co_await loadE();
        noted = engine::Time::time();
    }
}

engine::Routine ImagePlayer::loadE()
{
    if (images.empty()) {
        co_return;
    }
    // `vIndex` is a reflected field and may hold any value, so it is checked before it is used as
    // an index.
    if (vIndex < 0 || vIndex >= static_cast<int>(images.size())) {
        vIndex = 0;
    }
    const auto index = static_cast<std::size_t>(vIndex);
    // Empty when this slide was not loaded yet or its sprite has since been destroyed; either way
    // it is loaded again.
    Ref<engine::Sprite> slide = index < sprites.size() ? sprites[index] : nullptr;
    if (!slide) {
        const std::string name = basePath + images[index];
        engine::ResourceRequest request = engine::Resources::loadAsync<engine::Sprite>(name);
        co_await request;
        slide = request.assetAs<engine::Sprite>();
        if (!slide) {
            engine::Log::error("async.asset == null  path=" + name, this);
            co_return;
        }
        // An existing slot is refilled. When slides load in order from 0, a new one has an index
        // equal to the list's size, so appending puts it in its own slot.
        if (index < sprites.size()) {
            sprites[index] = slide;
        } else {
            sprites.push_back(slide);
        }
    }
    // Moves on only once the slide is there, and wraps: with three images, 2 is followed by 0.
    vIndex = (vIndex + 1) % static_cast<int>(images.size());

    if (engine::Image* b = imageB.get()) {
        b->setSprite(slide.get());
        // Made transparent before the first wait, so the new slide doesn't flash up before its
        // fade.
        b->setColor(white(0.0f));
        for (float v : TimeEquation().linear().playRealtime(aTime)) {
            b->setColor(white(v));
            co_await engine::nextFrame();
        }
        // No wait lies between hiding `imageB` and showing the slide on `imageA`, so no frame is
        // drawn without it. Without an `imageB` the slide changes at once.
        b->setColor(white(0.0f));
    }
    if (engine::Image* a = imageA.get()) {
        a->setColor(white(1.0f));
        a->setSprite(slide.get());
    }
}

void ImagePlayer::onPointerClick(engine::PointerEventData&)
{
    if (click2Next) {
        clicked = true;
    }
}

} // namespace Quel::UI
