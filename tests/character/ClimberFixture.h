#pragma once

#include "QuelFixture.h"

#include "character/actor/ActorStates.h"
#include "character/actor/GameLinks.h"
#include "character/actor/VoActor.h"
#include "character/actor/VoStates.h"
#include "character/hands/VoHand.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/ActiveRagdoll.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneReader.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace climber_test {

using engine::Vector2;
using engine::Vector3;

/// Every collision a rig body reports, with the frame: the impulse traces.
class ImpulseRecorder : public engine::Script {
public:
    struct Hit {
        int64_t frame;
        std::string body;
        std::string other;
        float impulse;
    };
    static std::vector<Hit>& hits()
    {
        static std::vector<Hit> h;
        return h;
    }

protected:
    void onCollisionEnter(const engine::Collision& c) override
    {
        if (c.layer() == engine::Layers::nameToLayer("Ragrig")) {
            return;
        }
        hits().push_back(Hit{engine::Time::frameCount(), object().name(), c.object() ? c.object()->name() : "",
                             engine::math::length(c.impulse)});
    }
};

/// A real world at 64 frames a second, one fixed step a frame (both 1/64 s, exact in binary), with the
/// shipped layers and nothing else.
class PhysicsFixture : public QuelFixture {
    // The process-wide clock step and random stream, given back as they were: other suites in this
    // executable depend on them (a falling ragdoll flails by the random stream).
    float fixedWas_ = engine::Time::fixedDeltaTime();
    engine::Random::State randomWas_ = engine::Random::state();

protected:
    PhysicsFixture()
    {
        engine::Layers::resetToDefaults();
        engine::SceneReader::setLayerLookup([](std::string_view n) { return engine::Layers::nameToLayer(n); });
        engine::Time::setFixedDeltaTime(static_cast<float>(kFrame));
        engine::Random::seed(1);
    }
    ~PhysicsFixture() override
    {
        engine::Time::setFixedDeltaTime(fixedWas_);
        engine::Random::setState(randomWas_);
    }

    void seconds(double s) { step(static_cast<int>(std::lround(s * 64.0))); }

    /// A static box of level geometry with its top face at `top`.
    engine::Object* box(const char* name, Vector3 centre, Vector3 size, const char* layer = nullptr)
    {
        engine::Object* o = engine::Object::create(name);
        o->transform().setPosition(centre);
        o->addComponent<engine::BoxCollider>()->size = size;
        if (layer) {
            o->setLayer(engine::Layers::nameToLayer(layer));
        }
        return o;
    }
    engine::RigidBody* crate(const char* name, Vector3 centre, float size, float mass)
    {
        engine::Object* o = box(name, centre, Vector3(size), "sceneObject");
        auto* b = o->addComponent<engine::RigidBody>();
        b->setMass(mass);
        return b;
    }
};

/// The shipped climber (assets/resources/climber/climber.json) standing on a wide floor.
class ClimberFixture : public PhysicsFixture {
    std::function<VoActor*()> mainActorWas_ = Character::GameLinks::mainActor;

protected:
    explicit ClimberFixture(bool floor = true)
    {
        if (floor) {
            ground = box("floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(40.0f, 1.0f, 40.0f));
        }
        root = engine::instantiate(*engine::Resources::loadTemplate("climber/climber"));
        root->setName("mainActor");
        engine::Object* a = root->find("actor");
        actor = a->getComponent<VoActor>();
        rig = actor->ragrig();
        for (engine::Object* body : rig->object().children()) {
            body->addComponent<ImpulseRecorder>();
        }
        ImpulseRecorder::hits().clear();
        // This climber is the player's, whatever an earlier test in this process left answering.
        Character::GameLinks::mainActor = [this]() -> VoActor* {
            return root && root->name() == "mainActor" ? actor : nullptr;
        };
        move = root->find("actor/states/move")->getComponent<VoMoveInputHandler>();
        jump = root->find("actor/states/jump")->getComponent<VoJump>();
    }
    ~ClimberFixture() override
    {
        ImpulseRecorder::hits().clear();
        Character::GameLinks::mainActor = mainActorWas_;
    }

    std::string state() const { return actor->curStateName(); }
    VoHand& hand(int i) const { return *actor->hands[static_cast<std::size_t>(i)]; }
    engine::RigidBody& body(int i) const { return *rig->muscles[static_cast<std::size_t>(i)].body; }

    /// Holds the move stick at `v` for `s` seconds, calling the handler once a frame as the joystick does.
    void walk(Vector2 v, double s)
    {
        move->onBegin();
        for (int i = 0; i < static_cast<int>(std::lround(s * 64.0)); ++i) {
            move->onDirection(v);
            step();
        }
    }
    /// Holds a hand's stick at `v` for `s` seconds.
    void reach(int i, Vector2 v, double s)
    {
        for (int f = 0; f < static_cast<int>(std::lround(s * 64.0)); ++f) {
            hand(i).onDirection(v);
            step();
        }
    }
    /// The state names entered, one per change, as the frames ran.
    std::vector<std::string> trace;
    void stepTracing(int n)
    {
        for (int i = 0; i < n; ++i) {
            step();
            if (trace.empty() || trace.back() != state()) {
                trace.push_back(state());
            }
        }
    }
    float hitsAbove(float impulse) const
    {
        int n = 0;
        for (const auto& h : ImpulseRecorder::hits()) {
            n += h.impulse > impulse ? 1 : 0;
        }
        return static_cast<float>(n);
    }
    float largestImpulse(std::string* where = nullptr) const
    {
        float m = 0.0f;
        for (const auto& h : ImpulseRecorder::hits()) {
            if (h.impulse > m) {
                m = h.impulse;
                if (where) {
                    *where = h.body + " on " + h.other;
                }
            }
        }
        return m;
    }

    engine::Object* ground = nullptr;
    engine::Object* root = nullptr;
    VoActor* actor = nullptr;
    engine::ActiveRagdoll* rig = nullptr;
    VoMoveInputHandler* move = nullptr;
    VoJump* jump = nullptr;
};

} // namespace climber_test
