/*
 * Turns a click with pointer button 0, or a direct call of press, into onClick, with one shared
 * check that the button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Type.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEventFields.h"

namespace engine {

REGISTER_TYPE(engine::Button);

void Button::reflect(Type<Button>& type)
{
    type.base<Selectable>().field("onClick", &Button::onClick).method("press", &Button::press);
}

void Button::press()
{
    if (isActiveAndEnabled() && isInteractable()) {
        onClick.invoke();
    }
}

void Button::onPointerClick(PointerEventData& pointer)
{
    if (pointer.button == 0) {
        press();
    }
}

} // namespace engine
