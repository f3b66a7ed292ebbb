#pragma once

#include "engine/core/Instance.h"

#include <stdexcept>
#include <string>

namespace Quel {

/// The framework's one exception: a broken contract (the networking layer's "isClient == true")
/// with the scene object to name in the log. The object is held by its id, so the exception may
/// outlive it and cross threads.
class VyxException : public std::runtime_error {
public:
    VyxException(const std::string& message, const engine::Instance* context)
        : std::runtime_error(message), contextId_(context ? context->id() : engine::InstanceId{})
    {
    }

    /// The object, or nullptr when there was none or it has been destroyed. Main thread only.
    engine::Instance* context() const { return engine::Instance::resolve(contextId_); }
    engine::InstanceId contextId() const { return contextId_; }

private:
    engine::InstanceId contextId_;
};

} // namespace Quel
