/*
 * Writes the application's version into the Text component of the same object when it awakes; if
 * there is none, it logs an error and stops.
 */
#include "ui/widgets/Version.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"

REGISTER_TYPE(Quel::UI::Version);

namespace Quel::UI {

void Version::reflect(engine::Type<Version>&) {}

void Version::awake()
{
    auto* text = getComponent<engine::Text>();
    if (!text) {
        engine::Log::error("text == null", this);
        return;
    }
    text->setText("Version " + engine::Application::version());
}

} // namespace Quel::UI
