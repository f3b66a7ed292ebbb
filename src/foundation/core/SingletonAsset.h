#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Resources.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace Quel {

namespace detail {
/// The class name without its namespaces: "QuelTips" for Quel::QuelTips.
std::string shortClassName(const std::type_info& type);
} // namespace detail

/// The one instance of a data asset class `T`, read from the built-in resource named like the class
/// (without namespaces) on first use. Without such a resource an empty `T` serves, with an error.
template <class T>
class SingletonAsset : public engine::Resource {
public:
    static T* singleton()
    {
        if (T* held = _singleton.get()) {
            return held;
        }
        const std::string name = detail::shortClassName(typeid(T));
        T* loaded = engine::Resources::load<T>(name);
        if (!loaded) {
            loaded = static_cast<T*>(engine::Resources::add(std::make_unique<T>(), name));
            engine::Log::error(name + ".singleton == null");
        }
        _singleton = loaded;
        return loaded;
    }

private:
    static inline engine::Ref<T> _singleton;
};

} // namespace Quel
