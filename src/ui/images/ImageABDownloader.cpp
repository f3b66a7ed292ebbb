/*
 * Loads the first texture of an asset bundle and hands it to the base loader for display. `doE`
 * releases the old picture, awaits the static `_doE` and gives its result to `setTexture`. `_doE`
 * uses no loader's members, so it can be awaited on its own. A local guard holds the bundle record
 * and gives it back on every way out of the routine.
 */
#include "ui/images/ImageABDownloader.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/AssetBundle.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "foundation/data/AssetBundleManager.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/panels/MiniLoading.h"

#include <memory>

REGISTER_TYPE(Quel::UI::ImageABDownloader);

namespace Quel::UI {

namespace {

/// This routine's use of a bundle record, given back however the routine ends.
struct BundleUse {
    std::shared_ptr<AssetBundleManager::AssetBundleInfo> info;
    BundleUse() = default;
    // Not copyable, because each copy would unload the same record once more.
    BundleUse(const BundleUse&) = delete;
    BundleUse& operator=(const BundleUse&) = delete;
    ~BundleUse()
    {
        if (info) {
            // `false` keeps the assets already loaded from the bundle, so the texture handed out
            // outlives it.
            info->unload(false);
        }
    }
};

} // namespace

ImageABDownloader::~ImageABDownloader()
{
    // Released here while this class's way of releasing still applies (see the base).
    if (!isAwake()) {
        // In the base destructor a virtual call no longer reaches the override below.
        // `destroyTexture` clears both references, so the base's own call then finds nothing to
        // release.
        destroyTexture();
    }
}

void ImageABDownloader::reflect(engine::Type<ImageABDownloader>& type)
{
    type.base<ImageLoaderBase>().method("initClick2Redownload", &ImageABDownloader::initClick2Redownload);
}

engine::Routine ImageABDownloader::_doE(std::string path, Ref<engine::Component> context,
                                        Ref<engine::Texture2D>& texture)
{
    texture = nullptr;
    MiniLoading::Using busy(path, false);
    AssetBundleManager* manager = AssetBundleManager::singleton();
    if (!manager) {
        engine::Log::error("AssetBundleManager == null  path=" + path, context.get());
        co_return;
    }
    // Lives in the routine's frame, so the record is given back after a failure or a stop during a
    // wait as well.
    BundleUse use;
    use.info = manager->loadAsync(path);
    co_await *use.info;
    engine::AssetBundle* bundle = use.info->assetBundle.get();
    if (!bundle) {
        co_return; // the manager has said why
    }
    const std::vector<engine::Instance*> assets = bundle->loadAllAssets(typeid(engine::Texture2D));
    co_await engine::nextFrame();
    Ref<engine::Texture2D> first = assets.empty() ? nullptr : dynamic_cast<engine::Texture2D*>(assets.front());
    if (!first) {
        engine::Log::error("asyncAsset.asset == null  path=" + path, context.get());
    }
    co_await engine::nextFrame();
    texture = first;
}

engine::Routine ImageABDownloader::doE()
{
    destroyTexture();
    Ref<engine::Texture2D> got;
    // `got` sits in this routine's frame and so outlives the awaited routine that writes to it.
    co_await _doE(path, Ref<engine::Component>(this), got);
    if (got) {
        setTexture(got.get());
    }
}

void ImageABDownloader::releaseTexture(engine::Texture2D* texture)
{
    // The reference reads as none once its object is gone, which shows whether the unload already
    // destroyed the texture; only a survivor is destroyed by hand.
    Ref<engine::Texture2D> alive(texture);
    engine::Resources::unload(texture);
    if (alive) {
        engine::destroyImmediate(texture);
    }
}

engine::Button* ImageABDownloader::initClick2Redownload()
{
    auto* button = object().addComponent<engine::Button>();
    Ref<ImageABDownloader> self(this);
    Ref<engine::Button> once(button);
    // Captures references, not raw pointers: a loader destroyed before the click is skipped.
    button->onClick.addListener([self, once] {
        if (ImageABDownloader* loader = self.get()) {
            loader->Do();
        }
        EntityEx::destroy(once.get());
    });
    return button;
}

} // namespace Quel::UI
