// How render assets are read by name from the resources folder and from bundles: pictures as
// textures, materials from ".material.json" files:
//
//     {"shader": "sky", "properties": {"_TopColor": [0.3, 0.5, 0.9, 1], "_Exponent": 0.55,
//                                       "_MainTex": {"resource": "ui/star"}}}
//
// and post-processing profiles from ".postprocess.json" files, each effect's switch and settings
// (what is left out keeps the profile's default):
//
//     {"ambientOcclusion": {"active": true, "intensity": 0.8, "radius": 0.5},
//      "depthOfField": {"active": false, "focusDistance": 10, "focusRange": 8, "maxBlur": 6},
//      "bloom": {"active": false, "threshold": 0.9, "intensity": 0.8}}

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Texture2D.h"
#include "engine/render/internal/MaterialProperties.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine {
namespace {

// Decodes into a fresh texture and returns null, after logging, when the bytes are no readable
// picture. Ownership passes to the caller with the returned pointer.
std::unique_ptr<Instance> readTexture(std::span<const uint8_t> bytes, const std::string& name, const std::string& origin)
{
    auto texture = std::make_unique<Texture2D>(2, 2);
    if (!texture->loadImage(bytes)) {
        Log::error("texture == null  path=" + origin);
        return nullptr;
    }
    texture->name = name;
    return texture;
}

// Fails as a whole only when the text does not parse or names no shader. Trouble inside
// "properties" is logged and the material is still returned, so one bad value does not cost the
// whole asset.
std::unique_ptr<Instance> readMaterial(std::span<const uint8_t> bytes, const std::string& name, const std::string& origin)
{
    // The view borrows the bytes without copying them, so they need to stay alive during the
    // parse.
    auto doc = SceneReader::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), origin);
    if (!doc) {
        return nullptr;
    }
    if (!doc->is_object() || !doc->contains("shader") || !(*doc)["shader"].is_string()) {
        Log::error("material needs a shader  path=" + origin);
        return nullptr;
    }
    auto material = std::make_unique<Material>((*doc)["shader"].get<std::string>());
    material->name = name;
    // Properties are optional; without them the material stays as its constructor left it.
    if (auto props = doc->find("properties"); props != doc->end()) {
        if (!props->is_object()) {
            Log::error("material properties are no JSON object  path=" + origin);
        } else {
            for (auto it = props->begin(); it != props->end(); ++it) {
                // Each entry is applied on its own: for "_Exponent": 0.55 the key and the value go
                // to readProperty, and a refusal is logged with both before the loop moves on.
                if (!materials::readProperty(*material, it.key(), it.value())) {
                    Log::error("material property does not fit  property=" + it.key() + "  value=" + it.value().dump() +
                               "  path=" + origin);
                }
            }
        }
    }
    return material;
}

// One effect's section: its switch and its numbers, each a finite number; the rest is logged.
void readEffect(const nlohmann::json& section, PostProcessEffect& effect,
                std::initializer_list<std::pair<const char*, float*>> numbers, const std::string& where)
{
    if (!section.is_object()) {
        Log::error("post-process effect is no JSON object  effect=" + where);
        return;
    }
    for (auto it = section.begin(); it != section.end(); ++it) {
        // An "active" that is not a boolean falls through, matches no number below and is logged
        // like any other misfit.
        if (it.key() == "active" && it->is_boolean()) {
            effect.active = it->get<bool>();
            continue;
        }
        float* to = nullptr;
        // Finds the field that belongs to the key and leaves the pointer null for an unknown one.
        // With the ambient occlusion table, "radius" ends with the address of ao->radius, since
        // later pairs that do not match keep the earlier hit.
        for (const auto& [key, field] : numbers) {
            to = it.key() == key ? field : to;
        }
        // A field is written only for a known key with a finite number; otherwise it keeps the
        // value it had.
        if (to && it->is_number() && std::isfinite(it->get<double>())) {
            *to = it->get<float>();
        } else {
            Log::error("post-process setting does not fit  setting=" + it.key() + "  value=" + it->dump() +
                       "  effect=" + where);
        }
    }
}

// Starts from a default profile and overwrites only what the document names. A document that does
// not parse or is no object gives null, while errors further in are logged and the profile is
// still returned.
std::unique_ptr<Instance> readPostProcess(std::span<const uint8_t> bytes, const std::string& name,
                                          const std::string& origin)
{
    auto doc = SceneReader::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), origin);
    if (!doc) {
        return nullptr;
    }
    if (!doc->is_object()) {
        Log::error("post-process profile is no JSON object  path=" + origin);
        return nullptr;
    }
    auto profile = std::make_unique<PostProcessProfile>();
    profile->name = name;
    // readEffect writes straight through these pointers, so the tables below need no copying back.
    auto* ao = profile->get<AmbientOcclusion>();
    auto* dof = profile->get<DepthOfField>();
    auto* bloom = profile->get<Bloom>();
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        // Joins effect and path for the log: for "bloom" the message ends in "effect=bloom"
        // followed by the file's path.
        const std::string where = it.key() + "  path=" + origin;
        if (it.key() == "ambientOcclusion") {
            readEffect(*it, *ao, {{"intensity", &ao->intensity}, {"radius", &ao->radius}}, where);
        } else if (it.key() == "depthOfField") {
            readEffect(*it, *dof,
                       {{"focusDistance", &dof->focusDistance},
                        {"focusRange", &dof->focusRange},
                        {"maxBlur", &dof->maxBlur}},
                       where);
        } else if (it.key() == "bloom") {
            readEffect(*it, *bloom, {{"threshold", &bloom->threshold}, {"intensity", &bloom->intensity}}, where);
        } else {
            // An unknown name, such as a misspelt effect, is reported and the remaining effects
            // are still read.
            Log::error("unknown post-process effect  effect=" + where);
        }
    }
    return profile;
}

// Initialising this constant registers the three readers, tying each asset type to its file
// endings. The JSON kinds use double endings, so a plain ".json" is not claimed here. A new asset
// type needs its own line with a reader of the same signature.
[[maybe_unused]] const bool kReaders = [] {
    Resources::registerReader<Texture2D>({".png", ".jpg", ".jpeg"}, readTexture);
    Resources::registerReader<Material>({".material.json"}, readMaterial);
    Resources::registerReader<PostProcessProfile>({".postprocess.json"}, readPostProcess);
    return true;
}();

} // namespace
} // namespace engine
