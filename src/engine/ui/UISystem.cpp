#include "engine/ui/UISystem.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIDrawList.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"

namespace engine {

UISystem::UISystem(World& world) : drawList_(std::make_unique<UIDrawList>())
{
    Input::attach(world);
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

void UISystem::inputPhase() { EventSystem::process(*this); }

void UISystem::updateLayout()
{
    float dt = Time::unscaledDeltaTime();
    for (ToggleGroup* g : std::vector<ToggleGroup*>(toggleGroups)) {
        if (g->checkPending_) {
            g->ensureValidState();
        }
    }
    for (Selectable* s : std::vector<Selectable*>(selectables)) {
        s->refreshState(false);
    }
    std::erase_if(fadingGraphics, [dt](const Ref<Graphic>& g) { return !g || !g->stepTint(dt); });
    for (CanvasScaler* s : std::vector<CanvasScaler*>(scalers)) {
        s->handle();
    }
    for (Canvas* c : std::vector<Canvas*>(canvases)) {
        c->fitScreen();
    }
    LayoutRebuilder::rebuildQueued();
}

void UISystem::renderPhase() { drawList_->update(*this); }

} // namespace engine
