// The asset-bundle archive reader (the eight-byte mark, the index's length, the JSON index, the
// data) on any bytes: a bundle or nothing, and every asset it lists is read within its bytes.

#include "FuzzSupport.h"

#include "engine/scene/AssetBundle.h"
#include "engine/scene/Resource.h"

#include <span>
#include <typeindex>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    engine::AssetBundle* bundle = engine::AssetBundle::loadFromBytes(std::span<const uint8_t>(data, size), "fuzz");
    if (!bundle) {
        return 0;
    }
    for (const std::string& name : bundle->assetNames()) {
        if (auto* text = bundle->loadAsset<engine::TextAsset>(name)) {
            fuzz::check(text->bytes().size() <= size, "an asset lies inside the archive");
        }
    }
    bundle->unload(true);
    return 0;
}
