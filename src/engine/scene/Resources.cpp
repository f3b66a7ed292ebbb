/*
 * Finds resources by name and class for the current world, loading on a miss and keeping the
 * result. A miss goes to the registered readers, which try files in the resource folder, or, for a
 * template, builds the object tree of a JSON file in the world's resource scene. Readers and the
 * folder setting are shared by all worlds; names, ownership and waiting requests sit in one
 * world's cache. A reader must be registered before the first load that needs it.
 */
#include "engine/scene/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/scene/SceneReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace engine {

namespace {

struct ReaderEntry {
    std::type_index type;
    std::vector<std::string> endings;
    Resources::Reader reader;
};

// A function-local static, so that the list exists whenever `registerReader` is called during
// static initialization, as for `kTextReader`.
std::vector<ReaderEntry>& readers()
{
    static std::vector<ReaderEntry> r;
    return r;
}

std::string& folderOverride()
{
    static std::string f;
    return f;
}

// What one world has loaded.
struct ResourceCache {
    explicit ResourceCache(World& world)
    {
        world.addHook(FrameSlot::ResourceRequests, [this] { finishRequests(); });
    }

    // What the cache made and deletes when the world ends. Held by handle: a module may free its own
    // resources first (the renderer frees every render resource as it goes).
    ~ResourceCache()
    {
        for (const Ref<Instance>& r : owned) {
            delete r.get();
        }
    }

    // Finds resources without owning them. The class is part of the key, so one name can stand for
    // a texture and a text at once.
    std::map<std::pair<std::string, std::type_index>, Ref<Instance>> byName;
    // Filled by `readWith` and `add`. Templates from `readTemplate` are not listed, as they are
    // built in the resource scene.
    std::vector<Ref<Instance>> owned;
    struct Pending {
        std::string name;
        std::type_index type;
        ResourceRequest request;
        int64_t frame;
    };
    std::vector<Pending> pending;

    void finishRequests();
};

ResourceCache& cache() { return World::current().service<ResourceCache>(); }

Object* readTemplate(const std::string& path, const std::string& name)
{
    auto doc = SceneReader::readFile(path);
    if (!doc) {
        return nullptr;
    }
    auto it = doc->is_object() ? doc->find("object") : doc->end();
    if (!doc->is_object() || it == doc->end()) {
        Log::error("object == null  template=" + name + "  path=" + path);
        return nullptr;
    }
    World& world = World::current();
    // `build` takes a list of objects, so the single root goes in as an array of one.
    auto roots = SceneReader::build(nlohmann::json::array({*it}), world.resourceScene(), nullptr, path);
    return roots.empty() ? nullptr : roots.front();
}

// An entry whose resource was deleted elsewhere also gives nullptr, so the caller loads it anew
// and `remember` overwrites the entry.
Instance* lookup(std::string_view name, std::type_index type)
{
    ResourceCache& c = cache();
    auto it = c.byName.find({std::string(name), type});
    return it == c.byName.end() ? nullptr : it->second.get();
}

// A failed load is not stored, so the next call for that name tries the file again.
Instance* remember(std::string_view name, std::type_index type, Instance* resource)
{
    if (resource) {
        cache().byName[{std::string(name), type}] = resource;
    }
    return resource;
}

// Endings are tried in their registered order and the first existing file decides: for text
// "notes", an unreadable "notes.txt" gives nullptr even if "notes.csv" is there. The made resource
// passes to the cache's `owned` list, but filing it under its name is left to the caller.
Instance* readWith(const ReaderEntry& entry, std::string_view name)
{
    for (const std::string& ending : entry.endings) {
        std::string path = Resources::folder() + "/" + std::string(name) + ending;
        if (!files::exists(path)) {
            continue;
        }
        auto bytes = files::readBytes(path);
        if (!bytes) {
            return nullptr;
        }
        std::unique_ptr<Instance> made = entry.reader(*bytes, std::string(name), path);
        if (!made) {
            return nullptr;
        }
        if (auto* r = dynamic_cast<Resource*>(made.get())) {
            r->setName(std::string(name));
        }
        Instance* raw = made.release();
        cache().owned.emplace_back(raw);
        return raw;
    }
    return nullptr;
}

// A request made in frame 10 stays while the count is 10 and is served at 11. Due requests are
// moved out of `pending` before loading starts, since a load may run code that calls `loadAsync`
// and grows that list.
void ResourceCache::finishRequests()
{
    int64_t frame = Time::frameCount();
    std::vector<Pending> due;
    std::erase_if(pending, [&](Pending& p) {
        if (p.frame < frame) {
            due.push_back(std::move(p));
            return true;
        }
        return false;
    });
    for (Pending& p : due) {
        Instance* asset = p.type == typeid(Object) ? Resources::loadTemplate(p.name) : Resources::load(p.name, p.type);
        p.request.complete(asset);
    }
}

// Plain files as text assets: tables, notes, raw bytes.
[[maybe_unused]] const bool kTextReader = [] {
    Resources::registerReader<TextAsset>({".txt", ".bytes", ".csv"},
                                         [](std::span<const uint8_t> bytes, const std::string&, const std::string&) {
                                             return std::make_unique<TextAsset>(
                                                 std::vector<uint8_t>(bytes.begin(), bytes.end()));
                                         });
    return true;
}();

} // namespace

