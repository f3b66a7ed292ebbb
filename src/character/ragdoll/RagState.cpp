/*
 * Gives the actor's ragdoll the pin and muscle weights of a state's table, and adds the physics of
 * a fall. Table entries meet rig muscles by index; a name merely decides whether its entry counts.
 * The base state writes the weights at once or hands its caller a routine that blends them. A fall
 * also starts two routines of its own, joined by the hips' drag: dragE raises it and flailE scales
 * the spin by it. Both look up the rig again after a wait, and the end of the fall stops them
 * before it clears the drag.
 */
#include "character/ragdoll/RagState.h"

#include "character/actor/ActorStates.h"
#include "character/actor/Blend.h"
#include "character/actor/VoActor.h"
#include "character/hands/VoHand.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/ActiveRagdoll.h"
#include "foundation/easing/TimeEquation.h"

REGISTER_TYPE(RagState);
REGISTER_TYPE(RagState::Muscie);
REGISTER_TYPE(RagFall);
REGISTER_TYPE(RagJump);

using engine::Vector3;

namespace {

/// Air drag gained a second in a free fall, from a second on, until a body reaches the cap.
constexpr float kDragGain = 0.5f;
constexpr float kDragCap = 0.75f;
/// Newtons a second the flail force grows by.
constexpr float kFlailGain = 10.0f;
/// The move stick's swing of a hanging body: newtons at full stick.
constexpr float kSwingForce = 2000.0f;

} // namespace

void RagState::Muscie::reflect(engine::Type<Muscie>& type)
{
    type.field("name", &Muscie::name).field("pinWeight", &Muscie::pinWeight).field("muscleWeight", &Muscie::muscleWeight);
}

void RagState::reflect(engine::Type<RagState>& type)
{
    type.field("actor", &RagState::actor)
        .field("time", &RagState::time)
        .field("muscies", &RagState::muscies)
        .method("onBeginState", &RagState::onBeginState)
        .method("onEndState", &RagState::onEndState)
        .method("stateEnumerator", &RagState::stateEnumerator)
        .method("initMuscies", &RagState::initMuscies)
        .nested<Muscie>();
}

void RagState::awake()
{
    actor = getComponentInParent<VoActor>(true);
}

engine::ActiveRagdoll* RagState::ragrig() const
{
    return actor ? actor->ragrig() : nullptr;
}

// A missing rig counts as zero muscles, so loops bounded by this result may use the rig pointer
// without a null check. With 16 entries on a rig of 14 muscles the result is 14. A filled table
// without a rig is reported as too long as well, and that uses up the single report.
std::size_t RagState::usable() const
{
    engine::ActiveRagdoll* rig = ragrig();
    const std::size_t n = rig ? rig->muscles.size() : 0;
    if (muscies.size() > n && !reportedLength_) {
        reportedLength_ = true;
        engine::Log::error("muscies.Length > muscles.Length  muscies=" + std::to_string(muscies.size()) +
                               "  muscles=" + std::to_string(n),
                           this);
    }
    return std::min(muscies.size(), n);
}

// With a time above 0 the weights are still untouched on return: the caller receives the blend to
// run. Otherwise the returned routine is empty, because the work is done or, for a negative time,
// there is none.
engine::Routine RagState::onBeginState()
{
    if (time > 0.0f) {
        return stateEnumerator();
    }
    if (time == 0.0f) {
        engine::ActiveRagdoll* rig = ragrig();
        for (std::size_t i = 0; i < usable(); ++i) {
            if (!muscies[i].name.empty()) {
                rig->muscles[i].pinWeight = muscies[i].pinWeight;
                rig->muscles[i].muscleWeight = muscies[i].muscleWeight;
            }
        }
    }
    return {};
}

void RagState::onEndState()
{
    stopAllRoutines();
}

engine::Routine RagState::stateEnumerator()
{
    engine::ActiveRagdoll* rig = ragrig();
    const std::size_t n = usable();
    // The start weights are taken once, so v always measures from the same point; reading the live
    // weights at each step would compound the blend. They are kept in the table itself, so two
    // blends of one component must not overlap.
    for (std::size_t i = 0; i < n; ++i) {
        muscies[i].begin_pinWeight = rig->muscles[i].pinWeight;
        muscies[i].begin_muscleWeight = rig->muscles[i].muscleWeight;
    }
    for (float v : Quel::TimeEquation().linear().play(time)) {
        rig = ragrig();
        if (!rig) {
            co_return;
        }
        // The count is checked against the rig again, as its muscles may have changed in number
        // since the blend began.
        for (std::size_t i = 0; i < std::min(n, rig->muscles.size()); ++i) {
            const Muscie& m = muscies[i];
            if (!m.name.empty()) {
                rig->muscles[i].pinWeight = Character::blend(m.begin_pinWeight, m.pinWeight, v);
                rig->muscles[i].muscleWeight = Character::blend(m.begin_muscleWeight, m.muscleWeight, v);
            }
        }
        co_await engine::nextFrame();
    }
}

void RagState::initMuscies()
{
    // Finds the actor itself instead of using the field, so it works before awake has run.
    VoActor* a = getComponentInParent<VoActor>(true);
    engine::ActiveRagdoll* rig = a ? a->ragrig() : nullptr;
    if (!rig) {
        return;
    }
    // Cleared after the rig has been found: without one the existing table is kept. A muscle
    // without a target gets an empty name, and so an entry that is skipped when the table is
    // applied.
    muscies.clear();
    for (const engine::Muscle& m : rig->muscles) {
        muscies.push_back(Muscie{m.target ? m.target->name() : std::string(), m.pinWeight, m.muscleWeight});
    }
}

