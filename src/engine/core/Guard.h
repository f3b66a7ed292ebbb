#pragma once

#include "engine/core/Log.h"

#include <exception>

namespace engine {

/// Runs one engine callback: whatever it throws is logged as an exception with `context`, and the
/// frame goes on. Returns false when it threw.
template <class F>
bool guarded(const Instance* context, F&& callback)
{
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        Log::exception(e.what(), context);
    } catch (...) {
        Log::exception("unknown exception", context);
    }
    return false;
}

} // namespace engine
