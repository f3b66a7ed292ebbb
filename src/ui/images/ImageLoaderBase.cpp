/*
 * Shows a loaded texture or sprite on the object's display component and keeps track of what must
 * be released. `Do` runs the subclass's `doE`, on this component or on the `UIManager` when the
 * object is inactive, and the load ends by calling a setter. The setters release what was owned
 * before, and `destroyTexture` does so through the virtual `releaseSprite` and `releaseTexture`.
 * Loads running on the manager are tracked by handle, so that they can be stopped before the
 * loader goes.
 */
#include "ui/images/ImageLoaderBase.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/images/ImageDownloader.h"
#include "ui/images/ImageResLoader.h"
#include "ui/panels/UIManager.h"

#include <algorithm>
#include <type_traits>

REGISTER_TYPE(Quel::UI::ImageLoaderBase);

namespace Quel::UI {

void ImageLoaderBase::reflect(engine::Type<ImageLoaderBase>& type)
{
    type.field("path", &ImageLoaderBase::path)
        .field("loadOnStart", &ImageLoaderBase::loadOnStart)
        .field("vTexture", &ImageLoaderBase::vTexture)
        .field("vSprite", &ImageLoaderBase::vSprite)
        .method("Do", &ImageLoaderBase::Do)
        // The write-only properties, as the setters they are.
        .method("texture", &ImageLoaderBase::setTexture)
        .method("sprite", &ImageLoaderBase::setSprite)
        .method("textureNoDestroy", &ImageLoaderBase::setTextureNoDestroy)
        .method("spriteNoDestroy", &ImageLoaderBase::setSpriteNoDestroy)
        .method("doE", &ImageLoaderBase::doE)
        .method("destroyTexture", &ImageLoaderBase::destroyTexture)
        .method("autoGet", &ImageLoaderBase::autoGet);
}

void ImageLoaderBase::start()
{
    if (loadOnStart) {
        Do();
    }
}

void ImageLoaderBase::Do()
{
    if (object().activeInHierarchy()) {
        startRoutine(doE());
        return;
    }
    UIManager* manager = UIManager::singleton();
    if (!manager) {
        engine::Log::error("UIManager == null  path=" + path, this);
        return;
    }
    // Handles belong to the manager that issued them, so those of an earlier one are dropped
    // before the host changes.
    if (host_.get() != manager) {
        hosted_.clear();
        host_ = manager;
    }
    // Forgets finished loads, so repeated calls don't grow the list.
    std::erase_if(hosted_, [](engine::RoutineHandle h) { return !h.isRunning(); });
    hosted_.push_back(manager->startRoutine(doE()));
}

ImageLoaderBase::~ImageLoaderBase()
{
    // A loader on an object that was never active has no destruction step, yet its loads may run.
    stopHosted();
    // An awake loader has been through `onDestroy`, which released everything. Here virtual calls
    // resolve to this class, so a subclass with its own way of releasing must do it in its own
    // destructor.
    if (!isAwake()) {
        destroyTexture();
    }
}

void ImageLoaderBase::onDestroy()
{
    // Loads stop first; one still running could otherwise set a new texture after the release.
    stopHosted();
    destroyTexture();
}

void ImageLoaderBase::stopHosted()
{
    // A load running on the manager must not outlive the loader it fills; stopping it also ends
    // its busy token, whatever text that token shows.
    if (engine::Script* host = host_.get()) {
        for (engine::RoutineHandle h : hosted_) {
            host->stopRoutine(h);
        }
    }
    hosted_.clear();
}

ImageLoaderBase::PendingTexture::~PendingTexture()
{
    if (engine::Texture2D* t = texture.get()) {
        engine::destroy(t);
    }
}

void ImageLoaderBase::destroyTexture()
{
    // The sprite goes before the texture it may have been made from. The references are cleared
    // last, which makes a second call harmless.
    if (engine::Sprite* sprite = vSprite.get()) {
        releaseSprite(sprite);
    }
    if (engine::Texture2D* texture = vTexture.get()) {
        releaseTexture(texture);
    }
    vSprite = nullptr;
    vTexture = nullptr;
}

void ImageLoaderBase::releaseSprite(engine::Sprite* sprite)
{
    engine::destroy(sprite);
}

void ImageLoaderBase::releaseTexture(engine::Texture2D* texture)
{
    engine::destroy(texture);
}

void ImageLoaderBase::setTexture(engine::Texture2D* texture)
{
    // Setting the owned texture again must not destroy it. Any other value, null included, first
    // releases the old texture and its sprite.
    if (vTexture && vTexture.get() != texture) {
        destroyTexture();
    }
    vTexture = texture;
    if (!texture) {
        return;
    }
    texture->setWrapMode(engine::TextureWrapMode::Clamp);
    // Only the first component found is used: raw image, then image, then renderer.
    if (auto* raw = getComponent<engine::RawImage>()) {
        raw->setTexture(texture);
    } else if (auto* image = getComponent<engine::Image>()) {
        // The sprite covers the whole texture, so 256 x 128 gives the rectangle 0, 0, 256, 128,
        // with the pivot at its centre.
        const engine::Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()),
                                 static_cast<float>(texture->height())};
        auto* sprite = new engine::Sprite(texture, whole, engine::Vector2(0.5f));
        // A sprite is still owned here when the same texture is set again, as the release above
        // was skipped.
        if (engine::Sprite* old = vSprite.get()) {
            releaseSprite(old);
        }
        vSprite = sprite;
        image->setSprite(sprite);
    } else if (auto* renderer = getComponent<engine::MeshRenderer>()) {
        if (engine::Material* material = renderer->material()) {
            material->setMainTexture(texture);
        }
    }
}

