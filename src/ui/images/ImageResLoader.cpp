/*
 * Loads the picture that the path names from the engine's resources and hands it to the base
 * class, as a sprite if there is one and otherwise as a texture. The routine first drops the
 * picture held before, then asks for the two types in turn, either waiting for each request or
 * loading at once. When neither is found it logs a warning and sets nothing.
 */
#include "ui/images/ImageResLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"

REGISTER_TYPE(Quel::UI::ImageResLoader);

namespace Quel::UI {

namespace {

/// Unloads a resource; what is no resource (a sprite made for an image) is destroyed instead.
void unloadOrDestroy(engine::Instance* picture)
{
    // The reference tells, after the unload, whether the object still exists; only a survivor is
    // destroyed.
    engine::Ref<engine::Instance> alive(picture);
    engine::Resources::unload(picture);
    if (alive) {
        engine::destroy(picture);
    }
}

std::string textOf(const engine::Instance* asset)
{
    return asset ? asset->textForm() : std::string();
}

} // namespace

ImageResLoader::~ImageResLoader()
{
    // Released here while this class's way of releasing still applies (see the base).
    if (!isAwake()) {
        destroyTexture();
    }
}

void ImageResLoader::reflect(engine::Type<ImageResLoader>& type)
{
    type.base<ImageLoaderBase>().field("async", &ImageResLoader::async);
}

engine::Routine ImageResLoader::doE()
{
    destroyTexture();
    if (async) {
        engine::ResourceRequest sprite = engine::Resources::loadAsync<engine::Sprite>(path);
        co_await sprite;
        // A path that holds only a texture gives null here, and the second request follows.
        if (auto* s = sprite.assetAs<engine::Sprite>()) {
            setSprite(s);
            co_return;
        }
        engine::ResourceRequest texture = engine::Resources::loadAsync<engine::Texture2D>(path);
        co_await texture;
        if (auto* t = texture.assetAs<engine::Texture2D>()) {
            setTexture(t);
            co_return;
        }
        engine::Log::warning("texture == null  path=" + path + "  async.asset=" + textOf(texture.asset()), this);
        co_return;
    }
    if (auto* s = engine::Resources::load<engine::Sprite>(path)) {
        setSprite(s);
    } else if (auto* t = engine::Resources::load<engine::Texture2D>(path)) {
        setTexture(t);
    } else {
        // The untyped load serves the message alone: it names whatever lies at the path under some
        // other type.
        engine::Log::warning("texture == null  path=" + path + "  asset=" +
                                 textOf(engine::Resources::loadAny(path)),
                             this);
    }
}

void ImageResLoader::releaseSprite(engine::Sprite* sprite)
{
    unloadOrDestroy(sprite);
}

void ImageResLoader::releaseTexture(engine::Texture2D* texture)
{
    unloadOrDestroy(texture);
}

} // namespace Quel::UI
