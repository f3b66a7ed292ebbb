/*
 * Gives physics tests a world they step by hand, makers for simple bodies, and a script that
 * records contact notices. A test creates objects, calls step, which moves the clock one fixed
 * step a frame, and then reads transforms, notices or logged messages. SetUp and TearDown reset
 * the shared layer table, so one test's changes do not reach the next.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A world stepped one fixed step (0.02 s) a frame, with the game's layers.
class PhysicsFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        engine::Log::setEcho(false);
        engine::Layers::resetToDefaults();
        logId_ = engine::Log::subscribe([this](const engine::LogEntry& e) {
            // Plain messages are dropped, so tests that count entries see only the more notable
            // ones.
            if (e.level != engine::LogLevel::Log) {
                logged.push_back(e.text);
            }
        });
    }
    void TearDown() override
    {
        // The subscriber writes into `logged`, which is destroyed before `world`; left in place, a
        // message during the world's teardown would reach a dead vector.
        engine::Log::unsubscribe(logId_);
        engine::Layers::resetToDefaults();
    }

    /// Runs `n` frames of exactly one fixed step each.
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++frames_;
            // The world is given the total time, not the time passed. Multiplying the frame count
            // afresh keeps rounding errors from adding up.
            world.frame(static_cast<double>(frames_) * static_cast<double>(engine::Time::fixedDeltaTime()));
        }
    }
    double seconds() const { return static_cast<double>(frames_) * engine::Time::fixedDeltaTime(); }

    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::current(); }

    /// A box; with mass 0 it is static.
    engine::Object* box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                        float mass = 0.0f, engine::Object* parent = nullptr)
    {
        engine::Object* o = engine::Object::create(name, parent);
        o->transform().setPosition(position);
        // The size goes to the collider and the transform's scale is left alone, so local points
        // such as joint anchors stay in metres.
        o->addComponent<engine::BoxCollider>()->size = size;
        // Without mass no RigidBody is added, so tests that go on to fetch one must pass a mass
        // above 0.
        if (mass > 0.0f) {
            o->addComponent<engine::RigidBody>()->setMass(mass);
        }
        return o;
    }

    engine::Object* sphere(const std::string& name, const engine::Vector3& position, float radius,
                           float mass = 0.0f)
    {
        engine::Object* o = engine::Object::create(name);
        o->transform().setPosition(position);
        o->addComponent<engine::SphereCollider>()->radius = radius;
        if (mass > 0.0f) {
            o->addComponent<engine::RigidBody>()->setMass(mass);
        }
        return o;
    }

    /// A static floor whose top is at y = 0.
    engine::Object* ground() { return box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

    // Built before SetUp runs and destroyed after TearDown; everything a test creates shares it.
    engine::World world;
    std::vector<std::string> logged;

private:
    int64_t frames_ = 0;
    engine::Log::SubscriberId logId_ = 0;
};

// Writes down every contact and overlap notice its object gets.
class NoticeRecorder : public engine::Script {
public:
    struct Notice {
        std::string kind; ///< "enter", "stay", "exit", "triggerEnter", ...
        // The name is copied, so a notice can still be read after the other object is gone.
        std::string other;
        engine::Vector3 impulse{0.0f};
        engine::Vector3 relativeVelocity{0.0f};
        std::vector<engine::ContactPoint> contacts;
        // The frame in which the notice came, for checking the order and spacing of notices.
        int64_t frame = 0;
    };
    std::vector<Notice> notices;

    int count(const std::string& kind) const
    {
        int n = 0;
        for (const Notice& x : notices) {
            n += x.kind == kind ? 1 : 0;
        }
        return n;
    }
    // Null when there is no such notice. The pointer leads into `notices`, so a further step that
    // records more can leave it dangling.
    const Notice* first(const std::string& kind) const
    {
        for (const Notice& x : notices) {
            if (x.kind == kind) {
                return &x;
            }
        }
        return nullptr;
    }

protected:
    void onCollisionEnter(const engine::Collision& c) override { note("enter", c); }
    void onCollisionStay(const engine::Collision& c) override { note("stay", c); }
    void onCollisionExit(const engine::Collision& c) override { note("exit", c); }
    void onTriggerEnter(engine::Collider& other) override { note("triggerEnter", other); }
    void onTriggerStay(engine::Collider& other) override { note("triggerStay", other); }
    void onTriggerExit(engine::Collider& other) override { note("triggerExit", other); }

private:
    void note(const char* kind, const engine::Collision& c)
    {
        // A collision may come without an object; the name is then empty.
        notices.push_back(Notice{kind, c.object() ? c.object()->name() : "", c.impulse, c.relativeVelocity,
                                 c.contacts, engine::Time::frameCount()});
    }
    void note(const char* kind, engine::Collider& other)
    {
        // Triggers report only the other collider, so impulse, velocity and contacts are left
        // empty.
        notices.push_back(Notice{kind, other.object().name(), {}, {}, {}, engine::Time::frameCount()});
    }
};

inline ::testing::AssertionResult near3(const engine::Vector3& a, const engine::Vector3& b, float tolerance)
{
    // Measures the straight distance, not each axis, and a distance equal to the tolerance passes.
    // A NaN coordinate fails, since the comparison is then false.
    if (engine::math::distance(a, b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within "
                                         << tolerance << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}
