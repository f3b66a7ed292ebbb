// How render assets are read by name from the resources folder and from bundles: pictures as
// textures, and materials from ".material.json" files:
//
//     {"shader": "sky", "properties": {"_TopColor": [0.3, 0.5, 0.9, 1], "_Exponent": 0.55,
//                                       "_MainTex": {"resource": "ui/star"}}}

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/render/internal/MaterialProperties.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneReader.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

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

std::unique_ptr<Instance> readMaterial(std::span<const uint8_t> bytes, const std::string& name, const std::string& origin)
{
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
    if (auto props = doc->find("properties"); props != doc->end()) {
        if (!props->is_object()) {
            Log::error("material properties are no JSON object  path=" + origin);
        } else {
            for (auto it = props->begin(); it != props->end(); ++it) {
                if (!materials::readProperty(*material, it.key(), it.value())) {
                    Log::error("material property does not fit  property=" + it.key() + "  value=" + it.value().dump() +
                               "  path=" + origin);
                }
            }
        }
    }
    return material;
}

[[maybe_unused]] const bool kReaders = [] {
    Resources::registerReader<Texture2D>({".png", ".jpg", ".jpeg"}, readTexture);
    Resources::registerReader<Material>({".material.json"}, readMaterial);
    return true;
}();

} // namespace
} // namespace engine
