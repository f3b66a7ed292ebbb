#pragma once

#include "engine/core/Script.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/easing/Equations.h"

#include <vector>

namespace engine {
class PointerEventData;
class RectTransform;
class Selectable;
} // namespace engine

namespace Quel::UI {

/// The UI carousel, one on each item (page) of a panel: dragging any item moves the shared parent
/// panel along one axis, with a rubber band past the first and last page, and a release settles it
/// on the nearest page (in unscaled time). The items agree on the page after each release.
///
/// Messages carry this component: "onBeginDrag", "onDrag", "onPointerUp" and "onEndDrag" go to
/// `handler` when there is one, "onDrag" to the dot row.
class DragPositionButton : public engine::Script,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler,
                           public engine::IPointerClickHandler {
public:
    enum class Axis { horizontal = 0, vertical = 1 };

    /// The rubber band: past the ends the panel shows a quarter of the finger's overshoot.
    static constexpr float scale = 0.75f;

    Ref<engine::RectTransform> rootPanel; ///< The panel that moves; default the item's parent.
    Axis axis = Axis::horizontal;
    /// Snap positions in anchored units of `rootPanel` on the axis, ascending or descending. Empty:
    /// the panel moves freely.
    std::vector<float> positions;
    Ref<engine::Component> _pageIndex; ///< The dot row; a `PageIndex` is added to it.
    Ref<engine::Component> handler;    ///< Optional receiver of the messages.
    float rootPanelOffset = 0.0f;      ///< Panel minus touch point on the axis, world units.
    bool vDraging = false;
    float fadeTime = 0.75f; ///< Seconds of unscaled time a snap or a move takes.
    Equations::Enum fadeEquation = Equations::Enum::outCubic;
    int vPositionIndex = 0;
    float delta = 0.0f; ///< The pointer's movement on the axis over this drag, screen pixels.
    bool click2Move = false; ///< A click goes on to the next page (after the last, the first).

    bool freePosition() const { return positions.empty(); }
    engine::Component* pageIndex() const { return _pageIndex.get(); }
    void setPageIndex(engine::Component* dots);
    float rootPanelAnchoredPosition() const;

    /// Where the pointer's ray meets the plane of this item; the zero vector, logged, if it misses.
    engine::Vector3 getTouchPoint(const engine::PointerEventData& eventData) const;
    float getPosition(const engine::Transform& t) const;
    float getPosition(const engine::Vector3& pos) const;
    void setPosition(engine::Transform& t, float pos) const;
    void setAnchoredPosition3D(engine::RectTransform& t, float pos) const;

    /// Jumps to a page at once; an index outside the list is logged and changes nothing.
    void setPosition(int index);
    /// An animated move to a page; an index past the end (or below 0) is the first page.
    void move(int index);
    engine::Routine moveE(int index);
    engine::Routine moveE2(int index);

    void addPositionByResolution();
    void addCurPosition();
    /// 0, -w, -2w, ... where w is the reference width of the UI root's canvas scaler.
    static std::vector<float> createPositions(int count);
    /// A copy of `itemTemplate` under `root` at anchored x = w × `index`, and a new dot under
    /// `pageIndexRoot` when a dot template is given.
    static engine::RectTransform* add(engine::RectTransform* root, engine::RectTransform* pageIndexRoot, int index,
                                      engine::RectTransform* itemTemplate, engine::RectTransform* pageIndexPointTemplate);
    void printAnchoredPosition3D() const;

    void onBeginDrag(engine::PointerEventData& eventData) override;
    void onDrag(engine::PointerEventData& eventData) override;
    void onEndDrag(engine::PointerEventData& eventData) override;
    void onPointerClick(engine::PointerEventData& eventData) override;

    static void reflect(engine::Type<DragPositionButton>& type);

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine _onPointerUp();
    engine::Routine selectableInteractable();
    /// Every carousel item beside this one (this one included).
    std::vector<DragPositionButton*> siblings() const;
    void sendHandler(const char* message, bool required);
    void sendDots();
    void rubberBand();
    engine::Selectable* selectable() const;
};

} // namespace Quel::UI
