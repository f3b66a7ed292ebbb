/*
 * Carries changes from inputs to outputs through the integer slots of a hub. A TriggerBase looks
 * up its GearTrigger, edits its own slot and calls doTrigger, which hands the hub to the receivers
 * below it. They reduce the slots to one number and send it as on_toggle, which MoveTo answers by
 * sliding its model. The hub's awake settles indices and slot count, so it has to run before the
 * first input event. Only AxisTrigger polls; the other inputs wait for events.
 */
#include "game/level/gear/Gear.h"

#include "character/actor/Actor.h"
#include "character/actor/Blend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "foundation/easing/TimeEquation.h"

#include <algorithm>

REGISTER_TYPE(Quel::Gear::GearTrigger);
REGISTER_TYPE(Quel::Gear::TriggerBase);
REGISTER_TYPE(Quel::Gear::HandTrigger);
REGISTER_TYPE(Quel::Gear::RigidbodyTrigger);
REGISTER_TYPE(Quel::Gear::AxisTrigger);
REGISTER_TYPE(Quel::Gear::ReceiverBase);
REGISTER_TYPE(Quel::Gear::IntReceiver);
REGISTER_TYPE(Quel::Gear::BoolReceiver);
REGISTER_TYPE(Quel::Gear::MoveTo);
REGISTER_ENUM(Quel::Gear::BoolReceiver::Compare, {"OR", 0}, {"AND", 1});

