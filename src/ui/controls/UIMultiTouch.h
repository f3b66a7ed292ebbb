#pragma once

#include "engine/core/Script.h"
#include "engine/ui/EventHandlers.h"
#include "ui/controls/HandlerRef.h"
#include "ui/controls/TouchMeasures.h"

namespace engine {
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

class UIPanel;

/// One- and two-finger gestures on a UI surface, fed by the drag events on its own object: a finger
/// counts once the event system sees it dragging. A click while no finger drags is passed on. More
/// than two fingers are tracked but logged and passed to nobody. Every change of a channel's
/// current panel forgets the fingers without an end call.
class UIMultiTouch : public engine::Script,
                     public TouchMeasures,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IPointerClickHandler {
public:
    class IHandler {
    public:
        virtual void onOneTouchClick(engine::PointerEventData& pointer) = 0;
        virtual void onOneTouchBegin(UIMultiTouch& touch) = 0;
        virtual void onOneTouchEnd(UIMultiTouch& touch) = 0;
        virtual void onOneTouchMove(UIMultiTouch& touch) = 0;
        virtual void onTwoTouchBegin(UIMultiTouch& touch) = 0;
        virtual void onTwoTouchEnd(UIMultiTouch& touch) = 0;
        virtual void onTwoTouchMove(UIMultiTouch& touch) = 0;

    protected:
        ~IHandler() = default;
    };

    /// The receiver, not owned; without one the fingers are still followed.
    IHandler* handler() const { return handler_.get(); }
    void setHandler(IHandler* h) { handler_ = h; }

    void clearPoints(UIPanel* newPanel, UIPanel* oldPanel);

    void onBeginDrag(engine::PointerEventData& pointer) override;
    void onDrag(engine::PointerEventData& pointer) override;
    void onEndDrag(engine::PointerEventData& pointer) override;
    void onPointerClick(engine::PointerEventData& pointer) override;

    static void reflect(engine::Type<UIMultiTouch>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    /// Tells the handler, if any, of a gesture of one finger or of two; false for any other count.
    bool notify(void (IHandler::*one)(UIMultiTouch&), void (IHandler::*two)(UIMultiTouch&));

    HandlerRef<IHandler> handler_;
};

} // namespace Quel::UI
