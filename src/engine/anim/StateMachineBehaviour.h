#pragma once

#include "engine/core/Instance.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Animator;
struct AnimatorStateInfo;

/// Code that a controller file attaches to a state, or to every state of a layer, by registered
/// class name. Each animator makes its own instances when it takes up its controller. Register a
/// class in its .cpp with REGISTER_STATE_MACHINE_BEHAVIOUR(MyBehaviour).
class StateMachineBehaviour : public Instance {
public:
    ~StateMachineBehaviour() override;

    /// A transition into the state has begun (or the state was played, or entered as its layer's
    /// default on the animator's first update). `state` is the entered state's information.
    virtual void onStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {}

    /// "stateName (Dotted.ClassName)".
    std::string textForm() const override;

    using Factory = std::unique_ptr<StateMachineBehaviour> (*)();
    static bool registerClass(std::type_index type, Factory factory);
    /// A new behaviour of the registered class of that (dotted or unambiguous short) name; nullptr
    /// when no behaviour class has it.
    static std::unique_ptr<StateMachineBehaviour> create(std::string_view className);

protected:
    StateMachineBehaviour() = default;

private:
    friend class Animator;
    std::string stateName_;
};

} // namespace engine

/// Registers a behaviour class for reflection and for controller files. Use in the class's .cpp,
/// which includes "engine/core/Type.h".
#define REGISTER_STATE_MACHINE_BEHAVIOUR(...)                                                                \
    REGISTER_TYPE(__VA_ARGS__);                                                                              \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegisteredBehaviour_, __COUNTER__) =              \
        ::engine::StateMachineBehaviour::registerClass(                                                      \
            typeid(__VA_ARGS__), []() -> std::unique_ptr<::engine::StateMachineBehaviour> {                  \
                return std::make_unique<__VA_ARGS__>();                                                      \
            })
