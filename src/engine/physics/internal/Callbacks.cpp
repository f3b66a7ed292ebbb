/*
 * Decides for Bullet which pairs may meet and how their surfaces combine, at three depths: two
 * broadphase proxies, two children inside compounds, and a single contact point. Each step goes
 * from Bullet's user pointers back to an entry or a collider record, and falls back to acceptance
 * or Bullet's own values where there is none.
 */
#include "engine/physics/internal/Callbacks.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace engine::physics {
namespace {

// A trigger counts only when it belongs to a body; static geometry never does, even if it acts
// kinematic.
bool hasBody(const Entry& e)
{
    return e.kind == Entry::Kind::Body || (e.kind == Entry::Kind::Trigger && e.body);
}

class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        // Both sides must accept: with groups 1 and 2 and both masks 2, the first test gives 1 & 2
        // = 0 and the pair is refused.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const Entry* ea = entryOfObject(a);
        const Entry* eb = entryOfObject(b);
        // Objects without an entry, such as query shapes, are decided by the masks alone.
        if (!ea || !eb) {
            return true;
        }
        // A body's own triggers never meet its colliders.
        if (ea->body && ea->body == eb->body) {
            return false;
        }
        if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) {
            return true;
        }
        // Nothing dynamic: only a trigger meeting something with a body matters.
        bool trigger = ea->kind == Entry::Kind::Trigger || eb->kind == Entry::Kind::Trigger;
        // So a bodiless trigger meets a kinematic body, but not still geometry, and two kinematic
        // bodies make no pair.
        return trigger && (hasBody(*ea) || hasBody(*eb));
    }
};

// A compound has one proxy for all its children, so the children's own layers can only be told
// apart here. A shape without a record is let through.
bool childPairFilter(const btCollisionShape* a, const btCollisionShape* b)
{
    auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
    auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
    return !ra || !rb || layersCollide(*ra, *rb);
}

bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int)
{
    ColliderRecord* a = recordOf(w0);
    ColliderRecord* b = recordOf(w1);
    // If either record is unknown, the point keeps the friction and restitution Bullet already
    // combined.
    if (a && b) {
        const PhysicMaterial& ma = a->collider->material;
        const PhysicMaterial& mb = b->collider->material;
        cp.m_combinedFriction =
            PhysicMaterial::combine(ma.friction, ma.frictionCombine, mb.friction, mb.frictionCombine);
        cp.m_combinedRestitution =
            PhysicMaterial::combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    }
    return true;
}

} // namespace

ColliderRecord* recordOf(const btCollisionObjectWrapper* wrapper)
{
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
        if (auto* r = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer())) {
            return r;
        }
    }
    const Entry* e = wrapper ? entryOfObject(wrapper->getCollisionObject()) : nullptr;
    // With several colliders and no record on the way up, the choice would be ambiguous, so the
    // answer is nullptr.
    return e && e->colliders.size() == 1 ? e->colliders.front() : nullptr;
}

ColliderRecord* recordOf(const Entry& e, int index)
{
    if (e.colliders.empty()) {
        return nullptr;
    }
    // The index picks from the collider list, which must therefore keep the order of the
    // compound's children. With three colliders, 2 gives the last one, while -1 or 3 gives
    // nullptr. Without a compound the index is ignored.
    if (e.compound) {
        return index >= 0 && index < static_cast<int>(e.colliders.size()) ? e.colliders[index] : nullptr;
    }
    return e.colliders.front();
}

bool layersCollide(const ColliderRecord& a, const ColliderRecord& b)
{
    return Layers::collides(a.collider->object().layer(), b.collider->object().layer());
}

std::unique_ptr<btOverlapFilterCallback> makeLayerFilter()
{
    return std::make_unique<LayerFilter>();
}

// These are process-wide pointers, so calling this again just writes the same values.
void installCallbacks()
{
    gContactAddedCallback = combineMaterials;
    gCompoundChildShapePairCallback = childPairFilter;
    gCompoundCompoundChildShapePairCallback = childPairFilter;
}

} // namespace engine::physics
