#pragma once

#include "engine/core/Script.h"

#include <vector>

namespace Quel::UI {

class DragPosition2;
class DragPositionButton;

/// What both dot rows share: dot i (child i of the row) is full size and opaque while page i is in
/// view, and 0.4 of it one page away or more, blending between.
class PageIndexBase : public engine::Script {
protected:
    /// `c` is the carousel's value now. Fewer than two positions, or equal first two, change nothing.
    void refresh(const std::vector<float>& positions, float c);
};

/// The page dots of a `DragPositionButton` carousel.
class PageIndex : public PageIndexBase {
public:
    void onDrag(DragPositionButton* dpb);
    /// From the first active carousel under the row's parent.
    /// Registered as "update".
    void update_();

    static void reflect(engine::Type<PageIndex>& type);

protected:
    void onEnable() override { update_(); }
};

/// The page dots of a `DragPosition2`.
class PageIndex2 : public PageIndexBase {
public:
    void onDrag(DragPosition2* dp);
    /// Registered as "update".
    void update_();

    static void reflect(engine::Type<PageIndex2>& type);

protected:
    void onEnable() override { update_(); }
};

} // namespace Quel::UI
