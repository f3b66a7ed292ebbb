/*
 * Scales and fades a row of page dots so that they follow a carousel's scroll value. The
 * registered update looks for the carousel among the children of the row's parent and passes it to
 * onDrag, which hands the page positions and current value to the shared refresh. No state is kept
 * between calls, so each one works from the carousel's present values.
 */
#include "ui/widgets/PageIndex.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "ui/widgets/DragPosition.h"
#include "ui/widgets/DragPositionButton.h"

#include <algorithm>
#include <cmath>

REGISTER_TYPE(Quel::UI::PageIndex);
REGISTER_TYPE(Quel::UI::PageIndex2);

namespace Quel::UI {

namespace {
constexpr float kFarDot = 0.4f; ///< Scale and alpha of a dot a page or more away.
}

void PageIndexBase::refresh(const std::vector<float>& positions, float c)
{
    if (positions.size() < 2 || positions[0] == positions[1]) {
        return;
    }
    const float s = std::abs(positions[0] - positions[1]);
    // A row with more dots than pages leaves the extra dots as they are, and extra pages have no
    // dot.
    const std::size_t dots = std::min(positions.size(), object().childCount());
    for (std::size_t i = 0; i < dots; ++i) {
        engine::Object* dot = object().child(i);
        // With positions 0 and -500 and c at -125, s is 500: dot 0 gets 1 - 0.6 * 0.25 = 0.85 and
        // dot 1 gets 1 - 0.6 * 0.75 = 0.55.
        const float v = 1.0f + (kFarDot - 1.0f) * std::min(1.0f, std::abs(positions[i] - c) / s);
        dot->transform().setLocalScale(engine::Vector3(v));
        if (auto* image = dot->getComponentInChildren<engine::Image>(true)) {
            image->setColor(engine::Color(1.0f, 1.0f, 1.0f, v));
        }
    }
}

void PageIndex::reflect(engine::Type<PageIndex>& type)
{
    type.base<engine::Script>().method("onDrag", &PageIndex::onDrag).method("update", &PageIndex::update_);
}

void PageIndex::onDrag(DragPositionButton* dpb)
{
    if (dpb) {
        refresh(dpb->positions, dpb->rootPanelAnchoredPosition());
    }
}

void PageIndex::update_()
{
    engine::Object* parent = object().parent();
    if (auto* dpb = parent ? parent->getComponentInChildren<DragPositionButton>() : nullptr) {
        onDrag(dpb);
    }
}

void PageIndex2::reflect(engine::Type<PageIndex2>& type)
{
    type.base<engine::Script>().method("onDrag", &PageIndex2::onDrag).method("update", &PageIndex2::update_);
}

void PageIndex2::onDrag(DragPosition2* dp)
{
    if (dp) {
        refresh(dp->positions, dp->getLockPosition());
    }
}

void PageIndex2::update_()
{
    engine::Object* parent = object().parent();
    if (auto* dp = parent ? parent->getComponentInChildren<DragPosition2>() : nullptr) {
        onDrag(dp);
    }
}

} // namespace Quel::UI
