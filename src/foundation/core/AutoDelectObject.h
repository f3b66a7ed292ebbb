#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Ref.h"

namespace Quel {

/// Destroys an engine object (a temporary texture, say) when it goes out of scope or is disposed.
class AutoDelectObject {
public:
    explicit AutoDelectObject(engine::Instance* o) : obj(o) {}
    ~AutoDelectObject() { Dispose(); }
    AutoDelectObject(const AutoDelectObject&) = delete;
    AutoDelectObject& operator=(const AutoDelectObject&) = delete;

    /// Destroys the object now; later calls do nothing.
    void Dispose();

    engine::Ref<engine::Instance> obj;
};

} // namespace Quel
