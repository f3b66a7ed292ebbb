/*
 * Plays a GIF on the picture or mesh of its own object. `start` runs `loadE`, which looks for the
 * bytes in several places and passes them to `CreateGifFrames`; from then on `update` polls the
 * decode and, once it has succeeded, moves the timer and calls `ApplyFrame`. The textures belong
 * to `m_GifFrames`, while the sprites cut from them are kept in `m_Sprites`. Sprites must
 * therefore be released whenever the frames are replaced or dropped.
 */
#include "ui/images/GifTexture.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resource.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

#include <optional>

REGISTER_TYPE(Quel::UI::GifTexture);

namespace Quel::UI {

namespace {

/// Downloads and files are bounded alike: the time-out of the game's other downloads, and a size
/// no animation of ours comes near.
constexpr double kTimeoutSeconds = 15.0;
constexpr std::size_t kMaxBytes = 32u << 20;

bool isUrl(const std::string& s)
{
    return s.starts_with("http://") || s.starts_with("https://") || s.starts_with("file://");
}

} // namespace

void GifTexture::reflect(engine::Type<GifTexture>& type)
{
    type.field("m_GifFileNameOrUrl", &GifTexture::m_GifFileNameOrUrl)
        .field("m_EnableAsyncLoading", &GifTexture::m_EnableAsyncLoading)
        .field("m_EnableAtlas", &GifTexture::m_EnableAtlas)
        .field("m_MaxTextureSize", &GifTexture::m_MaxTextureSize)
        .field("m_ShrinkFrameToFitTexture", &GifTexture::m_ShrinkFrameToFitTexture)
        .field("m_MaxTextureCount", &GifTexture::m_MaxTextureCount)
        .field("m_ExcludeFirstFrameFromAtlas", &GifTexture::m_ExcludeFirstFrameFromAtlas)
        .field("m_Speed", &GifTexture::m_Speed)
        .field("m_Timer", &GifTexture::m_Timer)
        .field("m_CurrentFrameIndex", &GifTexture::m_CurrentFrameIndex)
        .field("m_CurrentDelay", &GifTexture::m_CurrentDelay)
        .method("ApplyFrame", &GifTexture::ApplyFrame);
}

GifTexture::~GifTexture()
{
    // A destructor's body runs before its members are destroyed, so the sprites go while the
    // textures they use still exist.
    releaseSprites();
}

void GifTexture::releaseSprites()
{
    for (auto& [index, sprite] : m_Sprites) {
        delete sprite.get();
    }
    m_Sprites.clear();
}

void GifTexture::start()
{
    startRoutine(loadE());
}

engine::Routine GifTexture::loadE()
{
    // This is a reference to the member, so a name changed during a download is used from the next
    // base on.
    const std::string& name = m_GifFileNameOrUrl;
    std::optional<std::vector<uint8_t>> bytes;
    const std::string bases[] = {"", engine::Folders::dataPath(), engine::Folders::streamingAssetsPath(),
                                 engine::Folders::persistentDataPath()};
    // The bare name comes first and counts only if it is a URL or an absolute path. For "anim.gif"
    // that try is skipped and the three folders follow in order; the first source that yields
    // bytes ends the search. The URL test is made on the joined path, so a folder that is itself a
    // URL leads to a download.
    for (const std::string& base : bases) {
        const std::string path = base.empty() ? name : base + "/" + name;
        if (isUrl(path)) {
            engine::WebRequest request = engine::WebRequest::get(path, kTimeoutSeconds, kMaxBytes);
            // Waiting a frame between checks lets the game run on during the download.
            while (!request.isDone()) {
                co_await engine::nextFrame();
            }
            if (request.result() == engine::WebRequest::Result::Done) {
                bytes = request.bytes();
                break;
            }
        } else if (path.starts_with("/")) {
            // An absolute path is a source of its own, read as a file; a missing one is the next try.
            if (engine::files::exists(path)) {
                bytes = engine::files::readBytesCapped(path, kMaxBytes);
            }
            if (bytes) {
                break;
            }
        }
    }
    // Resources are the last resort and are asked for the name as given, without a folder.
    if (!bytes) {
        if (auto* asset = engine::Resources::load<engine::TextAsset>(name)) {
            bytes = asset->bytes();
        }
    }
    // With nothing found `m_GifFrames` stays unset, so `update` does nothing and the object keeps
    // the look it had.
    if (!bytes) {
        engine::Log::warning("Can't open Gif file \"" + name + "\" for object: " + object().name(), this);
        co_return;
    }
    CreateGifFrames(std::move(*bytes));
}

void GifTexture::CreateGifFrames(std::vector<uint8_t> bytes)
{
    releaseSprites();
    GifFrames::Settings settings;
    settings.enableAtlas = m_EnableAtlas;
    settings.maxTextureSize = m_MaxTextureSize;
    settings.shrinkFrameToFitTexture = m_ShrinkFrameToFitTexture;
    settings.maxTextureCount = m_MaxTextureCount;
    settings.excludeFirstFrameFromAtlas = m_ExcludeFirstFrameFromAtlas;
    m_GifFrames = std::make_unique<GifFrames>(settings, m_GifFileNameOrUrl);
    // Index -1 makes the step in `update` land on (-1 + 1) % count = 0, so playback starts at the
    // first frame without a special case.
    m_CurrentFrameIndex = -1;
    m_CurrentDelay = 0;
    m_Timer = 0;
    m_GifFrames->load(std::move(bytes), m_EnableAsyncLoading);
}

void GifTexture::update()
{
    if (!m_GifFrames) {
        return;
    }
    m_GifFrames->poll();
    switch (m_GifFrames->state()) {
    case GifFrames::State::Failed:
        // Dropping the frames makes later updates return at once; a failed GIF is not tried again,
        // and what was on show stays.
        releaseSprites();
        m_GifFrames.reset();
        break;
    case GifFrames::State::InProgress:
        if (m_CurrentFrameIndex < 0 && m_GifFrames->loadedCount() > 0) {
            ApplyFrame(0);
        }
        break;
    case GifFrames::State::Succeeded: {
        // Before the first frame the delay is 0, so frame 0 shows in the first frame played.
        m_Timer += engine::Time::deltaTime() * m_Speed;
        // The surplus is carried over: with a delay of 0.1, a timer of 0.05 plus a step of 0.07
        // shows the next frame and leaves 0.02. One update moves at most one frame on, so after a
        // long pause the surplus is used up over the following updates instead of skipping frames.
        // A speed of 0 shows frame 0 and then holds it if its delay is above 0.
        if (m_Timer >= m_CurrentDelay) {
            m_Timer -= m_CurrentDelay;
            ApplyFrame((m_CurrentFrameIndex + 1) % m_GifFrames->frameCount());
        }
        break;
    }
    case GifFrames::State::Idle:
        break;
    }
}

void GifTexture::ApplyFrame(int frameIndex)
{
    // This can be called from outside at any time, so an index out of range, or a call before the
    // frames are ready, leaves picture, index and delay as they are.
    const GifFrames::Frame* frame = m_GifFrames ? m_GifFrames->frame(frameIndex) : nullptr;
    if (!frame || !frame->texture) {
        return;
    }
    m_CurrentFrameIndex = frameIndex;
    m_CurrentDelay = frame->delay;
    engine::Texture2D* texture = frame->texture;
    const float tw = static_cast<float>(texture->width());
    const float th = static_cast<float>(texture->height());
    const engine::Rect& r = frame->rect;

    // The three component kinds are handled independently of each other. A frame of 500x400 at
    // (1000, 400) in a texture of 2000x2000 gets the UV rectangle (0.5, 0.2, 0.25, 0.2).
    if (auto* raw = getComponent<engine::RawImage>()) {
        engine::RectTransform& rect = raw->rectTransform();
        rect.setSizeDelta(calculateSizeDelta(rect.sizeDelta(), r.width, r.height));
        raw->setTexture(texture);
        raw->setUVRect(engine::Rect{r.x / tw, r.y / th, r.width / tw, r.height / th});
    }
    if (auto* image = getComponent<engine::Image>()) {
        engine::RectTransform& rect = image->rectTransform();
        rect.setSizeDelta(calculateSizeDelta(rect.sizeDelta(), r.width, r.height));
        // The lookup adds an empty entry for a new index, which is filled once and reused each
        // time the animation comes round. The key is only the index, so entries are valid just for
        // the current `m_GifFrames`.
        engine::Ref<engine::Sprite>& sprite = m_Sprites[frameIndex];
        if (!sprite) {
            sprite = new engine::Sprite(texture, r, engine::Vector2(0.0f));
        }
        image->setSprite(sprite.get());
    }
    if (auto* renderer = getComponent<engine::MeshRenderer>()) {
        if (engine::Material* material = renderer->material()) {
            material->setMainTexture(texture);
            // A mesh selects its part of the shared texture by the same fractions, given as offset
            // and scale.
            material->setMainTextureOffset(engine::Vector2(r.x / tw, r.y / th));
            material->setMainTextureScale(engine::Vector2(r.width / tw, r.height / th));
        }
    }
}

engine::Vector2 GifTexture::calculateSizeDelta(engine::Vector2 oldSize, float texWidth, float texHeight)
{
    // A frame with no size, or a box with none, gives nothing to fit.
    if (texWidth <= 0 || texHeight <= 0) {
        return oldSize;
    }
    // Cross-multiplying compares the two aspect ratios without dividing by a box edge that may be
    // 0. For a box of 200x100 and a frame of 50x50, 10000 > 5000 means the box is too wide, and it
    // becomes 100x100. Only the excess edge shrinks, so the result stays within the old box, and
    // as all frames share one size, later frames change it by rounding at most.
    const float wide = oldSize.x * texHeight;
    const float tall = oldSize.y * texWidth;
    if (wide > tall) {
        return engine::Vector2(oldSize.y * texWidth / texHeight, oldSize.y);
    }
    if (wide < tall) {
        return engine::Vector2(oldSize.x, oldSize.x * texHeight / texWidth);
    }
    return oldSize;
}

} // namespace Quel::UI
