/*
 * Keeps one process-wide table of layer names and of which layers collide, a 32-bit row for each
 * layer. The table is built on first use from the embedded JSON, by the same readers that later
 * apply a project's settings. Names are read before the matrix, because the matrix refers to
 * layers by name. Changes to the table move its version on, so a user that remembers the number
 * can tell that its copy is stale.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"
#include "engine/physics/internal/LayersFile.h"

#include <nlohmann/json.hpp>

#include <array>

namespace engine {
namespace {

// The game's layers and who touches whom, in the project file's own form (docs/architecture.md, "Physics", says why).
constexpr const char* kDefaultProject = R"({
  "layers": ["Default", "", "Ignore Raycast", "", "", "UI", "", "",
             "actor", "actorIAC", "sceneObject", "sceneObjectIAC", "Ragrig", "trigger",
             "UIFadeIn", "UIFadeOut", "UIFadeCanvas"],
  "collisionMatrix": {
    "Default":        ["Default", "Ignore Raycast", "actor", "actorIAC", "sceneObject", "sceneObjectIAC", "Ragrig"],
    "Ignore Raycast": ["Default", "Ignore Raycast", "actor", "actorIAC", "sceneObject", "sceneObjectIAC", "Ragrig"],
    "actor":          ["Default", "Ignore Raycast", "actor", "sceneObject", "Ragrig", "trigger"],
    "actorIAC":       ["Default", "Ignore Raycast", "sceneObject", "trigger"],
    "sceneObject":    ["Default", "Ignore Raycast", "actor", "actorIAC", "sceneObject", "sceneObjectIAC", "Ragrig", "trigger"],
    "sceneObjectIAC": ["Default", "Ignore Raycast", "sceneObject", "sceneObjectIAC"],
    "Ragrig":         ["Default", "Ignore Raycast", "actor", "sceneObject", "Ragrig"],
    "trigger":        ["actor", "actorIAC", "sceneObject"],
    "UI":             [],
    "UIFadeIn":       [],
    "UIFadeOut":      [],
    "UIFadeCanvas":   []
  }
})";

// Bit b of rows[a] tells whether layers a and b collide. The rows are symmetric: bit a of rows[b]
// has the same value, and every writer must keep it so.
struct Table {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> rows{};
    uint32_t version = 0;
};

bool inRange(int layer)
{
    return layer >= 0 && layer < Layers::kCount;
}

Table makeDefaults();

// Built at the first call, so use does not depend on the initialisation order of other source
// files. makeDefaults and the readers must not call table() themselves: entering a static's
// initialisation again is undefined behaviour.
Table& table()
{
    static Table t = makeDefaults();
    return t;
}

// Reads "layers": up to 32 names, the index being the position.
bool readNames(const nlohmann::json& j, std::array<std::string, Layers::kCount>& out)
{
    if (!j.is_array() || j.size() > Layers::kCount) {
        Log::error("layers must be an array of at most 32 names");
        return false;
    }
    // Filled aside and moved out at the end, so a bad entry halfway leaves the caller's names as
    // they were. A shorter list leaves the rest empty: the 17 default names leave layers 17 to 31
    // unnamed.
    std::array<std::string, Layers::kCount> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) {
            Log::error("layers[" + std::to_string(i) + "] is not a name");
            return false;
        }
        names[i] = j[i].get<std::string>();
    }
    out = std::move(names);
    return true;
}

int find(const std::array<std::string, Layers::kCount>& names, std::string_view name)
{
    // Unnamed layers are stored as empty strings, so the search would otherwise report the first
    // of them.
    if (name.empty()) {
        return -1;
    }
    // If two layers share a name, the lower index answers.
    for (int i = 0; i < Layers::kCount; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return -1;
}

// Reads "collisionMatrix": each layer's row lists the layers it collides with; a pair collides only
// when both rows agree, and a layer without a row agrees with every layer.
bool readMatrix(const nlohmann::json& j, const std::array<std::string, Layers::kCount>& names,
                std::array<uint32_t, Layers::kCount>& out)
{
    if (!j.is_object()) {
        Log::error("collisionMatrix must map layer names to lists of layer names");
        return false;
    }
    std::array<uint32_t, Layers::kCount> listed;
    // All ones lets a layer without a row agree to everything, which leaves the decision to the
    // other layer's row. With the defaults, layers 20 and 21 have no row and collide with each
    // other, but not with Default, whose row omits them.
    listed.fill(~0u);
    uint32_t hasRow = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        int layer = find(names, it.key());
        if (layer < 0) {
            Log::warning("collisionMatrix names a missing layer  layer=" + it.key());
            // An unknown layer costs only its own row, while a row that is no list rejects the
            // whole matrix; `out` is still untouched then, as it is written only after this loop.
            continue;
        }
        if (!it.value().is_array()) {
            Log::error("collisionMatrix row is not a list  layer=" + it.key());
            return false;
        }
        uint32_t row = 0;
        for (const auto& other : it.value()) {
            int o = other.is_string() ? find(names, other.get<std::string>()) : -1;
            if (o < 0) {
                Log::warning("collisionMatrix row names a missing layer  layer=" + it.key() +
                             " other=" + other.dump());
                continue;
            }
            row |= 1u << o;
        }
        listed[layer] = row;
        hasRow |= 1u << layer;
    }
    for (int a = 0; a < Layers::kCount; ++a) {
        out[a] = 0;
        for (int b = 0; b < Layers::kCount; ++b) {
            // By default actor is 8 and trigger is 13, and each lists the other: out[8] gains bit
            // 13 here, and out[13] gains bit 8 when the loops reach the mirrored pair. A one-sided
            // pair also comes by twice; the a < b test below lets it warn once.
            bool ab = (listed[a] >> b) & 1u;
            bool ba = (listed[b] >> a) & 1u;
            if (ab && ba) {
                out[a] |= 1u << b;
            } else if (a < b && (ab || ba)) {
                // Only a row that names the other is a listing worth a word; a layer without a row
                // lists everything.
                int lister = ab ? a : b;
                int silent = ab ? b : a;
                if (((hasRow >> lister) & 1u) == 0) {
                    continue;
                }
                Log::warning("collisionMatrix: " + names[lister] + " lists " + names[silent] + " but " +
                             names[silent] + " does not list " + names[lister] + "; they do not collide");
            }
        }
    }
    return true;
}

Table makeDefaults()
{
    Table t;
    auto j = nlohmann::json::parse(kDefaultProject);
    readNames(j["layers"], t.names);
    readMatrix(j["collisionMatrix"], t.names, t.rows);
    return t;
}

// layerToName returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoName;

} // namespace

int Layers::nameToLayer(std::string_view name)
{
    return find(table().names, name);
}

const std::string& Layers::layerToName(int layer)
{
    // The reference points into the table, so a later rename or load changes the text behind it;
    // copy it to keep it.
    return inRange(layer) ? table().names[layer] : kNoName;
}

void Layers::setName(int layer, std::string name)
{
    if (!inRange(layer)) {
        Log::error("layer out of range  layer=" + std::to_string(layer));
        return;
    }
    // The matrix goes by index, so a renamed layer keeps its collisions.
    table().names[layer] = std::move(name);
    ++table().version;
}

int Layers::mask(std::initializer_list<std::string_view> names)
{
    uint32_t m = 0;
    for (std::string_view name : names) {
        int layer = nameToLayer(name);
        // A missing name gives -1, and shifting by that would be undefined.
        if (layer >= 0) {
            m |= 1u << layer;
        }
    }
    return static_cast<int>(m);
}

bool Layers::collides(int a, int b)
{
    // The range tests must come first, as they guard both the array index and the shift.
    return inRange(a) && inRange(b) && ((table().rows[a] >> b) & 1u) != 0;
}

void Layers::setCollides(int a, int b, bool collide)
{
    if (!inRange(a) || !inRange(b)) {
        Log::error("layer out of range  a=" + std::to_string(a) + " b=" + std::to_string(b));
        return;
    }
    Table& t = table();
    if (collide) {
        // Both halves are written to keep the rows symmetric: for layers 2 and 5, row 2 gains bit
        // 5 and row 5 gains bit 2. With a equal to b, both lines touch the same bit.
        t.rows[a] |= 1u << b;
        t.rows[b] |= 1u << a;
    } else {
        t.rows[a] &= ~(1u << b);
        t.rows[b] &= ~(1u << a);
    }
    ++t.version;
}

int Layers::collisionMask(int layer)
{
    return inRange(layer) ? static_cast<int>(table().rows[layer]) : 0;
}

void physics::loadLayers(const nlohmann::json& project)
{
    if (!project.is_object()) {
        Log::error("project settings are not an object; layers unchanged");
        return;
    }
    Table& t = table();
    // Each section is optional, and a missing or rejected one leaves its part of the table alone.
    // New names without a matrix keep the old rows by index.
    if (auto it = project.find("layers"); it != project.end()) {
        readNames(*it, t.names);
    }
    if (auto it = project.find("collisionMatrix"); it != project.end()) {
        readMatrix(*it, t.names, t.rows);
    }
    // Raised even if a section was rejected; a needless refresh is the only cost.
    ++t.version;
}

void Layers::resetToDefaults()
{
    // Saved first because a fresh table starts at version 0. Going from 7 to 8, not back to 0,
    // keeps the number from returning to one a user already remembers.
    uint32_t version = table().version;
    table() = makeDefaults();
    table().version = version + 1;
}

uint32_t Layers::version()
{
    return table().version;
}

} // namespace engine
