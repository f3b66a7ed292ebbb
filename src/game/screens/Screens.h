#pragma once

#include <string_view>

namespace Quel::UI {
class UIPanel;
}

/// The panel of the game's screen whose script is of the class named (a scene file's class name:
/// "VoPausedPanel"), among the UI root's screens; none when the boot scene has no such screen. The
/// flow between the screens goes through it, so a screen reaches the next one by name only.
Quel::UI::UIPanel* gameScreen(std::string_view panelClass);
