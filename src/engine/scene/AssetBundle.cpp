/*
 * Reads bundles from folders or archives, packs folders into archives, and runs loads in the
 * background. Both kinds of source share one index reader and differ only in the callback that
 * fetches an entry's bytes. A finished bundle is handed to Resources, and its assets stay raw
 * bytes until they are first asked for. A background request shares its state with a frame hook,
 * which polls it until it is done and then lets it go.
 */
#include "engine/scene/AssetBundle.h"

#include "engine/core/Codec.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneReader.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace engine {

namespace {

using nlohmann::json;

// Eight characters with no terminating zero, so it is compared by length and not as a string.
constexpr char kMagic[8] = {'H', 'H', 'B', 'U', 'N', 'D', 'L', 'E'};

using EntryBytes = std::function<std::optional<std::vector<uint8_t>>(const json&)>;

std::unique_ptr<AssetBundle> readIndex(const json& index, const std::string& origin, const EntryBytes& data);

// Turns an exception from the JSON code into a logged nullptr, so the loaders have one kind of
// failure to handle.
std::unique_ptr<AssetBundle> fromIndex(const json& index, const std::string& origin, const EntryBytes& data)
{
    try {
        return readIndex(index, origin, data);
    } catch (const std::exception& e) {
        // The last guard: a value no check below expected.
        Log::error("bundle index cannot be read  path=" + origin + "  reason=" + e.what());
        return nullptr;
    }
}

// All or nothing: one malformed or unreadable entry drops the whole bundle, and the unique_ptr
// frees the entries gathered so far.
std::unique_ptr<AssetBundle> readIndex(const json& index, const std::string& origin, const EntryBytes& data)
{
    auto assets = index.find("assets");
    // On a value that is no object, find gives end() and does not throw, so it may run before the
    // is_object test.
    if (!index.is_object() || assets == index.end() || !assets->is_array()) {
        Log::error("bundle index has no assets  path=" + origin);
        return nullptr;
    }
    auto bundle = std::make_unique<AssetBundle>();
    std::string name = origin;
    if (!readMember(index, "name", name)) {
        Log::error("bundle name is no text  path=" + origin);
        return nullptr;
    }
    bundle->setName(name);
    for (const json& a : *assets) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("file") ||
            !a["file"].is_string()) {
            Log::error("bundle entry needs a name and a file  path=" + origin);
            return nullptr;
        }
        auto bytes = data(a);
        if (!bytes) {
            return nullptr;
        }
        bundle->addEntry(a["name"].get<std::string>(), a["file"].get<std::string>(), std::move(*bytes));
    }
    return bundle;
}

// Passes ownership to Resources and gives back a plain pointer; a null bundle passes through as
// nullptr.
AssetBundle* keep(std::unique_ptr<AssetBundle> bundle)
{
    if (!bundle) {
        return nullptr;
    }
    // The name is copied out first. Reading it within the call could happen after the move, when
    // bundle is already null.
    std::string name = bundle->name();
    return static_cast<AssetBundle*>(Resources::add(std::move(bundle), name));
}

} // namespace

// The state that copies of one BundleRequest share. poll moves it forward, and finish closes it
// for good, since poll does nothing once done is set.
struct BundleRequest::State {
    WebRequest download;
    bool fromFile = false;
    std::string path;
    int64_t frame = 0;
    bool done = false;
    Ref<AssetBundle> bundle;
    Error error = Error::None;
    std::string errorText;

    void poll()
    {
        if (done) {
            return;
        }
        if (fromFile) {
            // A file request made in frame 10 is loaded in frame 11 at the earliest, so it never
            // completes within the call that made it.
            if (Time::frameCount() <= frame) {
                return;
            }
            // The load itself runs here in one go, so this frame waits for the disk.
            bundle = AssetBundle::loadFromFile(path);
            finish(bundle ? Error::None : Error::Data, bundle ? "" : "bundle == null  path=" + path);
            return;
        }
        if (!download.isDone()) {
            return;
        }
        // A completed download can still fail as Data, when its bytes form no bundle. Results
        // other than Done and ProtocolError count as Network.
        switch (download.result()) {
        case WebRequest::Result::Done:
            bundle = AssetBundle::loadFromBytes(download.bytes(), download.url());
            finish(bundle ? Error::None : Error::Data, bundle ? "" : "bundle == null  url=" + download.url());
            break;
        case WebRequest::Result::ProtocolError: finish(Error::Protocol, download.error()); break;
        default: finish(Error::Network, download.error()); break;
        }
    }
    void finish(Error e, std::string text)
    {
        error = e;
        errorText = std::move(text);
        done = true;
    }
};

