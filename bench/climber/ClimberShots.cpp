// Draws the climber headless into PNGs, to look at it without a window:
//   build/climber_shots OUT_FOLDER [WxH]
// The climber stands in the showcase scene, posed by its animator (standing, walking, jumping,
// falling), dressed with the body parts of assets/resources/climber/body.json on its bones.

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Showcase.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

#include <cstdio>
#include <string>

using namespace engine;

namespace {

Object* findBelow(Object& root, const std::string& name)
{
    Object* found = nullptr;
    root.visit([&](Object& o) {
        if (!found && o.name() == name) {
            found = &o;
        }
        return !found;
    });
    return found;
}

// Copies each part of the body template onto the object of its bone's name below `root`.
void dress(Object& root, const Object& body)
{
    for (Object* bone : body.children()) {
        Object* target = findBelow(root, bone->name());
        if (!target) {
            Log::error("no bone for body parts  bone=" + bone->name());
            continue;
        }
        for (Object* part : bone->children()) {
            instantiate(*part, target)->setName(part->name());
        }
    }
}

struct Shots {
    World& world;
    Renderer& renderer;
    std::string folder;
    double clock = 0.0;

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock += 1.0 / 60.0;
            world.frame(clock);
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
    World world;
    buildShowcaseScene();
    Renderer& renderer = world.service<Renderer>();

    Object* standIn = Object::findActive("climber");
    Vector3 at = standIn ? standIn->transform().position() : Vector3(0.0f);
    Quaternion facing = standIn ? standIn->transform().rotation() : Quaternion{};
    if (standIn) {
        standIn->setActive(false);
    }
    Object* actor = Object::create("actor");
    actor->transform().setPositionAndRotation(at, facing);
    Object* model = instantiate(*Resources::loadTemplate("climber/skeleton"), actor);
    model->setName("model");
    dress(*model, *Resources::loadTemplate("climber/body"));
    auto* animator = model->getComponent<Animator>();

    Camera* camera = Camera::main();
    auto aim = [&](const Vector3& offset, float height) {
        Vector3 eye = at + facing * offset;
        camera->transform().setPosition(eye);
        camera->transform().lookAt(at + Vector3(0.0f, height, 0.0f));
        camera->fieldOfView = 35.0f;
    };

    Shots s{world, renderer, folder};
    aim(Vector3(0.9f, 1.0f, 3.2f), 0.75f);
    s.frames(90);
    s.shot("standing");
    aim(Vector3(0.35f, 1.25f, 1.1f), 1.2f);
    s.shot("face");
    aim(Vector3(2.6f, 1.0f, 2.2f), 0.75f);
    animator->setFloat("move", 1.0f);
    s.frames(25);
    s.shot("walking");
    animator->crossFadeInFixedTime("jump", 0.1f, 0);
    s.frames(14);
    s.shot("jumping");
    aim(Vector3(-1.2f, 1.6f, 3.0f), 0.8f);
    animator->setFloat("move", 0.0f);
    animator->crossFadeInFixedTime("fall", 0.1f, 0);
    s.frames(40);
    s.shot("falling");
    return 0;
}
