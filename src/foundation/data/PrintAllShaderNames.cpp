/*
 * Walks the mesh renderers below a set of transforms and logs the shaders of their shared
 * materials. Both dumps use the same walk, eachMaterial, and the same text builder, report; they
 * differ in the visitor, which either gathers distinct names or writes an item for each renderer
 * and material pair.
 */
#include "foundation/data/PrintAllShaderNames.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Quel {

namespace {

// Each shared material of each renderer on the objects and their active descendants.
void eachMaterial(const std::vector<engine::Transform*>& transforms,
                  const std::function<void(const engine::MeshRenderer&, const engine::Material&)>& visit)
{
    // Null entries are skipped. A parent listed together with its child has the child's renderers
    // visited twice.
    for (engine::Transform* t : transforms) {
        if (!t) {
            continue;
        }
        for (engine::MeshRenderer* r : t->object().getComponentsInChildren<engine::MeshRenderer>(false)) {
            for (const engine::Ref<engine::Material>& m : r->sharedMaterials) {
                if (m) {
                    visit(*r, *m);
                }
            }
        }
    }
}

std::string report(const std::vector<std::string>& items)
{
    // The number is that of the items, so printAllShaderNames counts material uses, not different
    // shaders.
    std::string text = "Searched {0} shaders : \n";
    text.replace(text.find("{0}"), 3, std::to_string(items.size()));
    for (const std::string& item : items) {
        text += item;
    }
    return text;
}

} // namespace

void PrintAllShaderNames::printShaderNames(const std::vector<engine::Transform*>& transforms)
{
    std::vector<std::string> names;
    eachMaterial(transforms, [&](const engine::MeshRenderer&, const engine::Material& m) {
        // A linear search in a vector, unlike a sorted set, keeps the order of first appearance.
        if (std::find(names.begin(), names.end(), m.shader().name) == names.end()) {
            names.push_back(m.shader().name);
        }
    });
    std::vector<std::string> items;
    for (const std::string& name : names) {
        // Each item brings its own line feed, because report joins them without a separator.
        items.push_back("    " + name + "\n");
    }
    engine::Log::log(report(items));
}

void PrintAllShaderNames::printAllShaderNames(const std::vector<engine::Transform*>& transforms)
{
    std::vector<std::string> items;
    eachMaterial(transforms, [&](const engine::MeshRenderer& r, const engine::Material& m) {
        items.push_back("shader.name: " + m.shader().name + "    transform.name: " + r.object().name() + "\n");
    });
    engine::Log::log(report(items));
}

} // namespace Quel
