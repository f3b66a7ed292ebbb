#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Quel::UI {

class UIManager;

/// The fingers a gesture tracker follows (A first, B second) and the pinch and twist measures of
/// two of them. Measures that need a second finger read 0 (identity for rotations) without one.
/// The three delta getters change state: each stores the current value as the last, so a second
/// read in the same frame gives no change.
class TouchMeasures {
public:
    /// One tracked finger: its id (the mouse button number for a mouse), screen pixels.
    struct Pointer {
        int id = 0;
        engine::Vector2 position{0.0f};
        engine::Vector2 delta{0.0f}; ///< Movement since the previous frame.
    };

    engine::Vector2 towPointersDistanceLast{0.0f};
    float towPointersDistance1DLast = 0.0f;
    engine::Quaternion towPointersRotationLast{1.0f, 0.0f, 0.0f, 0.0f};

    int touchCount() const { return static_cast<int>(pointers.size()); }
    engine::Vector2 pointerA() const { return at(0).position; }
    engine::Vector2 pointerB() const { return at(1).position; }
    engine::Vector2 pointerADelta() const { return at(0).delta; }
    engine::Vector2 pointerBDelta() const { return at(1).delta; }
    /// The sum of every tracked finger's movement, halved: the mean movement of two fingers.
    engine::Vector2 towPointersDelta() const;
    engine::Vector2 towPointersDistance() const;
    float towPointersDistance1D() const;
    engine::Vector2 towPointersDirection() const;
    engine::Quaternion towPointersRotation() const;
    engine::Vector2 towPointersDistanceDelta();
    float towPointersDistance1DDelta();
    engine::Quaternion towPointersRotationDelta();

    const std::vector<Pointer>& trackedPointers() const { return pointers; }

protected:
    ~TouchMeasures() = default;

    /// The last values from the two fingers now tracked, so the first delta counts from here.
    void resetLast();
    /// Forget the fingers at every change of a channel's current panel, while enabled.
    void listenForPanelChanges();
    void stopListeningForPanelChanges();

    /// Replaces the record with `p`'s id; false when there is none.
    bool replace(const Pointer& p);
    void remove(int id);

    std::vector<Pointer> pointers; ///< In order of arrival.

private:
    engine::Ref<UIManager> listenedTo_;
    int panelListener_ = -1;

    Pointer at(size_t i) const { return i < pointers.size() ? pointers[i] : Pointer{}; }
};

} // namespace Quel::UI
