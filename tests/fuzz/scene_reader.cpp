// The scene and template reader on any bytes: a scene file's "objects" and a template's "object"
// build into a scene that is not live (no creation code runs), which then goes with all it holds.

#include "FuzzSupport.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneReader.h"

#include <nlohmann/json.hpp>

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::SceneReader::parse(text, "fuzz.json");
    if (!doc || !doc->is_object()) {
        return 0;
    }
    engine::Scene& scene = bench.world->createScene("fuzz", "", -1, false);
    if (auto it = doc->find("objects"); it != doc->end()) {
        engine::SceneReader::build(*it, scene, nullptr, "fuzz.json");
    }
    if (auto it = doc->find("object"); it != doc->end()) {
        engine::SceneReader::build(nlohmann::json::array({*it}), scene, nullptr, "fuzz.json");
    }
    bench.world->unloadScene(scene);
    return 0;
}
