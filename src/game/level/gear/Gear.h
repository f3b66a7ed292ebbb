#pragma once

#include "engine/core/Script.h"
#include "foundation/easing/Equations.h"

#include <vector>

namespace engine {
class Collider;
class Object;
} // namespace engine

/// Level machinery wiring: a hub keeps one integer slot per input; inputs below it change their slot
/// and make the hub hand itself to every output below it; an output turns the slots into one number
/// and sends it as "on_toggle" to its own object, where a mover such as `MoveTo` reacts.
namespace Quel::Gear {

class TriggerBase;

/// The hub: one slot per input index.
class GearTrigger : public engine::Script {
public:
    /// Toggle mode: an entry flips its slot between 1 and 0 and exits change nothing. Counting mode:
    /// entries add 1, exits take 1 away.
    bool toggle = false;
    /// One slot per input index; sized at creation when empty, used as authored otherwise.
    std::vector<int> values;

    /// Every output on the hub's object and its active descendants gets `rece(this)`.
    void doTrigger();
    /// The slot of an input; none for an index outside the slots.
    int* slot(int index);

    static void reflect(engine::Type<GearTrigger>& type);

protected:
    void awake() override;

private:
    std::vector<TriggerBase*> getComponentsInChildrenOf() const;
};

/// An input: changes its slot in the nearest hub on its object or above.
class TriggerBase : public engine::Script {
public:
    /// The slot; -1: the position of the input's object among its parent's children.
    int index = -1;

    void doTriggerEnter();
    void doTriggerExit();
    GearTrigger* hub() const;

    static void reflect(engine::Type<TriggerBase>& type);

protected:
    TriggerBase() = default;
    /// Writes `value` into this input's slot and dispatches (a lever sets its slot outright).
    void setSlot(int value);
};

/// Driven by the player's hands: grabbing enters, letting go exits.
class HandTrigger : public TriggerBase {
public:
    static void reflect(engine::Type<HandTrigger>& type);
};

/// A pressure plate: counts the bodies in its trigger collider.
class RigidbodyTrigger : public TriggerBase {
public:
    /// Kilograms: the least mass of a loose body that counts.
    float mass = 0.5f;
    /// An actor counts whatever its mass.
    bool actor = true;

    static void reflect(engine::Type<RigidbodyTrigger>& type);

protected:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    bool counts(const engine::Collider& other) const;
    /// The colliders counted on entry, so an exit takes back exactly what its entry added even when
    /// the body's mass changed in between.
    std::vector<Ref<engine::Collider>> counted_;
};

/// A lever: on while its local x angle, turned back toward 0, lies strictly inside the range.
class AxisTrigger : public TriggerBase {
public:
    float minAngleX = 0.0f; ///< Degrees, exclusive.
    float maxAngleX = 0.0f; ///< Degrees, exclusive.
    int onValue = 1;        ///< The slot's value while on.
    bool isOn = false;

    static void reflect(engine::Type<AxisTrigger>& type);

protected:
    void fixedUpdate() override;
};

/// An output.
class ReceiverBase : public engine::Script {
public:
    virtual void rece(GearTrigger* trigger) = 0;

    static void reflect(engine::Type<ReceiverBase>& type);

protected:
    ReceiverBase() = default;
};

/// Passes one slot on.
class IntReceiver : public ReceiverBase {
public:
    int index = 0;
    void rece(GearTrigger* trigger) override;
    static void reflect(engine::Type<IntReceiver>& type);
};

/// Compares the slots with a pattern of on and off.
class BoolReceiver : public ReceiverBase {
public:
    enum class Compare { OR = 0, AND = 1 };
    Compare compare = Compare::OR;
    /// Entry i is wanted for slot i.
    std::vector<bool> values;
    void rece(GearTrigger* trigger) override;
    /// 1 or 0 for these slots.
    int result(const std::vector<int>& slots) const;
    static void reflect(engine::Type<BoolReceiver>& type);
};

/// Moves its model between two local positions on "on_toggle".
class MoveTo : public engine::Script {
public:
    /// React to 0 by moving back; when false a 0 only stops a running move.
    bool toggle = true;
    float time = 0.5f; ///< Seconds of one move.
    engine::Vector3 from{0.0f};
    engine::Vector3 to{0.0f};
    Ref<engine::Object> model;
    Equations::Enum equation = Equations::Enum::outCubic;

    void on_toggle(int isOn);

    static void reflect(engine::Type<MoveTo>& type);

protected:
    void awake() override;

private:
    Routine moveE(int isOn);
};

} // namespace Quel::Gear
