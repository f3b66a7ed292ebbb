#pragma once

#include "engine/core/Math.h"
#include "foundation/core/TriggerBehaviour.h"

namespace engine {
class Camera;
class CanvasGroup;
class Collider;
template <class T>
class Type;
} // namespace engine

/// A showcase zone: while the player is inside, the main camera is lent to a fixed viewpoint (the
/// zone's child camera), the "video" screen slides down into view, the in-game display fades out and
/// back, and the key light blends to the zone's child light; leaving gives everything back.
///
/// The camera has one lender at a time: a zone entered while another still holds the camera takes it
/// over with the parent that one saved, and a zone that is switched off or unloaded while it holds
/// the camera gives it back to the rig at once, with the display fully shown.
class VoVideoTrigger : public Quel::TriggerBehaviour {
public:
    static constexpr float kFlySeconds = 2.0f;
    static constexpr float kShowSeconds = 8.0f;   ///< The display stays hidden this long.
    static constexpr float kFadeBackSeconds = 1.0f;
    static constexpr float kVideoLift = 5.0f;     ///< Metres the screen hides above its place.

    engine::Vector3 videoDefaultPos{0.0f};
    Ref<engine::Object> cameraParent; ///< Where the lent camera goes back to.
    /// The zone the player left last.
    static inline Ref<VoVideoTrigger> lastVideoTrigger;

    void stop();
    Routine playCameraBegin();
    Routine playCameraEnd();

    static void reflect(engine::Type<VoVideoTrigger>& type);

protected:
    void awake() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    static engine::Camera* mainCamera();
    static engine::CanvasGroup* display();
    void giveCameraBack();

    /// The zone that holds the main camera now, and the one flying it back to the rig.
    static inline Ref<VoVideoTrigger> lender_;
    static inline Ref<VoVideoTrigger> returning_;
};
