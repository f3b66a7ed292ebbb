#pragma once

namespace Quel::UI {

/// A child that tells the animated layout groups whether they may slide it into place; one that
/// says no is placed at once. The type lists' section bodies implement it.
class ILayoutSlide {
public:
    virtual bool slideEnabled() const = 0;

protected:
    ~ILayoutSlide() = default;
};

} // namespace Quel::UI
