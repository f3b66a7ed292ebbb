#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class CanvasScaler;
class EventSystem;
class Graphic;
class PointerRouter;
class RectTransform;
class ScrollRect;
class ToggleGroup;
class Selectable;
class Texture2D;
class UIDrawList;
class World;

/// The UI's per-world state: the enabled canvases, scalers, controls and event systems, the layout
/// queue, the pointer records and the draw list, and the frame hooks that step them:
/// - input phase: pointer events (`EventSystem`);
/// - layout phase: control animations, canvas scalers, screen canvases, the layout rebuild;
/// - render phase: each canvas's draw batches.
class UISystem {
public:
    explicit UISystem(World& world);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// The current world's, made on first use.
    static UISystem& of();
    /// The current world's if it has been made, else nullptr.
    static UISystem* find();

    /// Something changed that can change what a canvas draws or in what order: an object moved in
    /// the hierarchy, a graphic, group or mask was switched, a mesh was changed.
    static void structureChanged();
    static void meshChanged();
    uint64_t structureEpoch() const { return structureEpoch_; }
    uint64_t meshEpoch() const { return meshEpoch_; }

    template <class T>
    static void enlist(std::vector<T*>& list, T* item)
    {
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
        }
    }
    template <class T>
    static void unlist(std::vector<T*>& list, T* item)
    {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

    std::vector<Canvas*> canvases;
    std::vector<CanvasScaler*> scalers;
    std::vector<Selectable*> selectables;
    std::vector<EventSystem*> eventSystems; ///< Enabled ones, in order of enabling; the first is current.
    std::vector<ScrollRect*> scrollRects;
    std::vector<ToggleGroup*> toggleGroups;
    std::vector<Ref<Graphic>> fadingGraphics; ///< Graphics whose tint is fading.

    // Pointers: steps injected since the last input phase, and one record per pointer ever seen.
    std::vector<PointerSample> injectedPointers;
    std::vector<PointerSample> frameSamples; ///< This frame's, kept between frames.
    std::vector<int> steppedPointers;
    std::vector<std::unique_ptr<PointerEventData>> pointerRecords;

    // The layout queue.
    std::vector<Ref<RectTransform>> layoutQueue;
    bool rebuilding = false;
    std::size_t rebuildDone = 0; ///< Queue entries of the running rebuild already done.

    /// The layout phase's work, for tests and tools that need the UI current at once.
    void updateLayout();

    UIDrawList& drawList() { return *drawList_; }
    /// The UI atlas as a texture, brought up to date with its pixels; made on first use.
    Texture2D* atlasTexture();

private:
    void inputPhase();
    void renderPhase();

    uint64_t structureEpoch_ = 1;
    uint64_t meshEpoch_ = 1;
    std::unique_ptr<UIDrawList> drawList_;
    Ref<Texture2D> atlasTexture_;
    uint32_t atlasVersion_ = 0;
};

} // namespace engine
