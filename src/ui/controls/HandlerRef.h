#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Ref.h"

namespace Quel::UI {

/// A receiver held through its interface, not owned. When the receiver is a scene instance (a
/// component), it reads as none once that is destroyed, so a control never calls a dead receiver.
template <class I>
class HandlerRef {
public:
    HandlerRef() = default;
    HandlerRef(I* handler) { *this = handler; }
    HandlerRef& operator=(I* handler)
    {
        raw_ = handler;
        auto* instance = dynamic_cast<engine::Instance*>(handler);
        tracked_ = instance != nullptr;
        alive_ = instance;
        return *this;
    }
    I* get() const { return (tracked_ && !alive_) ? nullptr : raw_; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    I* raw_ = nullptr;
    engine::Ref<engine::Instance> alive_;
    bool tracked_ = false;
};

} // namespace Quel::UI
