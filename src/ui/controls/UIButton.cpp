/*
 * Passes pointer presses, releases, entries and exits to the handler, then switches the picture
 * between its active and idle look. The steer pair sends the same down and up calls for input that
 * has no pointer, with a flag that drops repeats. The picture routine takes all it needs as
 * arguments, so UIAxis uses it too.
 */
#include "ui/controls/UIButton.h"

#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/helpers/EntityEx.h"

REGISTER_TYPE(Quel::UI::UIButton);

namespace Quel::UI {

void UIButton::reflect(engine::Type<UIButton>& type)
{
    type.field("buttonAlphaInIdle", &UIButton::buttonAlphaInIdle).field("image", &UIButton::image);
}

void UIButton::updateImageState(bool active, engine::Image* image, float buttonAlphaInIdle)
{
    if (!image) {
        return;
    }
    // An idle alpha of 0 or less hides the picture's object when idle and leaves its colour alone.
    if (buttonAlphaInIdle <= 0.0f) {
        image->object().setActive(active);
        return;
    }
    engine::Color c = image->color();
    // Only alpha changes: with 0.2 the picture goes to 1 when active and back to 0.2 when idle.
    c.a = active ? 1.0f : buttonAlphaInIdle;
    image->setColor(c);
}

void UIButton::awake()
{
    if (!image) {
        image = EntityEx::find<engine::Image>(&transform(), "image");
    }
    updateImageState(false, image.get(), buttonAlphaInIdle);
}

void UIButton::steerDown()
{
    // A repeated call, as from a key held down, sends no second onDown.
    if (steered_) {
        return;
    }
    steered_ = true;
    if (IButtonHandler* h = handler()) {
        h->onDown(engine::Vector2(0.0f));
    }
    updateImageState(true, image.get(), buttonAlphaInIdle);
}

void UIButton::steerUp()
{
    if (!steered_) {
        return;
    }
    // Cleared before the handler runs, so a steerUp made from inside onUp returns at once.
    steered_ = false;
    if (IButtonHandler* h = handler()) {
        h->onUp(engine::Vector2(0.0f));
    }
    updateImageState(false, image.get(), buttonAlphaInIdle);
}

void UIButton::onPointerDown(engine::PointerEventData& pointer)
{
    if (IButtonHandler* h = handler()) {
        h->onDown(pointer.position);
    }
    updateImageState(true, image.get(), buttonAlphaInIdle);
}

void UIButton::onPointerUp(engine::PointerEventData& pointer)
{
    if (IButtonHandler* h = handler()) {
        h->onUp(pointer.position);
    }
    updateImageState(false, image.get(), buttonAlphaInIdle);
}

void UIButton::onPointerEnter(engine::PointerEventData&)
{
    if (IButtonHandler* h = handler()) {
        h->onEnter();
    }
    updateImageState(true, image.get(), buttonAlphaInIdle);
}

void UIButton::onPointerExit(engine::PointerEventData&)
{
    if (IButtonHandler* h = handler()) {
        h->onExit();
    }
    // No press is remembered here, so leaving dims the picture even with a finger still down.
    updateImageState(false, image.get(), buttonAlphaInIdle);
}

} // namespace Quel::UI
