// Contacts and overlaps, read from Bullet's manifolds after each substep, and the notices made of
// them after each fixed step.

#include "engine/core/Object.h"
#include "engine/core/Script.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Callbacks.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics {
namespace {

/// Two colliders touch while a contact point is at most this far apart, metres; a trigger and what
/// it holds must overlap.
constexpr float kTouchDistance = 0.01f;

btVector3 velocityOf(const Entry& e)
{
    return e.kind == Entry::Kind::Body || e.actsKinematic ? e.velocityBefore : btVector3(0, 0, 0);
}

// Nothing moves it in this step: a body asleep, or static geometry that stands still.
bool isDormant(const Entry& e)
{
    if (e.kind == Entry::Kind::Body) {
        return !e.object->isActive();
    }
    return e.kind == Entry::Kind::Static && !e.actsKinematic;
}

bool touching(PairTable& table, uint64_t a, uint64_t b)
{
    const PairState* p = table.find(a, b);
    return p && p->touching;
}

void collectScripts(Object& o, std::vector<Ref<Script>>& out)
{
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        if (auto* s = dynamic_cast<Script*>(o.component(i))) {
            out.emplace_back(s);
        }
    }
}

} // namespace

void Simulation::gatherContacts(int substep, int substeps)
{
    int count = dispatcher_->getNumManifolds();
    bool last = substep + 1 == substeps;
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        int points = manifold->getNumContacts();
        if (points == 0) {
            continue;
        }
        const Entry* e0 = entryOfObject(manifold->getBody0());
        const Entry* e1 = entryOfObject(manifold->getBody1());
        if (!e0 || !e1) {
            continue;
        }
        // Between bodies that sleep (or a sleeping body and still geometry) Bullet changes nothing
        // in the step: the manifold is read once, at the last substep, with the impulses it keeps
        // counted for every substep as before.
        bool dormant = isDormant(*e0) && isDormant(*e1);
        if (dormant && !last) {
            continue;
        }
        float substepsHere = dormant ? static_cast<float>(substeps) : 1.0f;
        bool trigger = e0->kind == Entry::Kind::Trigger || e1->kind == Entry::Kind::Trigger;
        float reach = trigger ? 0.0f : kTouchDistance;
        // A compound's points may belong to different colliders: take each pair's points together.
        uint32_t done = 0;
        for (int p = 0; p < points; ++p) {
            if (done & (1u << p)) {
                continue;
            }
            const btManifoldPoint& first = manifold->getContactPoint(p);
            ColliderRecord* r0 = recordOf(*e0, first.m_index0);
            ColliderRecord* r1 = recordOf(*e1, first.m_index1);
            if (!r0 || !r1) {
                continue;
            }
            bool swapped = r0->serial > r1->serial;
            bool made = false;
            PairState& pair = swapped ? current_.insert(r1->serial, r0->serial, made)
                                      : current_.insert(r0->serial, r1->serial, made);
            bool fresh = made;
            if (made) {
                pair.a = swapped ? r1 : r0;
                pair.b = swapped ? r0 : r1;
                pair.trigger = trigger;
                if (const PairState* before = previous_.find(pair.keyA, pair.keyB); before && !before->touching) {
                    pair.relativeVelocity = before->relativeVelocity;
                    pair.impulse = before->impulse;
                    fresh = false;
                }
            }
            // The approach speed is taken before the solver first acts on the pair: it may slow a
            // body within Bullet's margin, before the two touch. Until it does, the speed is
            // taken again each substep.
            if (fresh || (!pair.touching && pair.impulse.fuzzyZero())) {
                btVector3 v = velocityOf(*e0) - velocityOf(*e1);
                pair.relativeVelocity = swapped ? -v : v;
            }
            for (int q = p; q < points; ++q) {
                const btManifoldPoint& pt = manifold->getContactPoint(q);
                if ((done & (1u << q)) || recordOf(*e0, pt.m_index0) != r0 ||
                    recordOf(*e1, pt.m_index1) != r1) {
                    continue;
                }
                done |= 1u << q;
                if (!trigger) {
                    btVector3 impulse = pt.m_normalWorldOnB * pt.m_appliedImpulse +
                                        pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                                        pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
                    impulse *= substepsHere;
                    pair.impulse += swapped ? -impulse : impulse;
                }
                if (pt.getDistance() > reach) {
                    continue;
                }
                pair.touching = true;
                if (pair.substep != substep) {
                    pair.substep = substep;
                    pair.firstContact = static_cast<uint32_t>(contacts_.size());
                    pair.contactCount = 0;
                }
                // Bullet's normal points from body 1 to body 0, the way body 0 is pushed.
                ContactSample& sample = contacts_.emplace_back();
                sample.point = (pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f;
                sample.normal = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                sample.separation = pt.getDistance();
                ++pair.contactCount;
            }
        }
    }
}

