#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class Text;
class TextMesh;
} // namespace engine

namespace Quel {

/// Texts set and read on whatever text component an object carries: the first one on the object
/// or below it, inactive ones included. Setting prefers a UI text, reading prefers a 3D text, when an
/// object has both. The forms with a `hierarchy` act on the child at that path below `c`.
class TextEx {
public:
    TextEx() = delete;

    static void autoSetText(engine::Text* tm, std::string_view text);
    static void autoSetText(engine::TextMesh* tm, std::string_view text);
    /// "can not find text component!" when there is none.
    static void autoSetText(engine::Component* tm, std::string_view text);
    static void autoSetText(engine::Component* tm, int i);
    /// At most 7 significant digits.
    static void autoSetText(engine::Component* tm, float f);
    /// The empty text, with the error above, when there is none.
    static std::string autoGetTextString(engine::Component* tm);
    /// The text as a number; text that is no number throws `std::invalid_argument`.
    static int autoGetText2Int(engine::Component* tm);
    static float autoGetText2Float(engine::Component* tm);

    /// A missing child logs "can not find hierarchy=" and the path, and gives nothing, "" or 0.
    static void autoSetText(engine::Component* c, std::string_view hierarchy, std::string_view text);
    static void autoSetText(engine::Component* c, std::string_view hierarchy, int i);
    static void autoSetText(engine::Component* c, std::string_view hierarchy, float f);
    static std::string autoGetTextString(engine::Component* c, std::string_view hierarchy);
    static int autoGetText2Int(engine::Component* c, std::string_view hierarchy);
    static float autoGetText2Float(engine::Component* c, std::string_view hierarchy);

    /// Not made yet: logs "//todo...".
    static void autoSetTexts(engine::Component* c, const std::vector<std::string>& texts);
    static std::vector<std::string> autoGetTexts(engine::Component* c);
};

} // namespace Quel