void ImageLoaderBase::setSprite(engine::Sprite* sprite)
{
    // Setting the owned sprite again keeps it; a different one, or null, releases it.
    if (vSprite && vSprite.get() != sprite) {
        releaseSprite(vSprite.get());
    }
    vSprite = sprite;
    if (auto* image = getComponent<engine::Image>()) {
        image->setSprite(sprite);
    }
}

void ImageLoaderBase::setTextureNoDestroy(engine::Texture2D* texture)
{
    // Must come before the clearing: `setTexture` releases the previously owned texture and sprite
    // through these references.
    setTexture(texture);
    vTexture = nullptr;
    vSprite = nullptr;
}

void ImageLoaderBase::setSpriteNoDestroy(engine::Sprite* sprite)
{
    setSprite(sprite);
    vTexture = nullptr;
    vSprite = nullptr;
}

ImageLoaderBase* ImageLoaderBase::autoGet(engine::Transform* n, const std::string& path)
{
    if (!n) {
        engine::Log::error("imageLoader == null  path=" + path + "  n = null");
        return nullptr;
    }
    const bool remote = path.find("file:") != std::string::npos || path.find("http:") != std::string::npos ||
                        path.find("https:") != std::string::npos || path.find("ftp:") != std::string::npos;
    // The argument is a null pointer that is never read; it only carries the loader type to search
    // for.
    auto lookFor = [n](auto* wanted) -> ImageLoaderBase* {
        using T = std::remove_pointer_t<decltype(wanted)>;
        if (T* own = n->object().getComponent<T>()) {
            return own;
        }
        if (T* icon = EntityEx::find<T>(n, "icon")) {
            return icon;
        }
        return EntityEx::find<T>(n, "image");
    };
    ImageLoaderBase* loader = remote ? lookFor(static_cast<ImageDownloader*>(nullptr))
                                     : lookFor(static_cast<ImageResLoader*>(nullptr));
    if (!loader) {
        engine::Log::error("imageLoader == null  path=" + path + "  n = " + n->object().name() +
                               " (engine.Transform)",
                           &n->object());
        return nullptr;
    }
    loader->path = path;
    return loader;
}

} // namespace Quel::UI