// The last member, loaded, starts empty: loadAsset fills it when the asset is first read.
void AssetBundle::addEntry(std::string name, std::string file, std::vector<uint8_t> bytes)
{
    entries_.push_back(Entry{std::move(name), std::move(file), std::move(bytes), {}});
}

AssetBundle* AssetBundle::loadFromFile(const std::string& path)
{
    if (files::isDirectory(path)) {
        auto index = SceneReader::readFile(path + "/bundle.json");
        if (!index) {
            return nullptr;
        }
        // The files listed in the index are all read now; only turning them into assets is put
        // off.
        return keep(fromIndex(*index, path, [&](const json& a) {
            return files::readBytes(path + "/" + a["file"].get<std::string>());
        }));
    }
    auto bytes = files::readBytes(path);
    return bytes ? loadFromBytes(*bytes, path) : nullptr;
}

// Entries copy their part of the bytes, so the span need not outlive the call. The header is 12
// bytes: eight of magic and four of index length.
AssetBundle* AssetBundle::loadFromBytes(std::span<const uint8_t> bytes, const std::string& origin)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), kMagic, 8) != 0) {
        Log::error("not a bundle archive  path=" + origin);
        return nullptr;
    }
    // Lowest byte first: 2C 01 00 00 gives 0x12C, or 300. The top byte is cast to unsigned because
    // shifting an int by 24 could reach the sign bit.
    uint32_t length = bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (static_cast<uint32_t>(bytes[11]) << 24);
    // The subtraction cannot wrap, since sizes under 12 were refused above.
    if (length > bytes.size() - 12) {
        Log::error("bundle index runs past the end  path=" + origin);
        return nullptr;
    }
    auto index = SceneReader::parse(std::string_view(reinterpret_cast<const char*>(bytes.data() + 12), length), origin);
    if (!index) {
        return nullptr;
    }
    // Offsets count from the end of the index, not from the start of the archive. With an index of
    // 300 bytes, offset 0 is archive byte 312.
    std::span<const uint8_t> data = bytes.subspan(12 + length);
    return keep(fromIndex(*index, origin, [&](const json& a) -> std::optional<std::vector<uint8_t>> {
        if (!a.contains("offset") || !a.contains("size") || !a["offset"].is_number_unsigned() ||
            !a["size"].is_number_unsigned()) {
            Log::error("bundle entry needs an offset and a size  path=" + origin);
            return std::nullopt;
        }
        uint64_t offset = a["offset"].get<uint64_t>();
        uint64_t size = a["size"].get<uint64_t>();
        // Compares by subtraction because offset + size could overflow. With 100 bytes of data,
        // offset 90 and size 20, the test is 20 > 10 and the entry is refused.
        if (offset > data.size() || size > data.size() - offset) {
            Log::error("bundle entry runs past the end  path=" + origin);
            return std::nullopt;
        }
        return std::vector<uint8_t>(data.begin() + offset, data.begin() + offset + size);
    }));
}

