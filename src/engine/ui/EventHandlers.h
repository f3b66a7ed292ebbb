#pragma once

// What a component implements to receive pointer events. Each event goes to the nearest object at
// or above the one hit that has an enabled component implementing its interface, and to every such
// component there. Up and the drags go to the object that took the press or the drag.

namespace engine {

class PointerEventData;

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& pointer) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& pointer) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& pointer) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& pointer) = 0;
};

/// A release over the object that took the press.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& pointer) = 0;
};

/// At the press, to the drag handler: it may set `useDragThreshold` to false to drag at once.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& pointer) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& pointer) = 0;
};

/// Also what makes an object a drag handler.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData& pointer) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& pointer) = 0;
};

/// The event system's selected object: the one keys and typed text go to.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void onSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void onDeselect() = 0;
};

/// Once a frame while selected, after the pointer events.
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void onUpdateSelected() = 0;
};

} // namespace engine