namespace Quel::Gear {

using engine::Vector3;

void GearTrigger::reflect(engine::Type<GearTrigger>& type)
{
    type.field("toggle", &GearTrigger::toggle).field("values", &GearTrigger::values).method("doTrigger", &GearTrigger::doTrigger);
}

void GearTrigger::awake()
{
    const std::vector<TriggerBase*> inputs = getComponentsInChildrenOf();
    for (TriggerBase* t : inputs) {
        // Indices are settled before the slots are sized, because the size depends on them. An
        // input on the third child gets 2. Inactive inputs aren't in the list and keep -1, which
        // slot() refuses.
        if (t->index < 0) {
            t->index = t->object().siblingIndex();
        }
    }
    if (!values.empty()) {
        // Authored slots: an input pointing past them is reported here, once, and ignored later.
        for (TriggerBase* t : inputs) {
            if (t->index >= static_cast<int>(values.size())) {
                engine::Log::error("index >= values.Length  index=" + std::to_string(t->index) + "  " + t->textForm(), this);
            }
        }
        return;
    }
    if (inputs.empty()) {
        engine::Log::error("no input and no values", this);
        return;
    }
    int largest = 0;
    for (TriggerBase* t : inputs) {
        largest = std::max(largest, t->index);
    }
    // Highest index plus one: inputs 0 and 3 give four slots, of which 1 and 2 stay at 0.
    values.assign(static_cast<std::size_t>(largest) + 1, 0);
}

std::vector<TriggerBase*> GearTrigger::getComponentsInChildrenOf() const
{
    return object().getComponentsInChildren<TriggerBase>(false);
}

int* GearTrigger::slot(int index)
{
    // The pointer returned below leads into the vector, so it holds only until values is resized;
    // use it at once.
    if (index < 0 || index >= static_cast<int>(values.size())) {
        return nullptr;
    }
    return &values[static_cast<std::size_t>(index)];
}

void GearTrigger::doTrigger()
{
    // Receivers are searched for at each dispatch, so one activated later is reached too.
    for (ReceiverBase* r : object().getComponentsInChildren<ReceiverBase>(false)) {
        r->rece(this);
    }
}

void TriggerBase::reflect(engine::Type<TriggerBase>& type)
{
    type.field("index", &TriggerBase::index)
        .method("doTriggerEnter", &TriggerBase::doTriggerEnter)
        .method("doTriggerExit", &TriggerBase::doTriggerExit);
}

GearTrigger* TriggerBase::hub() const
{
    return getComponentInParent<GearTrigger>(true);
}

void TriggerBase::doTriggerEnter()
{
    GearTrigger* h = hub();
    int* s = h ? h->slot(index) : nullptr;
    if (!s) {
        return;
    }
    // Toggle mode turns any positive slot into 0 and anything else into 1, so an authored 3
    // becomes 0 on the first entry.
    if (h->toggle) {
        *s = *s <= 0 ? 1 : 0;
    } else {
        *s += 1;
    }
    h->doTrigger();
}

void TriggerBase::doTriggerExit()
{
    GearTrigger* h = hub();
    int* s = h ? h->slot(index) : nullptr;
    // In toggle mode an exit neither changes the slot nor dispatches. In counting mode the slot
    // drops by one but stops at 0, so two bodies leaving give 2, 1, 0.
    if (!s || h->toggle) {
        return;
    }
    *s = std::max(0, *s - 1);
    h->doTrigger();
}

void TriggerBase::setSlot(int value)
{
    GearTrigger* h = hub();
    // Dispatches even when the value is unchanged; the caller decides whether there is news to
    // send.
    if (int* s = h ? h->slot(index) : nullptr) {
        *s = value;
        h->doTrigger();
    }
}

void HandTrigger::reflect(engine::Type<HandTrigger>& type)
{
    type.base<TriggerBase>();
}

void RigidbodyTrigger::reflect(engine::Type<RigidbodyTrigger>& type)
{
    type.base<TriggerBase>().field("mass", &RigidbodyTrigger::mass).field("actor", &RigidbodyTrigger::actor);
}

bool RigidbodyTrigger::counts(const engine::Collider& other) const
{
    // An actor is accepted before its mass or body is looked at. Anything else needs a
    // non-kinematic body on the collider's own object, and a mass equal to the limit is enough.
    if (actor && other.object().getComponent<Quel::Actor::Actor>()) {
        return true;
    }
    const engine::RigidBody* body = other.object().getComponent<engine::RigidBody>();
    return body && !body->isKinematic() && body->mass() >= mass;
}

void RigidbodyTrigger::onTriggerEnter(engine::Collider& other)
{
    std::erase_if(counted_, [](const Ref<engine::Collider>& c) { return !c; });
    if (!counts(other)) {
        return;
    }
    counted_.emplace_back(&other);
    doTriggerEnter();
}

void RigidbodyTrigger::onTriggerExit(engine::Collider& other)
{
    auto it = std::find_if(counted_.begin(), counted_.end(),
                           [&other](const Ref<engine::Collider>& c) { return c.get() == &other; });
    // A collider refused on entry isn't listed, so its exit takes nothing away, even if its body
    // has become heavy enough since.
    if (it == counted_.end()) {
        return;
    }
    counted_.erase(it);
    doTriggerExit();
}

void AxisTrigger::reflect(engine::Type<AxisTrigger>& type)
{
    type.base<TriggerBase>()
        .field("minAngleX", &AxisTrigger::minAngleX)
        .field("maxAngleX", &AxisTrigger::maxAngleX)
        .field("onValue", &AxisTrigger::onValue)
        .field("isOn", &AxisTrigger::isOn);
}

void AxisTrigger::fixedUpdate()
{
    // This is the turn from the angle to 0, so the sign is reversed: 30 gives -30 and 350 gives
    // 10. The limits must be written in that sense.
    const float a = engine::math::deltaAngle(transform().localEulerAngles().x, 0.0f);
    const bool inside = minAngleX < a && a < maxAngleX;
    // Only a crossing writes the slot, so a lever at rest doesn't dispatch at every physics step.
    if (inside == isOn) {
        return;
    }
    isOn = inside;
    setSlot(inside ? onValue : 0);
}

void ReceiverBase::reflect(engine::Type<ReceiverBase>& type)
{
    type.method("rece", &ReceiverBase::rece);
}

void IntReceiver::reflect(engine::Type<IntReceiver>& type)
{
    type.base<ReceiverBase>().field("index", &IntReceiver::index);
}

void IntReceiver::rece(GearTrigger* trigger)
{
    const int* s = trigger ? trigger->slot(index) : nullptr;
    if (!s) {
        engine::Log::error("index >= values.Length  index=" + std::to_string(index), this);
        return;
    }
    // The raw slot value goes out: a plate with three bodies on it sends 3, not 1.
    sendMessage("on_toggle", engine::Value(*s), engine::SendOptions::RequireReceiver);
}

void BoolReceiver::reflect(engine::Type<BoolReceiver>& type)
{
    type.base<ReceiverBase>().field("compare", &BoolReceiver::compare).field("values", &BoolReceiver::values);
}

int BoolReceiver::result(const std::vector<int>& slots) const
{
    // Only positions present in both lists are compared, which keeps a pattern longer than the
    // slots within bounds.
    const std::size_t n = std::min(values.size(), slots.size());
    // AND wants an exact match, unwanted slots included: pattern {true, false} accepts {2, 0} and
    // refuses {2, 1}. With nothing to compare the answer is 1.
    if (compare == Compare::AND) {
        for (std::size_t i = 0; i < n; ++i) {
            if (values[i] != (slots[i] > 0)) {
                return 0;
            }
        }
        return 1;
    }
    // OR ignores unwanted slots: pattern {true, false} gives 1 for {1, 5} and 0 for {0, 5}. With
    // nothing to compare the answer is 0.
    for (std::size_t i = 0; i < n; ++i) {
        if (values[i] && slots[i] >= 1) {
            return 1;
        }
    }
    return 0;
}

void BoolReceiver::rece(GearTrigger* trigger)
{
    if (!trigger) {
        return;
    }
    // The mismatch is only logged; a result from the shared positions is still sent.
    if (values.size() > trigger->values.size()) {
        engine::Log::error("values.Length > trigger.values.Length", this);
    }
    sendMessage("on_toggle", engine::Value(result(trigger->values)), engine::SendOptions::RequireReceiver);
}

void MoveTo::reflect(engine::Type<MoveTo>& type)
{
    type.field("toggle", &MoveTo::toggle)
        .field("time", &MoveTo::time)
        .field("from", &MoveTo::from)
        .field("to", &MoveTo::to)
        .field("model", &MoveTo::model)
        .field("equation", &MoveTo::equation)
        .method("on_toggle", &MoveTo::on_toggle)
        .method("moveE", &MoveTo::moveE, engine::Access::Private);
}

void MoveTo::awake()
{
    auto directChild = [this](const char* name) -> engine::Object* {
        engine::Object* o = object().find(name);
        // The parent check refuses an object of the same name that isn't a direct child.
        return o && o->parent() == &object() ? o : nullptr;
    };
    if (!model) {
        model = directChild("model");
    }
    if (!model) {
        engine::Log::error("model == null", this);
        return;
    }
    // The model's own position replaces the field, and a "from" child overrides that. The field
    // `to` keeps its value when there is no "to" child.
    from = model->transform().localPosition();
    if (engine::Object* f = directChild("from")) {
        from = f->transform().localPosition();
    }
    if (engine::Object* t = directChild("to")) {
        to = t->transform().localPosition();
    }
}

void MoveTo::on_toggle(int isOn)
{
    // Comes before the test, so a 0 with toggle off halts the model where it is.
    stopAllRoutines();
    if (toggle || isOn != 0) {
        startRoutine(moveE(isOn));
    }
}

engine::Routine MoveTo::moveE(int isOn)
{
    if (!model) {
        co_return;
    }
    // Starts from where the model is now, so a move reversed halfway doesn't jump; it still takes
    // the full time for the shorter way.
    const Vector3 b = model->transform().localPosition();
    const Vector3 e = isOn > 0 ? to : from;
    // No sound when the model already stands at its target. The move loop still runs.
    if (auto* sound = getComponent<engine::AudioSource>(); sound && b != e) {
        sound->play();
    }
    for (float v : TimeEquation(equation).play(time)) {
        if (!model) {
            co_return;
        }
        model->transform().setLocalPosition(Character::blend(b, e, v));
        co_await engine::nextFrame();
    }
}

} // namespace Quel::Gear