// Lays the files end to end in index order and writes each one's place into the index. Files of 10
// and 5 bytes get offsets 0 and 10. As offsets are relative to the data, the length of the
// finished index does not change them. An empty result means failure.
std::vector<uint8_t> AssetBundle::pack(const std::string& folder)
{
    auto index = SceneReader::readFile(folder + "/bundle.json");
    if (!index || !index->contains("assets") || !(*index)["assets"].is_array()) {
        Log::error("bundle.json == null  path=" + folder);
        return {};
    }
    std::vector<uint8_t> data;
    for (json& a : (*index)["assets"]) {
        std::string file;
        if (!a.is_object() || !readMember(a, "file", file) || file.empty()) {
            Log::error("bundle entry needs a file  path=" + folder);
            return {};
        }
        auto bytes = files::readBytes(folder + "/" + file);
        if (!bytes) {
            return {};
        }
        a["offset"] = data.size();
        a["size"] = bytes->size();
        data.insert(data.end(), bytes->begin(), bytes->end());
    }
    std::string text = index->dump();
    std::vector<uint8_t> out(kMagic, kMagic + 8);
    uint32_t length = static_cast<uint32_t>(text.size());
    // Writes the length lowest byte first, as loadFromBytes reads it.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    }
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::string> AssetBundle::assetNames() const
{
    std::vector<std::string> names;
    for (const Entry& e : entries_) {
        names.push_back(e.name);
    }
    return names;
}

// The type must be exactly the one the file's reader makes; asking for a base class finds nothing.
// A name match of another type is passed over, so assets of different types may share a name.
Instance* AssetBundle::loadAsset(const std::string& name, std::type_index type)
{
    for (Entry& e : entries_) {
        if (e.name != name) {
            continue;
        }
        std::type_index readerType = typeid(void);
        const Resources::Reader* reader = Resources::readerFor(e.file, &readerType);
        if (!reader || readerType != type) {
            continue;
        }
        // The entry keeps what was read, so later calls return the same instance.
        if (!e.loaded) {
            e.loaded = Resources::add((*reader)(e.bytes, e.name, this->name() + "/" + e.file), e.name);
        }
        return e.loaded.get();
    }
    return nullptr;
}

// Reads the matching assets that are not loaded yet, so a first call can be slow.
std::vector<Instance*> AssetBundle::loadAllAssets(std::type_index type)
{
    std::vector<Instance*> out;
    for (Entry& e : entries_) {
        if (Instance* asset = loadAsset(e.name, type)) {
            out.push_back(asset);
        }
    }
    return out;
}

void AssetBundle::unload(bool unloadAllLoadedObjects)
{
    if (unloadAllLoadedObjects) {
        // The assets go first, while entries_ still exists. Dropping the bundle itself must stay
        // the last step, since no member may be used after it.
        for (Entry& e : entries_) {
            Resources::unload(e.loaded.get());
        }
    }
    Resources::unload(this);
}

namespace {
// Moves every bundle request on once a frame.
struct BundleRequests {
    // Weak, so the hook does not keep a load going: once the last BundleRequest copy is gone, the
    // state is freed and the next sweep removes its entry.
    std::vector<std::weak_ptr<BundleRequest::State>> live;
    explicit BundleRequests(World& world)
    {
        world.addHook(FrameSlot::BundleRequests, [this] {
            std::erase_if(live, [](const auto& w) {
                // The lock holds the state alive for the length of the poll.
                auto s = w.lock();
                if (s) {
                    s->poll();
                }
                return !s || s->done;
            });
        });
    }
};
} // namespace

// Only notes the path and the frame; the file is opened later, by poll.
BundleRequest BundleRequest::fromFile(const std::string& path)
{
    BundleRequest r;
    r.state_ = std::make_shared<State>();
    r.state_->fromFile = true;
    r.state_->path = path;
    r.state_->frame = Time::frameCount();
    World::current().service<BundleRequests>().live.push_back(r.state_);
    return r;
}

BundleRequest BundleRequest::fromUrl(const std::string& url, double timeoutSeconds)
{
    BundleRequest r;
    r.state_ = std::make_shared<State>();
    // The download is requested at once; poll only watches for its end.
    r.state_->download = WebRequest::get(url, timeoutSeconds);
    r.state_->path = url;
    World::current().service<BundleRequests>().live.push_back(r.state_);
    return r;
}

// A request with no state counts as done, with error Data and no bundle, so a loop waiting on it
// ends.
bool BundleRequest::isDone() const { return !state_ || state_->done; }
float BundleRequest::progress() const
{
    if (!state_ || state_->done) {
        return 1.0f;
    }
    // Held at 0.99 because a complete download still has to be read as a bundle; 1 is kept for
    // done. A file load shows 0 until then.
    return state_->fromFile ? 0.0f : std::min(state_->download.progress(), 0.99f);
}
AssetBundle* BundleRequest::bundle() const { return state_ ? state_->bundle.get() : nullptr; }
BundleRequest::Error BundleRequest::error() const { return state_ ? state_->error : Error::Data; }
const std::string& BundleRequest::errorText() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none = "no request";
    return state_ ? state_->errorText : none;
}

} // namespace engine
