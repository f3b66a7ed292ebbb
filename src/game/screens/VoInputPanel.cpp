/*
 * Connects on-screen controls to the input handlers of the current climber. Showing the panel
 * takes the main actor from the application and passes its transform on; the binding then walks
 * two tables of paths, looking up controls under the view and handlers under the climber. Both
 * lookups tolerate missing objects.
 */
#include "game/screens/VoInputPanel.h"

#include "character/actor/VoActor.h"
#include "character/camera/VoCameraController.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "foundation/core/IButtonHandler.h"
#include "foundation/core/IJoystickHandler.h"
#include "game/app/VoApp.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIJoystick.h"

REGISTER_TYPE(VoInputPanel);

namespace {

// Each control under "view_input" and the child of the climber whose handler it drives.
struct Binding {
    const char* control;
    const char* handler;
};
// Paths are relative, the control's to "view_input" and the handler's to the climber: the "move"
// stick drives the handler on "states/move". Renaming an object in the scene means changing its
// path here.
constexpr Binding kJoysticks[] = {{"leftHand", "leftHand"}, {"rightHand", "rightHand"}, {"twoHand", "twoHand"},
                                  {"move", "states/move"}};
// Two buttons share one jump handler.
constexpr Binding kButtons[] = {{"jumpA", "states/jump"}, {"move/bg/jumpB", "states/jump"}};

// The component on an object that may be null, so the result of find can be passed straight in.
template <class T>
T* on(engine::Object* o)
{
    return o ? o->getComponent<T>() : nullptr;
}

} // namespace

void VoInputPanel::reflect(engine::Type<VoInputPanel>& type)
{
    type.method("onPanelVisible", &VoInputPanel::onPanelVisible).method("setActorInput", &VoInputPanel::setActorInput);
}

void VoInputPanel::onPanelVisible(bool v)
{
    VoApp* app = VoApp::singleton();
    // The actor is looked up again at each showing, so a climber replaced in between is picked up.
    if (v && app && app->mainActor) {
        setActorInput(&app->mainActor->transform());
    }
}

void VoInputPanel::setActorInput(engine::Transform* actorT)
{
    engine::Object* view = object().find("view_input");
    if (!view || !actorT) {
        return;
    }
    engine::Object& actor = actorT->object();
    for (const Binding& b : kJoysticks) {
        engine::Object* control = view->find(b.control);
        auto* handler = on<Quel::IJoystickHandler>(actor.find(b.handler));
        // A control may be either kind of stick, and the two are tried in turn, so the table
        // needn't say which. A handler that was not found is passed on as null.
        if (auto* fixed = on<Quel::UI::UIJoystick>(control)) {
            fixed->setHandler(handler);
        } else if (auto* floating = on<Quel::UI::UIFloatingJoystick>(control)) {
            floating->setHandler(handler);
        }
    }
    // The camera's stick turns the view as a first-person look does.
    if (auto* look = on<Quel::UI::UIFloatingJoystick>(view->find("camera"))) {
        look->setHandler(on<VoFPSCameraInputHandler>(actor.find("camera")));
    }
    for (const Binding& b : kButtons) {
        if (auto* button = on<Quel::UI::UIButton>(view->find(b.control))) {
            button->setHandler(on<Quel::IButtonHandler>(actor.find(b.handler)));
        }
    }
}
