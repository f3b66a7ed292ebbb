#pragma once

#include "engine/core/Instance.h"

#include <exception>

namespace Quel {

/// Which object a caught exception's log entry names.
class System_ExceptionEx {
public:
    /// A `VyxException`'s own context, even when it has none; for any other exception, and for no
    /// exception at all, the given `context`. Main thread only.
    static engine::Instance* context(const std::exception& e, engine::Instance* context);
    static engine::Instance* context(const std::exception_ptr& e, engine::Instance* context);
    /// The same by id, for worker threads.
    static engine::InstanceId contextId(const std::exception_ptr& e, engine::InstanceId context);
};

} // namespace Quel
