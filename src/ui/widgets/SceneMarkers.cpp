/*
 * Registers two marker components with the type system, exposing no fields or methods of them.
 */
#include "ui/widgets/SceneMarkers.h"

#include "engine/core/Type.h"

REGISTER_TYPE(Quel::UI::LevelsControl);
REGISTER_TYPE(Quel::UI::SceneMuliti);

namespace Quel::UI {

void LevelsControl::reflect(engine::Type<LevelsControl>&) {}
void SceneMuliti::reflect(engine::Type<SceneMuliti>&) {}

} // namespace Quel::UI
