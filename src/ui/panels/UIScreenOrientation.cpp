/*
 * Sets the panel's orientation when `onPanelVisible(true)` arrives and, with `resetOnFadeout`,
 * puts back on `false` the requested one that was saved at the show.
 */
#include "ui/panels/UIScreenOrientation.h"

#include "engine/core/Type.h"

REGISTER_TYPE(Quel::UI::UIScreenOrientation);
REGISTER_ENUM(engine::ScreenOrientation, {"Portrait", 0}, {"PortraitUpsideDown", 1}, {"LandscapeLeft", 2},
              {"LandscapeRight", 3}, {"AutoRotation", 4});

namespace Quel::UI {

void UIScreenOrientation::reflect(engine::Type<UIScreenOrientation>& type)
{
    type.field("orientation", &UIScreenOrientation::orientation)
        .field("resetOnFadeout", &UIScreenOrientation::resetOnFadeout)
        .field("lastOrientation", &UIScreenOrientation::lastOrientation)
        .method("onPanelVisible", &UIScreenOrientation::onPanelVisible);
}

void UIScreenOrientation::onPanelVisible(bool v)
{
    if (v) {
        if (resetOnFadeout) {
            // What the game had asked for, so that automatic rotation comes back as automatic.
            lastOrientation = engine::Screen::requestedOrientation();
        }
        engine::Screen::setOrientation(orientation);
    } else if (resetOnFadeout) {
        // A hide with no show before it applies `lastOrientation` as it stands, which is automatic
        // rotation unless the field was set otherwise.
        engine::Screen::setOrientation(lastOrientation);
    }
}

} // namespace Quel::UI
