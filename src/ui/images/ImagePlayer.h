#pragma once

#include "engine/core/Script.h"
#include "engine/ui/EventHandlers.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
} // namespace engine

namespace Quel::UI {

/// A slideshow of resource sprites: each slide stays `rate` seconds of game time, then the next one
/// fades in over it; a click moves on at once.
class ImagePlayer : public engine::Script, public engine::IPointerClickHandler {
public:
    std::string basePath;            ///< Put before every slide's resource name.
    std::vector<std::string> images; ///< The slides' resource names, in order.
    bool autoPlay = true;            ///< Play whenever enabled.
    float rate = 1.0f;               ///< Seconds of game time a slide stays.
    float aTime = 0.2f;              ///< Seconds of unscaled time of the cross-fade.
    std::vector<Ref<engine::Sprite>> sprites; ///< The slides loaded so far, in the order of `images`.
    Ref<engine::Image> imageA;       ///< Shows the current slide; by default this object's image.
    Ref<engine::Image> imageB;       ///< Fades the next slide in; by default the first child's image.
    int vIndex = 0;                  ///< The next slide to show.
    bool click2Next = true;          ///< A click shows the next slide at once.
    bool clicked = false;            ///< A click waits to be taken.

    /// Starts over from the first slide. With no slides it plays nothing.
    void play();
    /// Stops; the slides loaded stay.
    void stop();

    Routine playE();
    Routine loadE();

    void onPointerClick(engine::PointerEventData& pointer) override;

    static void reflect(engine::Type<ImagePlayer>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace Quel::UI
