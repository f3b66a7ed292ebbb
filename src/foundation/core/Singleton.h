#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace Quel {

/// How a `SingletonRoot` registers the singletons among its children before they are ever active.
class ISingletonInit {
public:
    virtual void initSingleton() = 0;

protected:
    ~ISingletonInit() = default;
};

namespace detail {
/// Set the first time any singleton hears that the application quits, for every singleton type at
/// once, and kept for the rest of the world's life (the process, in the game).
bool appIsQuitting();
void setAppIsQuitting();
} // namespace detail

/// The one registered instance of a scene component class `T` (`class QuelGame : public
/// Singleton<QuelGame>`). The instance registers itself in its creation step; a second one is reported
/// and removed; a destroyed one counts as none. Reads while the application quits get none, so
/// shutdown code never reaches a half-destroyed manager. A subclass with its own creation or
/// destruction step calls this base's step first.
template <class T>
class Singleton : public engine::Script, public ISingletonInit {
public:
    static bool appIsQuitting() { return detail::appIsQuitting(); }

    /// The registered instance; none while quitting. Never creates or searches.
    static T* singleton() { return appIsQuitting() ? nullptr : _singleton.get(); }
    static engine::Transform* singletonT()
    {
        T* s = T::singleton();
        return s ? &s->transform() : nullptr;
    }
    static engine::Object* singletonEnt()
    {
        T* s = T::singleton();
        return s ? &s->object() : nullptr;
    }
    /// The registered instance, else the first active one in the loaded scenes, registered now (or
    /// none). Ignores the quit flag.
    static T* singletonForce()
    {
        if (!_singleton) {
            _singleton = engine::Object::findObjectOfType<T>();
        }
        return _singleton.get();
    }

    /// Registers this component, or hands a second instance to `doubleHandle`.
    void initSingleton() override
    {
        if (_singleton) {
            if (!isThis()) {
                doubleHandle();
            }
            return;
        }
        T* self = dynamic_cast<T*>(this);
        if (!self) {
            engine::Log::error("_singleton == null  this=" + textForm(), this);
            return;
        }
        _singleton = self;
    }

    /// A second live instance: reported, and this component alone is destroyed.
    virtual void doubleHandle()
    {
        engine::Log::error(
            "_singleton != null  _singleton=" + _singleton->textForm() + "  this=" + textForm(), this);
        engine::destroy(this);
    }

    bool isThis() const { return _singleton && _singleton.id() == id(); }
    bool notThis() const { return !isThis(); }

protected:
    void awake() override { static_cast<ISingletonInit*>(this)->initSingleton(); }
    void onDestroy() override
    {
        if (isThis()) {
            _singleton = nullptr;
        }
    }
    void onApplicationQuit() override { detail::setAppIsQuitting(); }

private:
    static inline engine::Ref<T> _singleton;
};

} // namespace Quel
