// Draws the climber headless into PNGs, to look at it without a window:
//   build/climber_shots OUT_FOLDER [WxH]
// The climber (assets/resources/climber/climber.json: its animated skeleton and the rig whose bodies
// carry the soft body parts) on the showcase island, with real physics: standing, its face, walking,
// jumping, hanging from a bar by one hand, and limp on the grass.

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Screen.h"
#include "engine/ragdoll/ActiveRagdoll.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "Showcase.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneReader.h"

#include <cstdio>
#include <string>

using namespace engine;

namespace {

constexpr float kFps = 50.0f;

struct Shots {
    World& world;
    Renderer& renderer;
    std::string folder;
    int64_t frame = 0;

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            world.frame(static_cast<double>(++frame) / kFps);
        }
    }
    void shot(const std::string& name)
    {
        renderer.requestFrame();
        frames(1);
        std::string path = folder + "/" + name + ".png";
        bool ok = renderer.savePng(path);
        std::printf("%s %s\n", path.c_str(), ok ? "written" : "FAILED");
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::string folder = argc > 1 ? argv[1] : ".";
    int w = 960;
    int h = 720;
    if (argc > 2) {
        std::sscanf(argv[2], "%dx%d", &w, &h);
    }
    QualitySettings::setLevel(QualitySettings::count() - 1);
    Screen::setSize(w, h);
    Layers::resetToDefaults();
    SceneReader::setLayerLookup([](std::string_view name) { return Layers::nameToLayer(name); });
    World world;
    Time::setFixedDeltaTime(1.0f / kFps);
    buildShowcaseScene();
    Renderer& renderer = world.service<Renderer>();

    // The island's turf, as physics sees it.
    auto* turf = Object::create("turf")->addComponent<BoxCollider>();
    turf->size = Vector3(11.0f, 1.0f, 11.0f);
    turf->center = Vector3(0.0f, -0.2f, 0.0f);

    Object* standIn = Object::findActive("climber");
    Vector3 at = standIn ? standIn->transform().position() : Vector3(0.0f, 0.3f, 0.0f);
    Quaternion facing = standIn ? standIn->transform().rotation() : Quaternion{};
    if (standIn) {
        standIn->setActive(false);
    }
    Object* climber = instantiate(*Resources::loadTemplate("climber/climber"));
    Object* actor = climber->find("actor");
    auto* animator = actor->find("model")->getComponent<Animator>();
    auto* rig = climber->find("actorRagrig")->getComponent<ActiveRagdoll>();
    rig->teleport(at, facing);

    Camera* camera = Camera::main();
    camera->fieldOfView = 35.0f;
    auto aim = [&](const Vector3& from, const Vector3& offset, float height) {
        Quaternion turn = actor->transform().rotation();
        camera->transform().setPosition(from + turn * offset);
        camera->transform().lookAt(from + Vector3(0.0f, height, 0.0f));
    };

    Shots s{world, renderer, folder};
    s.frames(100);
    aim(at, Vector3(0.9f, 1.0f, 3.2f), 0.75f);
    s.shot("standing");
    aim(at, Vector3(0.35f, 1.25f, 1.1f), 1.2f);
    s.shot("face");

    // Walking: the target root slides forward, the body keeps up.
    animator->setFloat("move", 1.0f);
    const Vector3 forward = actor->transform().forward();
    constexpr float walkSpeed = 1.6f; // metres per second
    for (int i = 0; i < 45; ++i) {
        actor->transform().translate(forward * (walkSpeed / kFps), true);
        s.frames(1);
    }
    // Three moments a sixth of a stride apart.
    for (const char* name : {"walking-1", "walking-2", "walking-3"}) {
        aim(actor->transform().position(), Vector3(2.6f, 1.0f, 2.2f), 0.75f);
        s.shot(name);
        for (int i = 0; i < 4; ++i) {
            actor->transform().translate(forward * (walkSpeed / kFps), true);
            s.frames(1);
        }
    }
    animator->setFloat("move", 0.0f);
    s.frames(40);

    // Hanging: a bar off the island's edge, held by the right hand, the rest limp.
    Vector3 barAt = Vector3(4.2f, 2.4f, -3.8f);
    Object* bar = Object::create("bar");
    bar->transform().setPosition(barAt);
    bar->transform().setEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
    auto* post = bar->addComponent<FacetCylinder>();
    post->radius = 0.05f;
    post->height = 2.0f;
    post->color = Color(0.98f, 0.66f, 0.22f);
    auto* barBody = bar->addComponent<RigidBody>();
    barBody->setKinematic(true);
    // Hands up first, held in the air by the pin, as a climber reaching for the bar.
    rig->teleport(barAt + Vector3(0.6f, -1.6f, 0.0f), math::euler(0.0f, -60.0f, 0.0f));
    animator->play("jump", 0, 0.4f);
    rig->pinWeight = 1.0f;
    for (Muscle& m : rig->muscles) {
        m.body->setUseGravity(false);
    }
    s.frames(30);
    for (Muscle& m : rig->muscles) {
        m.body->setUseGravity(true);
    }
    RigidBody& hand = *rig->muscles[7].body;
    // The hand meets the bar, then holds it.
    Vector3 grip = hand.transform().transformPoint(Vector3(-0.35f, 0.0f, 0.0f));
    rig->teleport(barAt + (actor->transform().position() - grip), actor->transform().rotation());
    auto* hold = hand.object().addComponent<Joint>();
    hold->connectedBody = barBody;
    hold->anchor = Vector3(-0.35f, 0.0f, 0.0f);
    hold->xMotion = hold->yMotion = hold->zMotion = JointMotion::Locked;
    hold->solverIterations = 20;
    rig->pinWeight = 0.0f;
    rig->muscleWeight = 0.4f;
    animator->crossFadeInFixedTime("fall", 0.1f, 0);
    s.frames(200);
    camera->transform().setPosition(barAt + Vector3(-1.5f, -0.6f, -4.4f));
    camera->transform().lookAt(barAt + Vector3(0.0f, -0.8f, 0.0f));
    s.shot("hanging");

    // Limp: let go over the grass and fall in a heap.
    destroyImmediate(hold);
    rig->teleport(at + Vector3(0.5f, 0.6f, 0.0f), facing);
    rig->pinWeight = 0.0f;
    rig->muscleWeight = 0.0f;
    s.frames(150);
    Vector3 lying = rig->muscles[2].body->transform().position();
    camera->transform().setPosition(lying + Vector3(1.4f, 1.6f, -2.2f));
    camera->transform().lookAt(lying + Vector3(0.0f, -0.1f, 0.0f));
    s.shot("limp");
    return 0;
}