// Pairs touching now and before stay, new ones enter, the rest exit: first the current pairs in the
// order the manifolds found them, then the exits in the order they were found the step before.
void Simulation::dispatchContacts()
{
    bool listened = engineWorld_.scriptCount() > 0;
    events_.clear();
    if (listened) {
        for (const PairState& p : current_.pairs()) {
            if (!p.touching) {
                continue;
            }
            PairEvent event = touching(previous_, p.keyA, p.keyB) ? PairEvent::Stay : PairEvent::Enter;
            events_.push_back(
                PendingEvent{event, p, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider)});
        }
        for (const PairState& p : previous_.pairs()) {
            if (p.touching && !touching(current_, p.keyA, p.keyB)) {
                events_.push_back(PendingEvent{PairEvent::Exit, p, Ref<Collider>(p.a->collider),
                                               Ref<Collider>(p.b->collider)});
            }
        }
    }
    previous_.swap(current_);
    current_.clear();
    // Delivering may add events (a script disables a collider): walk by index.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        PendingEvent event = events_[i];
        Collider* a = event.a.get();
        Collider* b = event.b.get();
        if (!a || !b || !a->record_ || !b->record_) {
            continue; // gone meanwhile; its exit went out as it went
        }
        if (event.event != PairEvent::Exit && !touching(previous_, event.pair.keyA, event.pair.keyB)) {
            continue;
        }
        deliver(event);
    }
    events_.clear();
}

void Simulation::exitPairsOf(ColliderRecord& r, bool notify)
{
    std::vector<PairState> gone;
    previous_.removeIf([&](const PairState& p) {
        if (p.a == &r || p.b == &r) {
            if (p.touching) {
                gone.push_back(p);
            }
            return true;
        }
        return false;
    });
    current_.removeIf([&](const PairState& p) { return p.a == &r || p.b == &r; });
    if (!notify || engineWorld_.scriptCount() == 0) {
        return;
    }
    // Handles first: a notice may end the other collider too.
    std::vector<PendingEvent> exits;
    for (const PairState& p : gone) {
        exits.push_back(
            PendingEvent{PairEvent::Exit, p, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider)});
    }
    for (const PendingEvent& e : exits) {
        deliver(e);
    }
}

void Simulation::deliver(const PendingEvent& event)
{
    if (depth_ == scratch_.size()) {
        scratch_.push_back(std::make_unique<Scratch>());
    }
    ++depth_;
    deliverSide(event, true);
    deliverSide(event, false);
    --depth_;
}

// One side's notices: to the scripts on its collider's object, then on its body's object.
void Simulation::deliverSide(const PendingEvent& event, bool sideA)
{
    Scratch& s = *scratch_[depth_ - 1];
    const Ref<Collider>& selfRef = sideA ? event.a : event.b;
    const Ref<Collider>& otherRef = sideA ? event.b : event.a;
    Collider* self = selfRef.get();
    if (!self || !otherRef) {
        return;
    }
    s.scripts.clear();
    collectScripts(self->object(), s.scripts);
    RigidBody* body = self->attachedRigidbody();
    if (body && &body->object() != &self->object()) {
        collectScripts(body->object(), s.scripts);
    }
    if (s.scripts.empty()) {
        return;
    }
    const PairState& p = event.pair;
    if (!p.trigger) {
        Collider* other = otherRef.get();
        Collision& c = s.collision;
        c.collider = other;
        c.rigidbody = other->attachedRigidbody();
        c.thisCollider = self;
        c.contacts.clear();
        float sign = sideA ? 1.0f : -1.0f;
        if (event.event == PairEvent::Exit) {
            c.impulse = Vector3(0.0f);
            c.relativeVelocity = Vector3(0.0f);
        } else {
            c.impulse = fromBt(p.impulse) * sign;
            c.relativeVelocity = fromBt(p.relativeVelocity) * sign;
            for (uint32_t i = 0; i < p.contactCount; ++i) {
                const ContactSample& sample = contacts_[p.firstContact + i];
                ContactPoint& cp = c.contacts.emplace_back();
                cp.point = fromBt(sample.point);
                cp.normal = fromBt(sample.normal) * sign;
                cp.separation = sample.separation;
                cp.thisCollider = self;
                cp.otherCollider = other;
            }
        }
    }
    for (const Ref<Script>& ref : s.scripts) {
        Script* script = ref.get();
        Collider* other = otherRef.get();
        if (!script || !other) {
            continue;
        }
        if (!script->isActiveAndEnabled()) {
            continue;
        }
        if (p.trigger) {
            switch (event.event) {
            case PairEvent::Enter:
                ScriptNotices::triggerEnter(*script, *other);
                break;
            case PairEvent::Stay:
                ScriptNotices::triggerStay(*script, *other);
                break;
            case PairEvent::Exit:
                ScriptNotices::triggerExit(*script, *other);
                break;
            }
        } else {
            switch (event.event) {
            case PairEvent::Enter:
                ScriptNotices::collisionEnter(*script, s.collision);
                break;
            case PairEvent::Stay:
                ScriptNotices::collisionStay(*script, s.collision);
                break;
            case PairEvent::Exit:
                ScriptNotices::collisionExit(*script, s.collision);
                break;
            }
        }
    }
}

} // namespace engine::physics
