/*
 * Makes a set of jointed rigid bodies follow the pose of target objects while physics still acts
 * on them. awake() calls steady(), which finds each muscle's parent, evens out masses and inertia
 * and sizes the working arrays, and then takes the first targets. From then on readPose() records
 * where the targets are and how fast they move, drive() turns that into velocity changes and joint
 * torques, and clampSpeeds() bounds the speeds. muscles, live_ and states_ are matched by index,
 * so muscles added after steady() are not driven until it runs again.
 */
#include "engine/ragdoll/ActiveRagdoll.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/RagdollSystem.h"

#include <algorithm>

REGISTER_TYPE(engine::ActiveRagdoll);

namespace engine {

namespace {

// Parent and child masses are kept within these shares of each other.
constexpr float kMinMassRatio = 0.8f;
constexpr float kMaxMassRatio = 1.2f;

} // namespace

void ActiveRagdoll::reflect(Type<ActiveRagdoll>& type)
{
    using R = ActiveRagdoll;
    type.field("targetRoot", &R::targetRoot)
        .field("muscles", &R::muscles)
        .field("pinWeight", &R::pinWeight)
        .field("muscleWeight", &R::muscleWeight)
        .field("pinFrequency", &R::pinFrequency)
        .field("pinDamping", &R::pinDamping)
        .field("pinMaxAcceleration", &R::pinMaxAcceleration)
        .field("muscleFrequency", &R::muscleFrequency)
        .field("muscleDamping", &R::muscleDamping)
        .field("maxSpeed", &R::maxSpeed)
        .field("maxSpin", &R::maxSpin)
        .property("clampCount", &R::clampCount)
        .method("teleport", static_cast<void (R::*)(const Vector3&, const Quaternion&, bool)>(&R::teleport))
        // After the bodies of the same load or activation, whose masses and inertia it steadies;
        // the muscle list itself is scene data, there for everyone from the start.
        .creationOrder(100);
}

ActiveRagdoll::ActiveRagdoll() = default;
ActiveRagdoll::~ActiveRagdoll() = default;

// steady() has to come first, as takeTargets() fills live_ and follows the parent indices that
// steady() sets. Zero seconds means there is no earlier pose to take a speed from.
void ActiveRagdoll::awake()
{
    steady();
    takeTargets(0.0f);
}

void ActiveRagdoll::onEnable()
{
    World::current().service<RagdollSystem>().add(*this);
}

void ActiveRagdoll::onDisable()
{
    // The world or the system may be missing by now, and then there is no registration to undo.
    if (World* w = World::currentOrNull()) {
        if (auto* system = w->findService<RagdollSystem>()) {
            system->remove(*this);
        }
    }
}

void ActiveRagdoll::steady()
{
    const int n = static_cast<int>(muscles.size());
    // Both arrays start afresh, so parents and targets from an earlier call do not linger. A
    // muscle skipped below still keeps its slot, which holds the indices in step.
    live_.assign(static_cast<std::size_t>(n), Live{});
    states_.assign(static_cast<std::size_t>(n), State{});
    for (int i = 0; i < n; ++i) {
        Muscle& m = muscles[static_cast<std::size_t>(i)];
        if (!m.body || !m.target) {
            Log::error("ragdoll muscle without a body or a target  muscle=" + std::to_string(i), this);
            continue;
        }
        m.body->setSleepThreshold(0.0f);
        if (Joint* j = m.joint.get()) {
            j->enableCollision = false;
            // The parent is the muscle whose body the joint connects to. The k != i test keeps a
            // muscle from becoming its own parent, which the mass pass below could never settle.
            for (int k = 0; k < n; ++k) {
                if (muscles[static_cast<std::size_t>(k)].body == j->connectedBody && k != i) {
                    live_[static_cast<std::size_t>(i)].parent = k;
                }
            }
            // A muscle left without a parent is treated as a root: it keeps its mass in the
            // clamping pass, and drive() gives it no joint torque, only the pin.
            if (live_[static_cast<std::size_t>(i)].parent < 0) {
                Log::error("ragdoll joint's connected body is no muscle's  muscle=" + std::to_string(i),
                           this);
            }
        }
    }

    // Masses: each child within kMinMassRatio..kMaxMassRatio of its parent, parents first, then the
    // whole rig scaled back to the mass it had.
    float total = 0.0f;
    for (const Muscle& m : muscles) {
        total += m.body ? m.body->mass() : 0.0f;
    }
    std::vector<bool> done(static_cast<std::size_t>(n), false);
    // The list may hold children before their parents, so passes repeat until one settles nothing.
    // Masses 10, 2 and 5 in a chain become 10, 8 and 6.4; the total went from 17 to 24.4, so
    // scaling by 17 / 24.4 gives about 6.97, 5.57 and 4.46. Muscles whose parents form a ring are
    // never settled, but the loop still ends and they skip the clamp.
    for (bool progress = true; progress;) {
        progress = false;
        for (int i = 0; i < n; ++i) {
            const Live& l = live_[static_cast<std::size_t>(i)];
            RigidBody* body = muscles[static_cast<std::size_t>(i)].body.get();
            if (done[static_cast<std::size_t>(i)] || !body) {
                continue;
            }
            if (l.parent >= 0 && !done[static_cast<std::size_t>(l.parent)]) {
                continue;
            }
            if (l.parent >= 0) {
                // A muscle is marked done only if it has a body, so the parent's body is there to
                // read.
                float parentMass = muscles[static_cast<std::size_t>(l.parent)].body->mass();
                body->setMass(
                    math::clamp(body->mass(), parentMass * kMinMassRatio, parentMass * kMaxMassRatio));
            }
            done[static_cast<std::size_t>(i)] = true;
            progress = true;
        }
    }
    float now = 0.0f;
    for (const Muscle& m : muscles) {
        now += m.body ? m.body->mass() : 0.0f;
    }
    // One common factor leaves the ratios between parent and child as they were clamped. A
    // difference within rounding is ignored, so masses that needed no change are not rewritten.
    if (now > 0.0f && total > 0.0f && std::fabs(now - total) > 1e-6f * total) {
        for (Muscle& m : muscles) {
            if (m.body) {
                m.body->setMass(m.body->mass() * (total / now));
            }
        }
    }

    // Inertia: a parent turns at least as hard as the children it holds, up to twice its own, so a
    // light limb cannot whip a heavier chain around.
    std::vector<Vector3> children(static_cast<std::size_t>(n), Vector3(0.0f));
    // Every sum is gathered before any tensor is changed below, so the result does not depend on
    // the order of the muscles.
    for (int i = 0; i < n; ++i) {
        int p = live_[static_cast<std::size_t>(i)].parent;
        if (p >= 0 && muscles[static_cast<std::size_t>(i)].body) {
            children[static_cast<std::size_t>(p)] +=
                muscles[static_cast<std::size_t>(i)].body->inertiaTensor();
        }
    }
    for (int i = 0; i < n; ++i) {
        RigidBody* body = muscles[static_cast<std::size_t>(i)].body.get();
        if (body && children[static_cast<std::size_t>(i)] != Vector3(0.0f)) {
            Vector3 own = body->inertiaTensor();
            // Works on each axis alone. With an own value of 1, children summing to 0.5 leave 1, a
            // sum of 1.5 gives 1.5, and a sum of 5 stops at 2.
            body->setInertiaTensor(
                glm::max(own, glm::min(own * 2.0f, children[static_cast<std::size_t>(i)])));
        }
    }
    // Comes last because it needs the tensors as just adjusted; drive() passes the result to
    // muscleTorque().
    for (int i = 0; i < n; ++i) {
        int p = live_[static_cast<std::size_t>(i)].parent;
        if (p >= 0 && muscles[static_cast<std::size_t>(i)].body &&
            muscles[static_cast<std::size_t>(p)].body) {
            live_[static_cast<std::size_t>(i)].reducedInertia =
                drives::reducedInertia(muscles[static_cast<std::size_t>(i)].body->inertiaTensor(),
                                       muscles[static_cast<std::size_t>(p)].body->inertiaTensor());
        }
    }
}

// Stores the targets' pose and derives their speed from the change since the previous call, so
// `seconds` must be the time between the two. A target that moved 0.1 in 0.02 s gets a speed of 5;
// with 0 seconds the linear speed is zero.
void ActiveRagdoll::takeTargets(float seconds)
{
    for (std::size_t i = 0; i < muscles.size() && i < live_.size(); ++i) {
        Live& l = live_[i];
        if (Object* t = muscles[i].target.get()) {
            Vector3 p = t->transform().position();
            Quaternion q = t->transform().rotation();
            // Both speeds are worked out before the stored pose is overwritten, as they need the
            // old one.
            l.targetVelocity = seconds > 0.0f ? (p - l.targetPosition) / seconds : Vector3(0.0f);
            l.targetSpin = drives::spinBetween(l.targetRotation, q, seconds);
            l.targetPosition = p;
            l.targetRotation = q;
        }
    }
    // A second loop, because a parent may come later in the list and its rotation must be this
    // call's too. The result is the child's target rotation as seen from its parent's target.
    for (std::size_t i = 0; i < live_.size(); ++i) {
        int p = live_[i].parent;
        if (p >= 0) {
            live_[i].relativeTarget = glm::normalize(
                glm::inverse(live_[static_cast<std::size_t>(p)].targetRotation) * live_[i].targetRotation);
        }
    }
}

void ActiveRagdoll::readPose()
{
    // Copied first: a listener may add or remove listeners.
    calling_.assign(listeners_.begin(), listeners_.end());
    // Listeners run before the targets are read, so a change they make to the pose is what the
    // drives follow. The owner is looked up at each call, which skips one that an earlier callback
    // destroyed. A listener removed during the round is still called in it, as the copy holds it.
    for (const Listener& l : calling_) {
        if (Component* owner = l.owner.get()) {
            guarded(owner, l.callback);
        }
    }
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    takeTargets(Time::deltaTime());
}

// The vector from the body to its target as last read by takeTargets(). Zero also stands for a bad
// index, a muscle added since steady() or a missing body, so it does not prove that the body is on
// target.
Vector3 ActiveRagdoll::positionOffset(int muscle) const
{
    if (muscle < 0 || muscle >= static_cast<int>(muscles.size()) ||
        muscle >= static_cast<int>(live_.size())) {
        return Vector3(0.0f);
    }
    const RigidBody* body = muscles[static_cast<std::size_t>(muscle)].body.get();
    return body ? live_[static_cast<std::size_t>(muscle)].targetPosition - body->position() : Vector3(0.0f);
}

int ActiveRagdoll::addReadListener(Component& owner, std::function<void()> callback)
{
    // Ids count up and are not handed out again, so removing by an old id leaves later listeners
    // alone.
    listeners_.push_back(Listener{nextListener_, &owner, std::move(callback)});
    return nextListener_++;
}

void ActiveRagdoll::removeReadListener(int id)
{
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ActiveRagdoll::teleport(const Vector3& position, const Quaternion& rotation, bool moveToTarget)
{
    Object* root = targetRoot.get();
    if (!root) {
        Log::error("ragdoll teleport without a target root", this);
        return;
    }
    // The old root pose is read before the root is moved, since the bodies are carried over
    // relative to it.
    const Vector3 from = root->transform().position();
    const Quaternion turn = glm::normalize(rotation * glm::inverse(root->transform().rotation()));
    root->transform().setPositionAndRotation(position, rotation);
    for (Muscle& m : muscles) {
        RigidBody* body = m.body.get();
        if (!body) {
            continue;
        }
        if (moveToTarget && m.target) {
            body->setPosition(m.target->transform().position());
            body->setRotation(m.target->transform().rotation());
        } else {
            // Turns the body around the old root position and sets it down at the new one. With
            // the root going from (0, 0, 0) to (10, 0, 0) and a half turn about Y, a body at (1,
            // 2, 0) lands at (9, 2, 0). This also serves a muscle without a target when
            // moveToTarget is set.
            body->setPosition(position + turn * (body->position() - from));
            body->setRotation(glm::normalize(turn * body->rotation()));
        }
        body->setVelocity(Vector3(0.0f));
        body->setAngularVelocity(Vector3(0.0f));
    }
    // The targets moved with their root: the drives follow them from the next substep on, with no
    // speed taken from the jump.
    takeTargets(0.0f);
}

// Applies one step of `h` seconds in separate passes: copy the state of all bodies, work out all
// changes from that copy, then write them. No muscle therefore sees a neighbour that has already
// been changed, and the order of the list does not matter to the drives.
void ActiveRagdoll::drive(float h)
{
    const drives::PinGains pinGains{pinFrequency, pinDamping, pinMaxAcceleration};
    const drives::MuscleGains muscleGains{muscleFrequency, muscleDamping};
    const std::size_t n = std::min(muscles.size(), states_.size());
    for (std::size_t i = 0; i < n; ++i) {
        State& s = states_[i];
        RigidBody* body = muscles[i].body.get();
        s.valid = body && !body->isKinematic() && body->isActiveAndEnabled();
        if (s.valid) {
            s.position = body->position();
            s.rotation = body->rotation();
            s.velocity = body->velocity();
            s.spin = body->angularVelocity();
        }
        // states_ lives on between calls, so without this reset a muscle whose weight has dropped
        // to zero would get its last change again.
        s.velocityChange = Vector3(0.0f);
        s.spinChange = Vector3(0.0f);
        s.torque = Vector3(0.0f);
    }
    for (std::size_t i = 0; i < n; ++i) {
        State& s = states_[i];
        if (!s.valid) {
            continue;
        }
        const Muscle& m = muscles[i];
        const Live& l = live_[i];
        // The rig's weight scales the muscle's own: 0.5 and 0.5 give 0.25, while 2 and 0.8 are
        // held at 1.
        float wp = math::clamp01(m.pinWeight * pinWeight);
        if (wp > 0.0f) {
            s.velocityChange = drives::pinVelocityChange(l.targetPosition, l.targetVelocity, s.position,
                                                         s.velocity, wp, h, pinGains);
            s.spinChange =
                drives::pinSpinChange(l.targetRotation, l.targetSpin, s.rotation, s.spin, wp, h, pinGains);
        }
        float wm = math::clamp01(m.muscleWeight * muscleWeight);
        if (wm > 0.0f && l.parent >= 0 && states_[static_cast<std::size_t>(l.parent)].valid) {
            const State& p = states_[static_cast<std::size_t>(l.parent)];
            // The child's target spin less its parent's, so a target that turns as a whole asks no
            // turning of its joints.
            const Vector3 relativeSpin = l.targetSpin - live_[static_cast<std::size_t>(l.parent)].targetSpin;
            s.torque = drives::muscleTorque(p.rotation, l.relativeTarget, s.rotation, p.spin, s.spin,
                                            relativeSpin, l.reducedInertia, wm, m.maxTorque, muscleGains);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        State& s = states_[i];
        if (!s.valid) {
            continue;
        }
        RigidBody& body = *muscles[i].body;
        Vector3 v = s.velocity + s.velocityChange;
        Vector3 w = s.spin + s.spinChange;
        clampCount_ += drives::clampLength(v, maxSpeed) ? 1 : 0;
        clampCount_ += drives::clampLength(w, maxSpin) ? 1 : 0;
        body.setVelocity(v);
        body.setAngularVelocity(w);
    }
    // Torques go in after all the speeds are written, so no setAngularVelocity() of this step
    // follows a torque on the same body. The parent index needs no check: a torque is only
    // computed for a muscle with a valid parent.
    for (std::size_t i = 0; i < n; ++i) {
        const State& s = states_[i];
        int p = live_[i].parent;
        if (s.valid && s.torque != Vector3(0.0f)) {
            // Torque times time is an angular impulse: 30 over 0.005 s is 0.15. The parent gets
            // the opposite, so the muscles bend the joints without adding spin to the rig as a
            // whole.
            muscles[i].body->addTorque(s.torque * h, ForceMode::Impulse);
            muscles[static_cast<std::size_t>(p)].body->addTorque(-s.torque * h, ForceMode::Impulse);
        }
    }
}

// drive() clamps before it adds its torques, so a body can pass the limits again afterwards. This
// works on the bodies' current speeds rather than on states_, and writes back only those that were
// cut, each adding to clampCount_.
void ActiveRagdoll::clampSpeeds()
{
    for (Muscle& m : muscles) {
        RigidBody* body = m.body.get();
        if (!body || body->isKinematic()) {
            continue;
        }
        Vector3 v = body->velocity();
        if (drives::clampLength(v, maxSpeed)) {
            body->setVelocity(v);
            ++clampCount_;
        }
        Vector3 w = body->angularVelocity();
        if (drives::clampLength(w, maxSpin)) {
            body->setAngularVelocity(w);
            ++clampCount_;
        }
    }
}

} // namespace engine
