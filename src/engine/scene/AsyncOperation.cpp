/*
 * Makes operation handles that are either finished as failed or newly started and pending.
 */
#include "engine/scene/AsyncOperation.h"

namespace engine {

AsyncOperation::AsyncOperation() : state_(std::make_shared<State>())
{
    state_->done = true;
    state_->progress = 1.0f;
}

AsyncOperation AsyncOperation::started() { return AsyncOperation(std::make_shared<State>()); }

} // namespace engine
