#include "engine/ui/UISystem.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

UISystem::UISystem(World& world)
{
    world.addHook(FramePhase::Input, [this] { inputPhase(); }, 0);
    world.addHook(FramePhase::Layout, [this] { updateLayout(); }, 0);
    world.addHook(FramePhase::Render, [this] { renderPhase(); }, 0);
}

UISystem::~UISystem() = default;

UISystem& UISystem::of() { return World::current().service<UISystem>(); }

UISystem* UISystem::find()
{
    World* world = World::currentOrNull();
    return world ? world->findService<UISystem>() : nullptr;
}

void UISystem::structureChanged()
{
    if (UISystem* ui = find()) {
        ++ui->structureEpoch_;
        ++ui->meshEpoch_;
    }
}

void UISystem::meshChanged()
{
    if (UISystem* ui = find()) {
        ++ui->meshEpoch_;
    }
}

void UISystem::inputPhase() {}

void UISystem::updateLayout()
{
    for (CanvasScaler* s : std::vector<CanvasScaler*>(scalers)) {
        s->handle();
    }
    for (Canvas* c : std::vector<Canvas*>(canvases)) {
        c->fitScreen();
    }
    LayoutRebuilder::rebuildQueued();
}

void UISystem::renderPhase() {}

} // namespace engine