void RagFall::reflect(engine::Type<RagFall>& type)
{
    type.base<RagState>()
        .method("onBeginState", &RagFall::onBeginState)
        .method("onEndState", &RagFall::onEndState)
        .method("dragE", &RagFall::dragE, engine::Access::Private)
        .method("flailE", &RagFall::flailE, engine::Access::Private);
}

void RagFall::awake()
{
    RagState::awake();
    // Overrides whatever time was set before, so that the base's onBeginState takes its immediate
    // branch.
    time = 0.0f;
}

engine::Routine RagFall::onBeginState()
{
    startRoutine(dragE());
    startRoutine(flailE());
    return RagState::onBeginState();
}

// The routines stop first; a dragE still running could add drag again after the clearing.
void RagFall::onEndState()
{
    stopAllRoutines();
    clearDrag();
}

// Sets zero, not an earlier drag, on the same range of muscles that dragE raises. Names play no
// part here.
void RagFall::clearDrag()
{
    if (engine::ActiveRagdoll* rig = ragrig()) {
        for (std::size_t i = 0; i < usable(); ++i) {
            if (engine::RigidBody* b = rig->muscles[i].body.get()) {
                b->setDrag(0.0f);
            }
        }
    }
}

// From zero drag the cap takes 0.75 / 0.5 = 1.5 s, so it is met about 2.5 s into an unbroken fall.
// The first body to reach it ends the routine for the whole rig, and the drag gained so far stays
// until it is cleared.
engine::Routine RagFall::dragE()
{
    co_await engine::seconds(1.0f);
    for (;;) {
        engine::ActiveRagdoll* rig = ragrig();
        if (!rig || !actor) {
            co_return;
        }
        if (actor->grabColliderByAnyHand()) {
            clearDrag();
            // While a hand holds on, the grip is tested about once a second. After letting go,
            // drag therefore starts to grow when the current wait runs out, not a full second
            // later.
            co_await engine::seconds(1.0f);
        } else {
            for (std::size_t i = 0; i < usable(); ++i) {
                engine::RigidBody* b = rig->muscles[i].body.get();
                if (!b) {
                    continue;
                }
                b->setDrag(b->drag() + engine::Time::deltaTime() * kDragGain);
                if (b->drag() >= kDragCap) {
                    co_return;
                }
            }
        }
        co_await engine::nextFrame();
    }
}

engine::Routine RagFall::flailE()
{
    float force = 0.0f;
    // Drawn once a fall, so the spin builds about one axis, while the pushes on the limbs get a
    // new direction each frame.
    const Vector3 torqueTarget = engine::Random::onUnitSphere() * randomTorque;
    Vector3 torque(0.0f);
    for (;;) {
        VoActor* a = actor.get();
        engine::ActiveRagdoll* rig = ragrig();
        // The empty test protects muscles[0] below, which is taken to be the hips.
        if (!a || !rig || rig->muscles.empty()) {
            co_return;
        }
        engine::RigidBody* hips = rig->muscles[0].body.get();
        const float dt = engine::Time::deltaTime();
        if (a->grabColliderByAnyHand()) {
            Quel::Actor::Move* move = a->move.get();
            if (move && engine::math::lengthSquared(move->direction) > 0.0f) {
                const Vector3 up = transform().up();
                const Vector3 flat = engine::math::projectOnPlane(move->direction, up);
                // A stick straight up or down gives no facing: keep the one there is.
                if (engine::math::lengthSquared(flat) > 1e-12f) {
                    engine::Transform& t = a->transform();
                    const engine::Quaternion look =
                        engine::math::lookRotation(engine::math::normalizeSafe(move->direction), up);
                    t.setLocalRotation(engine::math::rotateTowards(t.localRotation(), look, move->turnVelocity));
                }
                if (hips) {
                    hips->addForce(move->direction * dt * kSwingForce);
                }
            }
        } else {
            // With the default 25 the force is full after 2.5 s of free fall. Force and torque are
            // left alone during a grab, so the flailing resumes at the strength it had.
            force = engine::math::moveTowards(force, randomForce, dt * kFlailGain);
            const float drag = hips ? hips->drag() : 0.0f;
            // The torque grows by 1 a second, far slower than the force. Its goal rises with the
            // hips' drag: the default 50 becomes 50 * 1.75 = 87.5 at a drag of 0.75.
            torque = engine::math::moveTowards(torque, torqueTarget * (drag + 1.0f), dt);
            for (const engine::Muscle& m : rig->muscles) {
                // The hips get no random push; they take the torque instead, which turns the body
                // as a whole.
                if (m.group != engine::MuscleGroup::Hips && m.body) {
                    m.body->addForce(engine::Random::insideUnitSphere() * force);
                }
            }
            if (hips) {
                hips->addTorque(torque);
            }
        }
        co_await engine::nextFrame();
    }
}

void RagJump::reflect(engine::Type<RagJump>& type)
{
    // Behaves as the base does and keeps its authored time, unlike the fall, which forces 0.
    type.base<RagState>();
}
