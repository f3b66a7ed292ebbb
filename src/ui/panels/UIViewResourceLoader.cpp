/*
 * Creates a panel's views from named templates when the panel is about to show and removes them
 * after it hides. `onLoadUI` loads the templates one after another and names the copies through
 * `childName`, and `destroyViews` finds them again through the same function. A hide starts
 * `onUIViewDestroy`, which announces the unload and waits a frame before removing anything; a load
 * that comes within that frame uses `destroyPending_` and `destroyRoutine_` to finish the removal
 * at once.
 */
#include "ui/panels/UIViewResourceLoader.h"

#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/UIPanel.h"

REGISTER_TYPE(Quel::UI::UIViewResourceLoader);

namespace Quel::UI {

namespace {

void eraseAll(std::string& s, std::string_view part)
{
    // An empty part is found at every position and erases nothing, so the loop below would never
    // end.
    if (part.empty()) {
        return;
    }
    // The search resumes at the same index because the following text has moved there:
    // "menu_menu_view" without "menu_" becomes "view".
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at)) {
        s.erase(at, part.size());
    }
}

} // namespace

void UIViewResourceLoader::reflect(engine::Type<UIViewResourceLoader>& type)
{
    type.field("destroyByHide", &UIViewResourceLoader::destroyByHide)
        .field("resources", &UIViewResourceLoader::resources)
        .property("isLoad", &UIViewResourceLoader::isLoad)
        .method("onPanelVisible", &UIViewResourceLoader::onPanelVisible)
        .method("onUIViewDestroy", &UIViewResourceLoader::onUIViewDestroy);
}

std::string UIViewResourceLoader::childName(std::string_view resourceName) const
{
    // Under the panel "menu", "ui/menu_view(Clone)" becomes "menu_view(Clone)", then "menu_view",
    // then "view".
    if (std::size_t slash = resourceName.find_last_of('/'); slash != std::string_view::npos) {
        resourceName.remove_prefix(slash + 1);
    }
    std::string name(resourceName);
    eraseAll(name, "(Clone)");
    eraseAll(name, object().name() + "_");
    return name;
}

bool UIViewResourceLoader::isLoad() const
{
    for (engine::Object* child : object().children()) {
        if (child->name().find(UIPanel::ui_view_name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void UIViewResourceLoader::awake()
{
    if (resources.empty()) {
        engine::Log::error("resources.Length == 0", this);
    }
    // Views already placed under the panel lose the panel prefix here, since `destroyViews` looks
    // for the short names. No load follows for them, so the completion message is sent from here.
    if (isLoad()) {
        for (engine::Object* child : object().children()) {
            std::string name = child->name();
            eraseAll(name, object().name() + "_");
            child->setName(name);
        }
        sendMessage("onViewLoadComplete", engine::Value{}, engine::SendOptions::RequireReceiver);
    }
}

engine::Routine UIViewResourceLoader::onLoadUI()
{
    // A hide just before this fade-in left a destruction pending: it removes the views now, so the
    // panel is shown with fresh ones instead of losing them a frame later.
    if (destroyPending_) {
        // Stopped first: if it resumed a frame later, it would destroy the newly loaded copies,
        // which carry the same names.
        stopRoutine(destroyRoutine_);
        destroyViews();
    }
    if (isLoad()) {
        co_return;
    }
    for (std::string name : resources) {
        engine::ResourceRequest request = engine::Resources::loadAsync<engine::Object>(name);
        co_await request;
        auto* asset = request.assetAs<engine::Object>();
        // A template that fails to load is logged and passed over; the others still load and the
        // completion message still goes out.
        if (!asset) {
            engine::Log::error("async.asset == null  resource=" + name, this);
            continue;
        }
        engine::Object* copy = EntityEx::instantiate(asset, &transform(), false, false);
        if (copy) {
            // This is the name by which `destroyViews` looks the copy up.
            copy->setName(childName(copy->name()));
        }
        // One frame between copies spreads the cost of creating them.
        co_await engine::nextFrame();
    }
    sendMessage("onViewLoadComplete", engine::Value{}, engine::SendOptions::RequireReceiver);
}

engine::Routine UIViewResourceLoader::onPanelVisible(bool v)
{
    // Started here rather than handed back, so that a fade-in can cancel it by its handle.
    if (!v && destroyByHide) {
        destroyRoutine_ = startRoutine(onUIViewDestroy());
    }
    return {};
}

engine::Routine UIViewResourceLoader::onUIViewDestroy()
{
    destroyPending_ = true;
    // Clears the flag whenever the coroutine's frame goes away, whether the routine ran to its end
    // or was destroyed while suspended.
    struct Pending {
        bool& flag;
        ~Pending() { flag = false; }
    } pending{destroyPending_};
    // Sent a frame ahead of the removal, so receivers can let go of the views while these still
    // exist.
    sendMessage("onViewUnload");
    co_await engine::nextFrame();
    destroyViews();
}

void UIViewResourceLoader::destroyViews()
{
    destroyPending_ = false;
    for (const std::string& name : resources) {
        // Views are matched by name, so children that `resources` does not name stay.
        if (engine::Object* child = object().find(childName(name))) {
            EntityEx::destroy(child);
        }
    }
}

void UIViewResourceLoader::broadcastMessage_onUIViewDestroy()
{
    engine::Object* root = UIManager::singletonEnt();
    if (!root) {
        return;
    }
    for (engine::Object* child : root->children()) {
        // Looks at direct children of the root and does not ask for `destroyByHide`, so views that
        // survive a hide are removed here as well.
        if (auto* loader = child->getComponent<UIViewResourceLoader>(); loader && loader->isLoad()) {
            loader->startRoutine(loader->onUIViewDestroy());
        }
    }
}

} // namespace Quel::UI
