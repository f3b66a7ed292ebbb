/*
 * Runs a scene change behind a progress display. The loader script takes the loading panel on its
 * own object, waits until it is shown, starts the scene load and lets the panel follow the
 * operation frame by frame. A load begins at start or some time after the panel becomes visible,
 * and a flag keeps the showing made by a load from scheduling another.
 */
#include "ui/panels/LoadingPanel.h"

#include "engine/core/Transform.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/TextEx.h"

#include <charconv>

REGISTER_TYPE(Quel::UI::LoadingPanel);
REGISTER_TYPE(Quel::UI::UISceneLoader);

namespace Quel::UI {

namespace {

/// Whatever the locale: a full stop, `decimals` digits after it.
std::string fixedText(double v, int decimals)
{
    // Large enough for any finite float percentage: the greatest float times 100 has 41 digits
    // before the point. A failed conversion gives an empty string.
    char buffer[128];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

void LoadingPanel::reflect(engine::Type<LoadingPanel>& type)
{
    type.method("loadProgress", &LoadingPanel::loadProgress)
        .method("onPanelVisible", &LoadingPanel::onPanelVisible)
        .method("showE", &LoadingPanel::showE);
}

void LoadingPanel::loadProgress(float progress)
{
    // A progress of 0.256 is shown as "25.60%".
    TextEx::autoSetText(this, "view/progress", fixedText(static_cast<double>(progress) * 100.0, 2) + "%");
}

void LoadingPanel::onPanelVisible(bool v)
{
    if (v) {
        // Clears the figure that an earlier load left behind.
        loadProgress(0.0f);
    }
}

engine::Routine LoadingPanel::showE()
{
    while (fading()) {
        co_await engine::nextFrame();
    }
    // Read only after the wait, since the occupant may have changed by then.
    if (UIPanel* current = curPanel()) {
        co_await current->Out();
    }
    co_await In();
}

engine::Routine LoadingPanel::playE(engine::AsyncOperation async)
{
    engine::RectTransform* current = curPanelT();
    UIPanel* own = thisPanel();
    // The objects are compared, as the occupant comes as a transform and this panel as a
    // component. A mismatch is only logged; the load is followed all the same.
    if (!own || !current || &current->object() != &own->object()) {
        engine::Log::error(
            "curPanelT != this  curPanelT=" + (current ? current->textForm() : std::string("null")), this);
    }
    while (!async.isDone()) {
        loadProgress(async.progress());
        co_await engine::nextFrame();
    }
    // The loop leaves as soon as the operation is done, so the last figure it wrote may be lower.
    loadProgress(1.0f);
}

void UISceneLoader::reflect(engine::Type<UISceneLoader>& type)
{
    type.field("sceneName", &UISceneLoader::sceneName)
        .field("autoLoad", &UISceneLoader::autoLoad)
        .field("delay", &UISceneLoader::delay)
        .method("loadLevelAsync", &UISceneLoader::loadLevelAsync)
        .method("onPanelVisible", &UISceneLoader::onPanelVisible);
}

void UISceneLoader::awake()
{
    if (sceneName.empty()) {
        engine::Log::error("sceneName.Length == 0", this);
    }
}

void UISceneLoader::onEnable()
{
    // A deactivation stopped any load under way.
    loading_ = false;
}

void UISceneLoader::start()
{
    if (autoLoad) {
        startRoutine(loadLevelAsync());
    }
}

engine::Routine UISceneLoader::loadLevelAsync()
{
    engine::Ref<LoadingPanel> panel(getComponent<LoadingPanel>());
    if (!panel) {
        engine::Log::error("loadingPanel == null", this);
        co_return;
    }
    // The showing below is this load's own: it must not schedule a second one.
    loading_ = true;
    co_await panel->showE();
    loading_ = false;
    // The load replaces every scene: what runs after it belongs to the new one.
    engine::AsyncOperation load = engine::SceneManager::loadSceneAsync(sceneName);
    if (panel) {
        co_await panel->playE(load);
    }
}

void UISceneLoader::onPanelVisible(bool v)
{
    if (loading_) {
        return;
    }
    // The combination is logged, but the delayed load is still scheduled.
    if (autoLoad && v) {
        engine::Log::error("autoLoad == true && v == true ", this);
    }
    if (v) {
        // Called by name, so the text must match the one registered in `reflect`.
        invoke("loadLevelAsync", delay);
    }
}

} // namespace Quel::UI
