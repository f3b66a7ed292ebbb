/*
 * Builds small animated scenes for the animation tests. Clips and controllers are made in memory
 * and registered as resources under a name, which is how a controller's states refer to their
 * clips. AnimWorld points the resource folder at a temporary one and holds the stepped world. A
 * test adds its clips, passes a controller to makeAnimator, hangs bones under the model, steps,
 * and reads bone rotations back with yawOf.
 */
#pragma once

#include "../core/Spy.h"
#include "../platform/TempFolder.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/MathQuaternion.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace anim_test {

/// A clip that holds one bone at a constant yaw, in degrees.
inline engine::AnimationClip* addYawClip(const std::string& name, const std::string& bone, float yaw,
                                         float length = 1.0f, bool loop = true)
{
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->setLength(length);
    clip->setLooping(loop);
    // A single key gives the same rotation at any time, so a bone's yaw shows the blend weight
    // alone, not the time within the clip.
    clip->setCurve(bone, {0.0f}, {engine::math::euler(0.0f, yaw, 0.0f)});
    // The resources take ownership; callers get a plain pointer they must not delete.
    return static_cast<engine::AnimationClip*>(engine::Resources::add(std::move(clip), name));
}

inline engine::AnimatorController* addController(const std::string& name, const nlohmann::json& doc)
{
    auto made = engine::AnimatorController::fromJson(doc, name);
    // A refused document registers nothing, and the caller gets null.
    if (!made) {
        return nullptr;
    }
    return static_cast<engine::AnimatorController*>(engine::Resources::add(std::move(made), name));
}

/// Yaw of a local rotation about up, degrees in (-180, 180].
inline float yawOf(const engine::Quaternion& q)
{
    // The turned forward vector is flattened to the ground plane, so pitch does not enter the
    // angle.
    engine::Vector3 f = q * engine::math::kForward;
    return engine::math::signedAngle(engine::math::kForward, engine::Vector3(f.x, 0.0f, f.z),
                                     engine::math::kUp);
}

/// A world with a "model" object carrying an animator, resources in a fresh folder, logs captured.
struct AnimWorld {
    // Members are destroyed in reverse order, so the world goes before the log capture and the
    // folder.
    engine::test::TempFolder folder;
    engine::test::LogCapture logs;
    TestWorld tw;
    engine::Object* model = nullptr;
    engine::Animator* animator = nullptr;

    AnimWorld() { engine::Resources::setFolder(folder / "resources"); }
    ~AnimWorld() { engine::Resources::setFolder({}); }

    engine::Object* bone(const std::string& name, engine::Object* parent = nullptr,
                         engine::Vector3 local = engine::Vector3(0.0f))
    {
        // Without a parent the bone goes under the model, so makeAnimator has to run first.
        engine::Object* o = engine::Object::create(name, parent ? parent : model);
        o->transform().setLocalPosition(local);
        return o;
    }

    void makeAnimator(engine::AnimatorController* controller)
    {
        if (!model) {
            model = engine::Object::create("model");
        }
        animator = model->addComponent<engine::Animator>();
        animator->controller = controller;
    }

    void step(int frames = 1) { tw.step(frames); }
};

} // namespace anim_test
