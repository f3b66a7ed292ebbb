#pragma once

#include <string>
#include <utility>

// Attributes that lay out the inspector's buttons and toggle groups (register them with
// `type.attribute<...>()`); they do nothing while the game runs.

namespace Quel::_Editor {

/// A button in a named area of the inspector, at a position within it.
class ButtonAttribute {
public:
    static constexpr const char* BeginArea = "__BeginArea__";
    static constexpr const char* EndArea = "__EndArea__";
    /// Buttons the end area holds.
    static constexpr int maxBottonButtonCount = 5;

    explicit ButtonAttribute(std::string areaName, int position = 0)
        : _areaName(std::move(areaName)), _position(position)
    {
    }

    std::string _areaName;
    int _position;
};

class ButtonInBeginLeftAreaAttribute : public ButtonAttribute {
public:
    ButtonInBeginLeftAreaAttribute() : ButtonAttribute(BeginArea, 0) {}
};
class ButtonInBeginRightAreaAttribute : public ButtonAttribute {
public:
    ButtonInBeginRightAreaAttribute() : ButtonAttribute(BeginArea, 1) {}
};
class ButtonInEndAreaAttribute : public ButtonAttribute {
public:
    ButtonInEndAreaAttribute() : ButtonAttribute(EndArea, 0) {}
};
class ButtonInEndArea1Attribute : public ButtonAttribute {
public:
    ButtonInEndArea1Attribute() : ButtonAttribute(EndArea, 1) {}
};
class ButtonInEndArea2Attribute : public ButtonAttribute {
public:
    ButtonInEndArea2Attribute() : ButtonAttribute(EndArea, 2) {}
};
class ButtonInEndArea3Attribute : public ButtonAttribute {
public:
    ButtonInEndArea3Attribute() : ButtonAttribute(EndArea, 3) {}
};
class ButtonInEndArea4Attribute : public ButtonAttribute {
public:
    ButtonInEndArea4Attribute() : ButtonAttribute(EndArea, 4) {}
};

/// Groups the fields below it under a header that folds.
class ToggleAreaAttribute {
public:
    explicit ToggleAreaAttribute(std::string header) : header(std::move(header)) {}
    std::string header;
};

} // namespace Quel::_Editor

/// Marks a text field as an asset path for the inspector's picker.
class AssetPathAttribute {
public:
    explicit AssetPathAttribute(std::string value) : value(std::move(value)) {}
    std::string value;
};
