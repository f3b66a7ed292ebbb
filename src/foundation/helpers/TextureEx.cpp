/*
 * Moves pixels between render textures, Texture2D objects, byte arrays and files. Reading a render
 * texture makes it the active target for a moment and copies it into a Texture2D; writing to one
 * fills a temporary Texture2D and blits it. codecOf picks the file format from the path for both
 * getData and setData, so saving and loading under one path agree. The coroutine form of save
 * reads and encodes on the calling side and leaves only the file write to a shared thread.
 */
#include "foundation/helpers/TextureEx.h"

#include "foundation/core/AutoDelectObject.h"
#include "foundation/core/Task.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Files.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <stdexcept>

namespace Quel {

namespace Log = engine::Log;
using engine::RenderTexture;
using engine::Texture2D;

namespace {

enum class Codec { Jpg, Png, Raw };

// A marker counts after the first character only: ".jpg" alone is a file named so, not an ending.
Codec codecOf(const std::string& path)
{
    auto after = [&](const char* marker) {
        std::size_t at = path.find(marker);
        return at != std::string::npos && at > 0;
    };
    // The marker is looked for in the whole path, not just at its end, and JPG is tested first:
    // "a.jpg.png" counts as Jpg.
    if (after(".jpg") || after(".jpeg")) {
        return Codec::Jpg;
    }
    return after(".png") ? Codec::Png : Codec::Raw;
}

/// Makes a render texture the active target for as long as it lives.
class ActiveTarget {
public:
    // The previous target is stored before the body replaces it; the destructor restores it on
    // every way out, exceptions included, so uses can nest.
    explicit ActiveTarget(RenderTexture* target) : previous_(RenderTexture::active())
    {
        RenderTexture::setActive(target);
    }
    ~ActiveTarget() { RenderTexture::setActive(previous_); }
    ActiveTarget(const ActiveTarget&) = delete;
    ActiveTarget& operator=(const ActiveTarget&) = delete;

private:
    RenderTexture* previous_;
};

using engine::describe;

} // namespace

void TextureEx::clear(RenderTexture* renderTexture, const engine::Color& color)
{
    ActiveTarget active(renderTexture);
    // The first flag is for depth and the second for colour; clearDepth swaps them, and the colour
    // it passes has no effect.
    engine::Graphics::clear(false, true, color);
}

void TextureEx::clearDepth(RenderTexture* renderTexture)
{
    ActiveTarget active(renderTexture);
    engine::Graphics::clear(true, false, engine::Color::clear);
}

Texture2D* TextureEx::newTempTexture2D(int width, int height)
{
    // The caller owns the new texture. Helpers that need it only briefly put it under an
    // AutoDelectObject.
    auto* texture = new Texture2D(width, height);
    texture->name = "TempTexture2D";
    return texture;
}

Texture2D* TextureEx::getTexture2D(RenderTexture* renderTexture)
{
    Texture2D* texture = newTempTexture2D(renderTexture->width(), renderTexture->height());
    texture->name = renderTexture->name;
    return getTexture2D(renderTexture, texture);
}

Texture2D* TextureEx::getTexture2D(RenderTexture* renderTexture, Texture2D* texture)
{
    ActiveTarget active(renderTexture);
    // Reads the whole render texture to the lower left corner of `texture`, whose own size is not
    // checked or changed here.
    texture->readPixels(engine::Rect{0.0f, 0.0f, static_cast<float>(renderTexture->width()),
                                     static_cast<float>(renderTexture->height())},
                        0, 0);
    texture->apply();
    return texture;
}

std::vector<engine::Color> TextureEx::getPixels(RenderTexture* renderTexture)
{
    Texture2D* temp = getTexture2D(renderTexture);
    AutoDelectObject guard(temp);
    // The returned vector is built before the guard is destroyed, so the texture is still there
    // while its pixels are copied.
    return temp->getPixels();
}

std::vector<engine::Color32> TextureEx::getPixels32(RenderTexture* renderTexture)
{
    Texture2D* temp = getTexture2D(renderTexture);
    AutoDelectObject guard(temp);
    return temp->getPixels32();
}

std::vector<uint8_t> TextureEx::encodeToJPG(RenderTexture* renderTexture, int quality)
{
    Texture2D* temp = getTexture2D(renderTexture);
    AutoDelectObject guard(temp);
    return temp->encodeToJpg(quality);
}

void TextureEx::setPixels(RenderTexture* renderTexture, std::span<const engine::Color> ps)
{
    Texture2D* temp = newTempTexture2D(renderTexture->width(), renderTexture->height());
    AutoDelectObject guard(temp);
    temp->setPixels(ps);
    temp->apply();
    engine::Graphics::blit(temp, renderTexture);
}

std::vector<uint8_t> TextureEx::getData(Texture2D* texture, const std::string& path, int jpgQuality)
{
    switch (codecOf(path)) {
    case Codec::Jpg:
        return texture->encodeToJpg(jpgQuality);
    case Codec::Png:
        return texture->encodeToPng();
    case Codec::Raw:
        break;
    }
    // The span looks into the texture's own memory, so the bytes are copied into a vector that can
    // outlive it.
    std::span<const uint8_t> raw = texture->rawTextureData();
    return std::vector<uint8_t>(raw.begin(), raw.end());
}

bool TextureEx::setData(Texture2D* texture, const std::string& path, std::span<const uint8_t> data)
{
    if (codecOf(path) == Codec::Raw) {
        // Raw data has no header, so the texture's present size decides how much is needed, at 4
        // bytes a pixel: 64 x 64 takes 16384. The cast comes first so that the product is worked
        // out in size_t and not in int.
        const std::size_t wanted = static_cast<std::size_t>(texture->width()) * texture->height() * 4;
        // The size test must stay on the left, as first(wanted) is undefined on a shorter span.
        // Bytes beyond `wanted` are ignored.
        if (data.size() < wanted || !texture->loadRawTextureData(data.first(wanted))) {
            Log::error("data.Length < width * height * 4  data.Length=" + std::to_string(data.size()) +
                           "  path=" + path,
                       texture);
            return false;
        }
        texture->apply();
        return true;
    }
    // JPG and PNG share this branch; the path only tells them from raw data.
    if (!texture->loadImage(data)) {
        Log::error("LoadImage fail!  path=" + path, texture);
        return false;
    }
    texture->apply();
    return true;
}

bool TextureEx::load(Texture2D* texture, const std::string& path)
{
    if (!engine::files::exists(path)) {
        Log::error("File is not exist!  path=" + path, texture);
        return false;
    }
    std::optional<std::vector<uint8_t>> bytes = engine::files::readBytes(path);
    // A file that exists but can't be read gives false with no log from here.
    return bytes && setData(texture, path, *bytes);
}

bool TextureEx::load(RenderTexture* renderTexture, const std::string& path)
{
    if (!engine::files::exists(path)) {
        Log::error("File is not exist!  path=" + path, renderTexture);
        return false;
    }
    Texture2D* temp = newTempTexture2D(renderTexture->width(), renderTexture->height());
    AutoDelectObject guard(temp);
    // Loading goes through a temporary, so a failure leaves the render texture as it was.
    if (!load(temp, path)) {
        return false;
    }
    engine::Graphics::blit(temp, renderTexture);
    return true;
}

bool TextureEx::save(Texture2D* texture, const std::string& path, int jpgQuality)
{
    return engine::files::writeBytesAtomic(path, getData(texture, path, jpgQuality));
}

// The arguments are taken by value because the coroutine goes on after the caller's statement has
// ended, when references could dangle.
engine::Routine TextureEx::save(engine::Ref<RenderTexture> renderTexture, std::string path, int jpgQuality)
{
    co_await engine::endOfFrame();
    // Tested after the wait, since the render texture may have gone by the end of the frame.
    if (!renderTexture) {
        Log::error("renderTexture == null  path=" + path);
        co_return;
    }
    Texture2D* temp = newTempTexture2D(renderTexture->width(), renderTexture->height());
    AutoDelectObject guard(temp);
    getTexture2D(renderTexture.get(), temp); // puts the previous target back right after the read
    // Encoding happens here because it needs the texture; the thread gets only bytes and a path.
    // The shared pointer keeps the bytes alive for as long as the task's function holds them.
    auto bytes = std::make_shared<std::vector<uint8_t>>(getData(temp, path, jpgQuality));
    auto task = std::make_shared<Task<>>([bytes, path] {
        if (!engine::files::writeBytesAtomic(path, *bytes)) {
            // A throw is how the write reports failure: it shows up as a faulted task and is
            // logged below.
            throw std::runtime_error("can not write file  path=" + path);
        }
    });
    task->startInShareThread();
    // Looks at the task once a frame instead of blocking, so the routine ends only after the write
    // has finished or failed.
    while (task->wait()) {
        co_await engine::nextFrame();
    }
    if (task->isFaulted()) {
        Log::error("task.isFaulted  exception=" + describe(task->exception));
    }
}

} // namespace Quel
