// A UI frame in steady state allocates nothing, also while a finger drags a list under it. This
// binary counts every heap allocation.

#include "UITest.h"

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include "../../support/AllocationCounter.h"

using namespace engine;

// Warms the UI up with a drag, then repeats the same drag and expects the allocation count to
// stand still.
TEST_F(UITest, AFrameWithAFingerDraggingAListAllocatesNothing)
{
    Object::create("EventSystem")->addComponent<EventSystem>();
    Object* canvas = makeCanvas();
    Object* list = makeRect(canvas, "list", Vector2(300.0f, 300.0f));
    list->addComponent<Image>();
    list->addComponent<RectMask>();
    auto* scroll = list->addComponent<ScrollRect>();
    scroll->horizontal = false;
    Object* content = makeRect(list, "content", Vector2(300.0f, 10.0f));
    // Anchored and pivoted at the top edge, the content grows downwards as the fitter sets its
    // height. Thirty rows of 60 far exceed the 300 high list, so there is something to scroll.
    rt(content).setAnchorMin(Vector2(0.5f, 1.0f));
    rt(content).setAnchorMax(Vector2(0.5f, 1.0f));
    rt(content).setPivot(Vector2(0.5f, 1.0f));
    content->addComponent<VerticalLayoutGroup>()->setChildForceExpandHeight(false);
    content->addComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll->content = &rt(content);
    for (int i = 0; i < 30; ++i) {
        Object* row = makeRect(content, "row", Vector2(0.0f, 0.0f));
        row->addComponent<Image>();
        row->addComponent<Button>();
        row->addComponent<LayoutElement>()->setPreferredHeight(60.0f);
        Object* label = makeRect(row, "label", Vector2(200.0f, 50.0f));
        label->addComponent<Text>()->setText("Row " + std::to_string(i));
    }
    // The centre of the 1280 x 720 screen, which lies on the centred list.
    Vector2 at(640.0f, 360.0f);
    PointerInput::inject(1, PointerPhase::Down, at);
    // The finger climbs one pixel a frame for 40 frames and then jumps back, so it moves on each
    // frame. There is no Up, so the second call carries on the same drag. The lambda captures by
    // reference and is called directly, so it allocates nothing itself.
    auto drag = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            PointerInput::inject(1, PointerPhase::Move, at + Vector2(0.0f, static_cast<float>(i % 40)));
            w.step();
        }
    };
    drag(120); // lists, pools and the atlas grow to their working size
    // Read after the warm-up, so building the tree and the first growth are left out of the
    // difference.
    uint64_t before = testing_support::allocationCount();
    drag(60);
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
}
