#pragma once

#include "engine/core/Log.h"

#include <exception>
#include <string_view>
#include <utility>

namespace engine {

/// Runs one engine callback: whatever it throws is logged as an exception with `context` and a
/// stack trace that names `where` (the method: "update", "awake"), and the frame goes on. Returns
/// false when it threw.
template <class F>
bool guarded(const Instance* context, std::string_view where, F&& callback)
{
    try {
        callback();
        return true;
    } catch (...) {
        Log::caught(std::current_exception(), context, where);
    }
    return false;
}

template <class F>
bool guarded(const Instance* context, F&& callback)
{
    return guarded(context, "a callback", std::forward<F>(callback));
}

} // namespace engine
