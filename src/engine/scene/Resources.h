#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Resource.h"

#include <functional>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Object;

/// A load started by `Resources::loadAsync`: done in a later frame, with the resource or none.
class ResourceRequest {
public:
    bool isDone() const { return operation_.isDone(); }
    float progress() const { return operation_.progress(); }
    Instance* asset() const { return asset_->get(); }
    template <class T>
    T* assetAs() const
    {
        return dynamic_cast<T*>(asset());
    }

    /// Ends the request (the engine's side).
    void complete(Instance* asset) const
    {
        *asset_ = asset;
        operation_.finish(asset != nullptr);
    }

private:
    AsyncOperation operation_ = AsyncOperation::started();
    std::shared_ptr<Ref<Instance>> asset_ = std::make_shared<Ref<Instance>>();
};

/// The game's built-in resources, loaded by name from the `resources` folder of the data folder:
/// `Resources::load<Texture2D>("ui/star")` reads "resources/ui/star.png". Each module registers how
/// its resource classes are read (file endings and a reader); templates (object trees) are read from
/// ".json" files whose top level has an "object". A resource is loaded once and kept until unloaded.
class Resources {
public:
    /// Makes a resource named `name` from a file's bytes (`origin` names the file or bundle entry in
    /// logs); nullptr, logged, when it cannot.
    using Reader = std::function<std::unique_ptr<Instance>(std::span<const uint8_t> bytes, const std::string& name,
                                                           const std::string& origin)>;

    static void registerReader(std::type_index type, std::vector<std::string> endings, Reader reader);
    /// The class whose reader takes files with this name's ending, and the reader; nullptr when none.
    static const Reader* readerFor(const std::string& fileName, std::type_index* type = nullptr);
    template <class T>
    static void registerReader(std::vector<std::string> endings, Reader reader)
    {
        registerReader(typeid(T), std::move(endings), std::move(reader));
    }

    /// The resource of that class and name, or nullptr (logged) when there is none.
    static Instance* load(std::string_view name, std::type_index type);
    template <class T>
    static T* load(std::string_view name)
    {
        return dynamic_cast<T*>(load(name, typeid(T)));
    }
    /// A template: the root of an object tree, to copy with `instantiate`.
    static Object* loadTemplate(std::string_view name);
    /// The resource of that name in whatever class can read it.
    static Instance* loadAny(std::string_view name);

    /// Done in the next frame.
    static ResourceRequest loadAsync(std::string_view name, std::type_index type);
    template <class T>
    static ResourceRequest loadAsync(std::string_view name)
    {
        return loadAsync(name, typeid(T));
    }

    /// Keeps a resource made elsewhere (a bundle's, one built in code) under a name until unloaded.
    static Instance* add(std::unique_ptr<Instance> resource, std::string name);
    /// Deletes a loaded resource; handles to it read as none.
    static void unload(Instance* resource);
    /// The folder names are looked up in; by default the data folder's "resources".
    static void setFolder(std::string folder);
    static const std::string& folder();
};

} // namespace engine
