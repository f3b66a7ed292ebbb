/*
 * Builds a small physics world around the climber and gives the ragdoll tests short ways to drive
 * and measure it. The constructor sets the global layer and time settings, loads the climber,
 * finds its rig and animator, and records where each joint holds while the body is still in its
 * loaded pose. Tests then change weights or push bodies, advance with step() or seconds(), and
 * read separation(), fastest(), finite() or poseHash(), which look at the bodies as the last step
 * left them.
 */
#pragma once

#include "../core/Spy.h"
#include "../platform/TempFolder.h"

#include "engine/anim/Animator.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/ActiveRagdoll.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneReader.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace rig_test {

using namespace engine;

/// The shipped climber (assets/resources/climber/climber.json) on a wide floor, stepped at 50
/// frames a second so that every frame is one fixed step.
struct RigWorld {
    // Declared ahead of the world, so it is built first and destroyed last and is there for the
    // world's whole life.
    test::LogCapture logs;
    World world;
    int64_t frame = 0;
    Object* climber = nullptr;
    Object* actor = nullptr;
    ActiveRagdoll* rig = nullptr;
    Animator* animator = nullptr;

    struct Anchor {
        RigidBody* child;
        RigidBody* parent; ///< none: the world
        Vector3 inChild;
        Vector3 inParent; ///< or a world point
    };
    std::vector<Anchor> anchors;

    explicit RigWorld(bool floor = true)
    {
        Layers::resetToDefaults();
        // Set before the template is loaded, so that layer names in it can be resolved.
        SceneReader::setLayerLookup([](std::string_view name) { return Layers::nameToLayer(name); });
        // Has to equal the 1/50 s that step() advances, or a frame would no longer be exactly one
        // fixed step.
        Time::setFixedDeltaTime(0.02f);
        if (floor) {
            auto* ground = Object::create("ground")->addComponent<BoxCollider>();
            ground->size = Vector3(60.0f, 1.0f, 60.0f);
            // The box is 1 m thick and centred half a metre down, which puts its top at y = 0.
            ground->center = Vector3(0.0f, -0.5f, 0.0f);
        }
        Object* made = Resources::loadTemplate("climber/climber");
        climber = instantiate(*made);
        actor = climber->find("actor");
        rig = climber->find("actorRagrig")->getComponent<ActiveRagdoll>();
        animator = actor->find("model")->getComponent<Animator>();
        for (const Muscle& m : rig->muscles) {
            if (m.joint) {
                addAnchor(*m.body, m.joint->connectedBody.get(), m.joint->anchor);
            }
        }
    }

    /// Remembers where a joint holds, in both bodies' frames, as the bodies are now.
    void addAnchor(RigidBody& child, RigidBody* parent, const Vector3& anchor)
    {
        // The same world point is stored in both frames, so the gap starts at zero and whatever
        // separation() finds later is drift. Call this only while the two sides coincide.
        Vector3 world = child.transform().transformPoint(anchor);
        anchors.push_back(Anchor{&child, parent, anchor,
                                 parent ? parent->transform().inverseTransformPoint(world) : world});
    }

    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            // The time is worked out from the frame count instead of being summed, so rounding
            // does not build up: frame 1 is 0.02 s, frame 50 is 1 s.
            world.frame(static_cast<double>(++frame) / 50.0);
        }
    }
    // Rounds, because cutting off a product that falls just under a whole number would lose a
    // frame.
    void seconds(double s) { step(static_cast<int>(std::lround(s * 50.0))); }

    // The index is not checked; it must be below the number of muscles.
    RigidBody& body(int muscle) { return *rig->muscles[static_cast<std::size_t>(muscle)].body; }
    Transform& target(int muscle)
    {
        return rig->muscles[static_cast<std::size_t>(muscle)].target->transform();
    }
    void setWeights(float pin, float muscle)
    {
        // Sets the rig's overall weights and leaves each muscle's own as they are.
        rig->pinWeight = pin;
        rig->muscleWeight = muscle;
    }

    /// The widest gap, metres, between the two sides of any joint.
    float separation() const
    {
        float worst = 0.0f;
        for (const Anchor& a : anchors) {
            Vector3 onChild = a.child->transform().transformPoint(a.inChild);
            Vector3 onParent = a.parent ? a.parent->transform().transformPoint(a.inParent) : a.inParent;
            worst = std::max(worst, math::distance(onChild, onParent));
        }
        return worst;
    }
    float fastest() const
    {
        float v = 0.0f;
        for (const Muscle& m : rig->muscles) {
            v = std::max(v, math::length(m.body->velocity()));
        }
        return v;
    }
    bool finite() const
    {
        for (const Muscle& m : rig->muscles) {
            Vector3 p = m.body->transform().position();
            Vector3 v = m.body->velocity();
            Quaternion q = m.body->transform().rotation();
            for (float f : {p.x, p.y, p.z, v.x, v.y, v.z, q.x, q.y, q.z, q.w}) {
                // Catches both infinity and NaN; one bad component in any body is enough.
                if (!std::isfinite(f)) {
                    return false;
                }
            }
        }
        return true;
    }
    /// FNV-1a over the bytes of every body's pose.
    uint64_t poseHash() const
    {
        uint64_t h = 1469598103934665603ull;
        auto add = [&](const void* data, std::size_t n) {
            const auto* b = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < n; ++i) {
                h = (h ^ b[i]) * 1099511628211ull;
            }
        };
        for (const Muscle& m : rig->muscles) {
            Vector3 p = m.body->transform().position();
            Quaternion q = m.body->transform().rotation();
            // Bytes rather than values, so the smallest rounding difference changes the hash, and
            // 0 and -0 count as different.
            add(&p, sizeof p);
            add(&q, sizeof q);
        }
        return h;
    }
};

} // namespace rig_test
