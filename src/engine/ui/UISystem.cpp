/*
 * Hooks the UI into the world's frame and hands its draw data to the render pass. Pointer events,
 * layout and the draw list each run from their own frame slot, and the pass then asks for canvases
 * through a source callback. Two counters record structure and mesh changes, and the atlas texture
 * is uploaded again only when the atlas version has moved.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UIPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

UISystem::UISystem(World& world) : drawList_(std::make_unique<UIDrawList>())
{
    Input::attach(world);
    // The hooks hold `this`, so the system must live for as long as the world may run them.
    world.addHook(FrameSlot::PointerEvents, [this] { inputPhase(); });
    world.addHook(FrameSlot::UILayout, [this] { updateLayout(); });
    // Before the renderer's drawing, so a frame draws its own UI.
    world.addHook(FrameSlot::UICanvases, [this] { renderPhase(); });
    // Looks the system up at each call instead of capturing it, so the callback adds nothing when
    // there is no current world or no UI in it.
    UIPass::setSource([](const Camera* camera, std::vector<UIDrawCanvas>& out) {
        if (UISystem* ui = find()) {
            ui->drawList().canvasesFor(*ui, camera, ui->atlasTexture(), out);
        }
    });
}

UISystem::~UISystem()
{
    if (Texture2D* t = atlasTexture_.get()) {
        destroyImmediate(t);
    }
}

Texture2D* UISystem::atlasTexture()
{
    UIAtlas& atlas = UIAtlas::shared();
    Texture2D* t = atlasTexture_.get();
    if (!t) {
        t = new Texture2D(atlas.size(), atlas.size());
        t->name = "UI atlas";
        t->setWrapMode(TextureWrapMode::Clamp);
        atlasTexture_ = t;
        // Forgets what an earlier texture was given. Otherwise a texture remade while the atlas
        // stands at version 7 would compare 7 with 7 and stay without pixels.
        atlasVersion_ = 0;
    }
    if (atlasVersion_ != atlas.version()) {
        // Resized before the upload so that the pixels fit; width alone is compared because the
        // texture is made and resized square.
        if (t->width() != atlas.size()) {
            t->reinitialize(atlas.size(), atlas.size());
        }
        t->setPixels32(atlas.pixels());
        t->apply();
        atlasVersion_ = atlas.version();
    }
    return t;
}

UISystem& UISystem::of()
{
    return World::current().service<UISystem>();
}

UISystem* UISystem::find()
{
    World* world = World::currentOrNull();
    return world ? world->findService<UISystem>() : nullptr;
}

void UISystem::structureChanged()
{
    // Uses find(), not of(), so reporting a change never creates a UI system.
    if (UISystem* ui = find()) {
        ++ui->structureEpoch_;
        // A structure change counts as a mesh change too, so watching the mesh epoch alone catches
        // both.
        ++ui->meshEpoch_;
    }
}

void UISystem::meshChanged()
{
    if (UISystem* ui = find()) {
        ++ui->meshEpoch_;
    }
}

void UISystem::inputPhase()
{
    EventSystem::process(*this);
}

void UISystem::updateLayout()
{
    float dt = Time::unscaledDeltaTime();
    // By index, not by a copy, so a frame allocates nothing: a component that a callback removes
    // shifts the rest, and one of them may wait for the next frame.
    for (std::size_t i = 0; i < toggleGroups.size(); ++i) {
        if (toggleGroups[i]->checkPending_) {
            toggleGroups[i]->ensureValidState();
        }
    }
    for (std::size_t i = 0; i < selectables.size(); ++i) {
        selectables[i]->refreshState(false);
    }
    for (std::size_t i = 0; i < scrollRects.size(); ++i) {
        scrollRects[i]->step(dt);
    }
    // Drops graphics that are gone and those whose stepTint returns false. The null test must come
    // first, since the step is called through the reference.
    std::erase_if(fadingGraphics, [dt](const Ref<Graphic>& g) { return !g || !g->stepTint(dt); });
    for (std::size_t i = 0; i < scalers.size(); ++i) {
        scalers[i]->handle();
    }
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        canvases[i]->fitScreen();
    }
    // Last, so that it follows the scalers and canvas fitting and takes in what the steps above
    // have queued.
    LayoutRebuilder::rebuildQueued();
}

void UISystem::renderPhase()
{
    drawList_->update(*this);
}

} // namespace engine
