#pragma once

#include <memory>

namespace engine {

/// A load or unload that finishes in a later frame. A cheap handle: copies share the one operation.
/// A routine can `co_await` it; code can poll `isDone()` and `progress()` once a frame.
class AsyncOperation {
public:
    /// An operation that has already failed (an invalid scene index, say): done, `succeeded()` false.
    AsyncOperation();

    bool isDone() const { return state_->done; }
    /// 0..1; below 1 until the operation is done.
    float progress() const { return state_->progress; }
    bool succeeded() const { return state_->succeeded; }

    // --- for the engine code that runs the operation ---

    static AsyncOperation started();
    void setProgress(float p) const { state_->progress = p; }
    void finish(bool succeeded) const
    {
        state_->progress = 1.0f;
        state_->succeeded = succeeded;
        state_->done = true;
    }

private:
    struct State {
        bool done = false;
        bool succeeded = false;
        float progress = 0.0f;
    };
    explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

} // namespace engine
