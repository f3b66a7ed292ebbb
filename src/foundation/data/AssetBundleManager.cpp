/*
 * Loads asset bundles from URLs or local files in routines that poll a request once a frame.
 * `loadAsync` hands out the record at once; its routine later marks the record done, which
 * releases whoever awaits it, and fills in the bundle. A failed load takes its record off the
 * list, so the next request for that URL downloads again. Callers share the record's user count,
 * and the last `unload` drops the bundle.
 */
#include "foundation/data/AssetBundleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"

#include <algorithm>

REGISTER_TYPE(Quel::AssetBundleManager);
REGISTER_TYPE(Quel::AssetBundleManager::AssetBundleInfo);

namespace Quel {

namespace Log = engine::Log;
using Info = AssetBundleManager::AssetBundleInfo;

void Info::reflect(engine::Type<AssetBundleInfo>& type)
{
    type.field("name", &Info::name).field("assetBundle", &Info::assetBundle).field("done", &Info::done);
}

void AssetBundleManager::reflect(engine::Type<AssetBundleManager>& type)
{
    type.field("timeout", &AssetBundleManager::timeout)
        .field("logByDataSize", &AssetBundleManager::logByDataSize)
        .method("loadAsyncE", &AssetBundleManager::loadAsyncE, engine::Access::Private)
        .method("assetBundle_FromFileE", &AssetBundleManager::assetBundle_FromFileE);
}

void AssetBundleManager::awake()
{
    Singleton::awake();
    if (!vAssetBundleInfos.empty()) {
        Log::error("vAssetBundleInfos.Count > 0", this);
    }
    vAssetBundleInfos.clear();
}

std::shared_ptr<Info> AssetBundleManager::loadAsync(const std::string& url)
{
    std::shared_ptr<Info> record = get(url);
    if (!record) {
        record = std::make_shared<Info>();
        record->name = url;
        // Listed before the routine starts, so a second request for the URL finds this record and
        // every failure path has an entry to remove.
        vAssetBundleInfos.push_back(record);
        if (!startRoutine(loadAsyncE(record))) {
            // The manager cannot run routines (its object is inactive): end the record at once
            // rather than keep its callers waiting for ever.
            record->done = true;
            remove(record.get());
        }
    }
    ++record->users_;
    return record;
}

std::shared_ptr<Info> AssetBundleManager::get(std::string_view name) const
{
    auto it = std::find_if(vAssetBundleInfos.begin(), vAssetBundleInfos.end(),
                           [&](const auto& r) { return r->name == name; });
    return it == vAssetBundleInfos.end() ? nullptr : *it;
}

void AssetBundleManager::remove(const Info* record)
{
    // Matches by address, not by name: a record already off the list changes nothing, and a newer
    // record for the same URL stays.
    std::erase_if(vAssetBundleInfos, [&](const auto& r) { return r.get() == record; });
}

void AssetBundleManager::reportProgress(float fraction)
{
    if (progress) {
        progress(fraction);
    }
}

void AssetBundleManager::reportDone()
{
    if (progress) {
        // The listener is taken out and cleared before the call, so it can set a new `progress`
        // from inside the call without losing it.
        std::function<void(float)> listener = std::move(progress);
        progress = nullptr;
        listener(1.0f);
    }
}

engine::Routine AssetBundleManager::loadAsyncE(std::shared_ptr<Info> record)
{
    engine::BundleRequest request = engine::BundleRequest::fromUrl(record->name, timeout);
    while (!request.isDone()) {
        co_await engine::nextFrame();
        reportProgress(request.progress());
    }
    // Set on every outcome, or waiters on a failed load would never resume. Nothing below
    // suspends, so the bundle is settled in the same run.
    record->done = true;
    switch (request.error()) {
    case engine::BundleRequest::Error::Network:
    case engine::BundleRequest::Error::Protocol:
        Log::error("www.error=" + request.errorText() + "\nabInfo.name=" + record->name, this);
        remove(record.get());
        co_return;
    default: break;
    }
    record->assetBundle = request.bundle();
    if (!record->assetBundle) {
        Log::error("abInfo.assetBundle == null\nabInfo.name=" + record->name, this);
        remove(record.get());
        co_return;
    }
    if (record->users_ == 0) {
        // Every caller unloaded the record before its download ended: nobody will take this bundle.
        record->assetBundle->unload(false);
        record->assetBundle = nullptr;
        co_return;
    }
    reportDone();
}

engine::Routine AssetBundleManager::assetBundle_FromFileE(std::shared_ptr<Info> record)
{
    engine::BundleRequest request = engine::BundleRequest::fromFile(record->name);
    while (!request.isDone()) {
        co_await engine::nextFrame();
        reportProgress(request.progress());
    }
    record->assetBundle = request.bundle();
    record->done = true;
    if (!record->assetBundle) {
        Log::error("AssetBundleManager.assetBundle_FromFileE  async.assetBundle=\nabInfo.name=" + record->name, this);
        remove(record.get());
        co_return;
    }
    reportDone();
}

void Info::unload(bool unloadAllLoadedObjects)
{
    // With two users the first call goes from 2 to 1 and returns; the second reaches 0 and goes
    // on. A record that was never counted goes straight on.
    if (users_ > 0 && --users_ > 0) {
        return;
    }
    if (AssetBundleManager* manager = AssetBundleManager::singleton()) {
        // This may drop the list's reference, so the caller must hold its own `shared_ptr` during
        // the call: the lines below still use the record.
        manager->remove(this);
    }
    if (engine::AssetBundle* bundle = assetBundle.get()) {
        bundle->unload(unloadAllLoadedObjects);
        assetBundle = nullptr;
    }
}

} // namespace Quel