void Resources::registerReader(std::type_index type, std::vector<std::string> endings, Reader reader)
{
    // The last guard of every reader of outside data: a value no check of the reader expected
    // logs the file and gives nothing.
    Reader guarded = [reader = std::move(reader)](std::span<const uint8_t> bytes, const std::string& name,
                                                  const std::string& origin) -> std::unique_ptr<Instance> {
        try {
            return reader(bytes, name, origin);
        } catch (const std::exception& e) {
            Log::error("resource cannot be read  path=" + origin + "  reason=" + e.what());
            return nullptr;
        }
    };
    readers().push_back(ReaderEntry{type, std::move(endings), std::move(guarded)});
}

// The first registered match wins, and `type` is written only on a match. The returned pointer
// leads into the reader list, so a later `registerReader` can invalidate it.
const Resources::Reader* Resources::readerFor(const std::string& fileName, std::type_index* type)
{
    for (const ReaderEntry& entry : readers()) {
        for (const std::string& ending : entry.endings) {
            // The size test keeps the start position from wrapping below zero. For "notes.csv" and
            // ".csv" the comparison starts at 9 - 4 = 5.
            if (fileName.size() >= ending.size() &&
                fileName.compare(fileName.size() - ending.size(), ending.size(), ending) == 0) {
                if (type) {
                    *type = entry.type;
                }
                return &entry.reader;
            }
        }
    }
    return nullptr;
}

void Resources::setFolder(std::string folder) { folderOverride() = std::move(folder); }

const std::string& Resources::folder()
{
    // Static because a reference to it is returned; it is filled again on each use, so it follows
    // the current data path.
    static std::string fallback;
    if (!folderOverride().empty()) {
        return folderOverride();
    }
    fallback = Folders::dataPath() + "/resources";
    return fallback;
}

// Only readers registered for exactly this class are tried, so asking for a base class does not
// reach the readers of its subclasses.
Instance* Resources::load(std::string_view name, std::type_index type)
{
    if (type == typeid(Object)) {
        return loadTemplate(name);
    }
    if (Instance* found = lookup(name, type)) {
        return found;
    }
    for (const ReaderEntry& entry : readers()) {
        if (entry.type == type) {
            if (Instance* made = readWith(entry, name)) {
                return remember(name, type, made);
            }
        }
    }
    Log::error("resource == null  name=" + std::string(name));
    return nullptr;
}

Object* Resources::loadTemplate(std::string_view name)
{
    if (Instance* found = lookup(name, typeid(Object))) {
        return static_cast<Object*>(found);
    }
    std::string path = folder() + "/" + std::string(name) + ".json";
    if (!files::exists(path)) {
        Log::error("template == null  name=" + std::string(name) + "  path=" + path);
        return nullptr;
    }
    // A template placing itself, directly or through others, would be read without end.
    static std::vector<std::string> reading;
    // If "a" places "b" and "b" places "a", `reading` holds a, b when "a" comes up again, and the
    // log shows "a > b > a".
    if (std::find(reading.begin(), reading.end(), name) != reading.end()) {
        std::string chain;
        for (const std::string& n : reading) {
            chain += n + " > ";
        }
        Log::error("template places itself  template=" + std::string(name) + "  chain=" + chain +
                   std::string(name) + "  path=" + path);
        return nullptr;
    }
    reading.emplace_back(name);
    // Takes the name off again however the function is left, also by an exception. Nested reads
    // end in reverse order, so the last entry is this call's own.
    struct Done {
        ~Done() { reading.pop_back(); }
    } done;
    // The template is filed only once it is built, so a nested request for it misses the cache and
    // is caught by `reading` instead.
    Object* made = readTemplate(path, std::string(name));
    return static_cast<Object*>(remember(name, typeid(Object), made));
}

// A live cached entry of that name wins, whatever its class; then the readers are tried in
// registration order, and a template file comes last.
Instance* Resources::loadAny(std::string_view name)
{
    for (auto& [key, ref] : cache().byName) {
        if (key.first == name && ref) {
            return ref.get();
        }
    }
    for (const ReaderEntry& entry : readers()) {
        if (Instance* made = readWith(entry, name)) {
            return remember(name, entry.type, made);
        }
    }
    std::string path = folder() + "/" + std::string(name) + ".json";
    if (files::exists(path)) {
        return loadTemplate(name);
    }
    Log::error("resource == null  name=" + std::string(name));
    return nullptr;
}

ResourceRequest Resources::loadAsync(std::string_view name, std::type_index type)
{
    ResourceRequest request;
    // The queued copy shares its result slot with the returned request, so completing the one
    // fills the other. A name that cannot be loaded shows only then, as an empty asset.
    cache().pending.push_back(ResourceCache::Pending{std::string(name), type, request, Time::frameCount()});
    return request;
}

Instance* Resources::add(std::unique_ptr<Instance> resource, std::string name)
{
    if (!resource) {
        return nullptr;
    }
    if (auto* r = dynamic_cast<Resource*>(resource.get())) {
        r->setName(name);
    }
    Instance* raw = resource.release();
    // Filed under the object's actual class, not `Instance`, so `load` finds it only when asked
    // for that class.
    std::type_index type = typeid(*raw);
    cache().owned.emplace_back(raw);
    return remember(name, type, raw);
}

void Resources::unload(Instance* resource)
{
    if (!resource) {
        return;
    }
    ResourceCache& c = cache();
    // Names go first, while the handles still point at the resource and can be compared; one
    // resource may have several.
    std::erase_if(c.byName, [resource](const auto& entry) { return entry.second.get() == resource; });
    if (auto* object = dynamic_cast<Object*>(resource)) {
        destroyImmediate(object);
        return;
    }
    // Only what the cache owns is deleted here; another resource merely loses its names.
    if (std::erase_if(c.owned, [resource](const auto& p) { return p.get() == resource; }) > 0) {
        delete resource;
    }
}

} // namespace engine
