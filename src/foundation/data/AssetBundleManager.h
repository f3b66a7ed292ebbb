#pragma once

#include "foundation/core/Singleton.h"

#include "engine/core/Ref.h"
#include "engine/scene/AssetBundle.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quel {

// A routine awaits a record through the engine's wait for anything with keepWaiting(); naming it
// here lets argument-dependent lookup find it for this namespace's types.
using engine::operator co_await;

/// Downloads asset bundles by URL (http, https or file) and hands out one waitable record per URL,
/// so that requests for the same bundle share one download:
///
///     auto info = AssetBundleManager::singleton()->loadAsync(url);
///     co_await *info;                   // until the load has ended
///     if (info->assetBundle) { ... info->assetBundle->loadAsset<Texture2D>("icon") ... }
///     info->unload(false);
///
/// A record counts its users: each `loadAsync` that returns it adds one and each `unload` takes one
/// away, and only the last `unload` drops the bundle, so one caller cannot unload it under another.
class AssetBundleManager : public Singleton<AssetBundleManager> {
public:
    class AssetBundleInfo {
    public:
        std::string name;                          ///< The URL or file path.
        engine::Ref<engine::AssetBundle> assetBundle; ///< None until loaded, and after unloading.
        bool done = false;                         ///< The load has ended, well or not.

        /// A routine that awaits the record waits while this is true.
        bool keepWaiting() const { return !done; }

        /// One user is done with the record. The last one takes it off the manager's list (unless
        /// the application is quitting and the manager is gone) and unloads the bundle, with the
        /// assets taken from it when `unloadAllLoadedObjects`.
        void unload(bool unloadAllLoadedObjects);

        /// Callers that have the record and have not unloaded it.
        int users() const { return users_; }

        static void reflect(engine::Type<AssetBundleInfo>& type);

    private:
        friend class AssetBundleManager;
        int users_ = 0;
    };

    /// Downloads under way and bundles held.
    std::vector<std::shared_ptr<AssetBundleInfo>> vAssetBundleInfos;
    int timeout = 15;             ///< Seconds a download may take.
    int logByDataSize = 1000000; ///< Bytes; kept for scene data, read by nothing.
    /// Told each frame's download fraction, then 1 once a load has ended well, and cleared then.
    /// One listener for all loads.
    std::function<void(float)> progress;

    /// The record for the URL: the listed one, or a new one whose download starts now.
    std::shared_ptr<AssetBundleInfo> loadAsync(const std::string& url);
    /// The first listed record of that name, or none.
    std::shared_ptr<AssetBundleInfo> get(std::string_view name) const;
    void remove(const AssetBundleInfo* record);
    /// Loads the bundle from the local file `record->name`.
    engine::Routine assetBundle_FromFileE(std::shared_ptr<AssetBundleInfo> record);

    static void reflect(engine::Type<AssetBundleManager>& type);

protected:
    void awake() override;

private:
    engine::Routine loadAsyncE(std::shared_ptr<AssetBundleInfo> record);
    void reportProgress(float fraction);
    void reportDone();
};

} // namespace Quel
