#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Resource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// A set of resources shipped or downloaded together. On disk it is either a folder with an index,
/// "bundle.json" ({"name": ..., "assets": [{"name": ..., "file": ...}]}), or one archive file: the
/// eight bytes "HHBUNDLE", the index's length as 4 little-endian bytes, the index (whose entries also
/// give each file's "offset" and "size" in the data after it), then the data. Each asset is read by
/// the resource reader registered for its file's ending.
class AssetBundle final : public Resource {
public:
    /// A folder or an archive; nullptr (logged) when it is missing or malformed.
    static AssetBundle* loadFromFile(const std::string& path);
    /// An archive's bytes (a download).
    static AssetBundle* loadFromBytes(std::span<const uint8_t> bytes, const std::string& origin);
    /// An archive made from a bundle folder.
    static std::vector<uint8_t> pack(const std::string& folder);

    std::vector<std::string> assetNames() const;
    /// The asset of that name and class, read on first use and kept with the bundle; nullptr when none.
    Instance* loadAsset(const std::string& name, std::type_index type);
    template <class T>
    T* loadAsset(const std::string& name)
    {
        return dynamic_cast<T*>(loadAsset(name, typeid(T)));
    }
    /// Every asset of that class, in index order.
    std::vector<Instance*> loadAllAssets(std::type_index type);

    /// Drops the bundle. With `unloadAllLoadedObjects` its assets are deleted too (handles to them go
    /// none); without, the assets stay loaded as resources of their own.
    void unload(bool unloadAllLoadedObjects);

    /// Adds an asset's bytes (used while reading the bundle).
    void addEntry(std::string name, std::string file, std::vector<uint8_t> bytes);

private:
    struct Entry {
        std::string name;
        std::string file;
        std::vector<uint8_t> bytes;
        Ref<Instance> loaded;
    };
    std::vector<Entry> entries_;
};

/// A bundle loaded in the background: done in a later frame, with the bundle or none.
class BundleRequest {
public:
    /// From a file (done in the next frame).
    static BundleRequest fromFile(const std::string& path);
    /// From a URL (http, https or file) with a time-out; done when the download ends.
    static BundleRequest fromUrl(const std::string& url, double timeoutSeconds);

    bool isDone() const;
    float progress() const;
    /// The bundle once done, none when it failed.
    AssetBundle* bundle() const;
    enum class Error { None, Network, Protocol, Data };
    Error error() const;
    const std::string& errorText() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace engine
