#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "foundation/core/StateMachineRoot.h"
#include "foundation/core/TeamInfo.h"

namespace engine {
class Collider;
class RigidBody;
class Transform;
} // namespace engine

class VoJump;
class VoMove;

namespace Quel::Actor {

class Fall;
class Idle;
class Jump;
class Move;

/// A character that walks on physical ground: the state-machine root of its movement states (the
/// nodes on "states/idle|move|jump|fall"), with what they share: the ground test that remembers the
/// ground collider, the sweep that turns a blocked step into a slide along the wall, and the carry
/// that moves the character with a moving ground. The actor's own object carries a collider whose
/// attached body is the actor's body; the animator sits on its child "model".
class Actor : public StateMachineRoot {
public:
    static constexpr const char* modelName = "model";
    /// Below 0.7 between the ground's normal and up is a slope, not ground.
    static constexpr float kSlopeDot = 0.7f;

    TeamInfo::ID teamId = static_cast<TeamInfo::ID>(0);

    Ref<VoJump> voJump;
    Ref<VoMove> voMove;
    Ref<Fall> fall;
    Ref<Idle> idle;
    Ref<Jump> jump;
    Ref<Move> move;

    /// The direct child "model", looked up on each read.
    engine::Transform* model() const;
    /// The first collider on the actor's own object (found at creation) and its attached body.
    engine::Collider* collider() const { return _collider.get(); }
    void setCollider(engine::Collider* c) { _collider = c; }
    engine::RigidBody* rigidbody() const;
    /// The world bounds of the collider; zero without one.
    engine::Vector3 size() const;
    engine::Vector3 center() const;

    virtual int defaultActorLayer() const;

    engine::Collider* groundCollider() const { return _groundCollider.get(); }
    /// Records the new ground's position first, so entering a moving ground carries nothing at once.
    void setGroundCollider(engine::Collider* c);
    engine::RaycastHit groundHitInfo() const { return _groundHitInfo; }
    /// How far the ground moved in the last frame (world metres).
    engine::Vector3 groundColliderMoveOffset;
    engine::Vector3 groundColliderLastPosition{0.0f};
    /// The last ground hit is steeper than walkable.
    bool isSlope() const;

    /// Whether walkable ground lies within `groundTestDistance` metres below; sets the ground collider.
    virtual bool groundTest(float groundTestDistance);
    /// Ends once the ground test succeeds, testing a distance that grows one metre a second up to
    /// `groundTestDistance`.
    Routine falling(float groundTestDistance);
    /// Sweeps the actor's body along `distance`; on a wall, replaces it by its slide along the wall
    /// and returns true. A zero displacement sweeps nothing and returns false.
    bool moveTest(engine::Vector3& distance);
    /// Sweeps `body` along `distance` as if on `layer`, from two displacements back, and reports the
    /// first hit that neither starts inside a collider nor belongs to `ignoreRoot`'s bodies; the body's
    /// position and layer are left exactly as they were.
    static bool sweepTest(engine::RigidBody* body, const engine::Vector3& distance, int layer,
                          engine::RaycastHit& hit, const engine::Object* ignoreRoot = nullptr);

    static void reflect(engine::Type<Actor>& type);

protected:
    void awake() override;
    void start() override;
    /// The object whose bodies the actor's own sweep ignores (the character's rig); none in the base.
    virtual const engine::Object* ownBodies() const { return nullptr; }

    Ref<engine::Collider> _collider;
    Ref<engine::Collider> _groundCollider;
    engine::RaycastHit _groundHitInfo;

private:
    Routine groundColliderMove();
};

} // namespace Quel::Actor
