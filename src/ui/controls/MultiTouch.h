#pragma once

#include "engine/core/Script.h"
#include "ui/controls/HandlerRef.h"
#include "ui/controls/TouchMeasures.h"

namespace engine {
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

class UIPanel;

/// One- and two-finger gestures on the world behind the UI: polls the touches every frame, or the
/// mouse buttons 0 to 2 when there are none, and ignores presses that start on the UI. A third
/// finger is logged; its next move forgets every finger. Every change of a channel's current panel
/// forgets the fingers without an end call.
class MultiTouch : public engine::Script, public TouchMeasures {
public:
    static constexpr int MouseButtonCount = 3;

    class IHandler {
    public:
        virtual void onOneTouchBegin(MultiTouch& touch) = 0;
        virtual void onOneTouchEnd(MultiTouch& touch) = 0;
        virtual void onOneTouchMove(MultiTouch& touch) = 0;
        virtual void onTwoTouchBegin(MultiTouch& touch) = 0;
        virtual void onTwoTouchEnd(MultiTouch& touch) = 0;
        virtual void onTwoTouchMove(MultiTouch& touch) = 0;

    protected:
        ~IHandler() = default;
    };

    engine::Vector2 lastMousePosition[MouseButtonCount] = {};

    /// The receiver, not owned; default the `IHandler` component on the same object. Without one the
    /// fingers are still followed.
    IHandler* handler() const { return handler_.get(); }
    void setHandler(IHandler* h) { handler_ = h; }

    void clearPoints(UIPanel* newPanel, UIPanel* oldPanel);

    static void reflect(engine::Type<MultiTouch>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    /// Whether a press at `position` starts on the UI, where it is not this tracker's.
    static bool overUI(engine::Vector2 position);
    void begin(const Pointer& p);
    void move(const Pointer& p);
    void end(const Pointer& p);
    /// Tells the handler, if any, of a gesture of one finger or of two; false for any other count.
    bool notify(void (IHandler::*one)(MultiTouch&), void (IHandler::*two)(MultiTouch&));

    HandlerRef<IHandler> handler_;
};

} // namespace Quel::UI
