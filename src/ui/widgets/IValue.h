#pragma once

namespace Quel::UI {

/// A fraction from 0 to 1 that a widget shows.
class IValue {
public:
    virtual float value() const = 0;
    virtual void setValue(float v) = 0;

protected:
    ~IValue() = default;
};

} // namespace Quel::UI
