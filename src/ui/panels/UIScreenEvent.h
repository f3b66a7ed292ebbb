#pragma once

#include "foundation/core/Singleton.h"

#include <vector>

namespace engine {
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// Watches the main camera's pixel size every frame and sorts the screen into one of ten aspect
/// classes; when the class changes, the receivers on its own object (the UI root) are told in
/// component order, each routine they return run to its end before the next is called.
class UIScreenEvent : public Singleton<UIScreenEvent> {
public:
    /// Width by height; `Unknow` only before the first classification or for an empty screen.
    enum class Resolution {
        _4x3 = 0,
        _3x4 = 1,
        _16x10 = 2,
        _10x16 = 3,
        _16x9 = 4,
        _9x16 = 5,
        _18x9 = 6,
        _9x18 = 7,
        _19x9 = 8,
        _9x19 = 9,
        Unknow = 10,
    };

    class IRceiver {
    public:
        virtual engine::Routine onUIScreenChange(Resolution resolution) = 0;

    protected:
        ~IRceiver() = default;
    };

    Resolution resolution = Resolution::Unknow;
    float last_width = 0.0f;
    float last_height = 0.0f;

    /// The nearest class of the last classification that matched none, and its distance.
    static inline Resolution _closeResolution = Resolution::Unknow;
    static inline float lastClose = 0.0f;

    /// The class of the main camera's pixel size (the screen's without a camera).
    static Resolution getResolution();
    /// The class of a `width` x `height` pixel screen: the first whose ratio is within its tolerance,
    /// else the nearest one, logged. An empty screen is logged and has no class (`Unknow`).
    static Resolution getResolution(float width, float height);
    static void closeResolution(float close, Resolution r);

    /// Reads the camera's size and notifies the receivers when its class changed.
    void check();

    static void reflect(engine::Type<UIScreenEvent>& type);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine notifyE(Resolution r);

    std::vector<Ref<engine::Component>> vRceivers; ///< Each an `IRceiver`; a destroyed one is skipped.
};

} // namespace Quel::UI
