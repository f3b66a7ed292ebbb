/*
 * Checks moving between panels with next and back, the channel reset, the panel history, and views
 * that are loaded from resource files when a panel fades in. Navigation is driven by messages or
 * direct calls and needs frames for the fades. The view tests write small templates to a folder,
 * point Resources at it and count the loader's notices with ViewLog. A view lives from the fade in
 * to the hide, so a second showing loads it again.
 */
#include "UIFixture.h"

#include "engine/core/Type.h"
#include "engine/scene/Resources.h"
#include "ui/panels/MiniLoading.h"
#include "ui/panels/NavigationPanels.h"
#include "ui/panels/UIViewResourceLoader.h"

using namespace Quel::UI;
using engine::Vector2;

namespace {

constexpr int kFade = 33;

class ViewLog : public engine::Script {
public:
    int loaded = 0;
    int unloaded = 0;
    void onViewLoadComplete() { ++loaded; }
    void onViewUnload() { ++unloaded; }
    // The notices arrive by method name, so both methods are registered here under the exact names
    // the loader sends.
    static void reflect(engine::Type<ViewLog>& type)
    {
        type.method("onViewLoadComplete", &ViewLog::onViewLoadComplete).method("onViewUnload", &ViewLog::onViewUnload);
    }
};
REGISTER_TYPE(ViewLog);

// Builds the smallest template with a RectTransform. The name goes into the JSON unescaped, so it
// must not contain quotes or backslashes.
std::string viewTemplate(const std::string& name)
{
    return R"({"object": {"name": ")" + name + R"(", "components": [{"type": "RectTransform"}]}})";
}

} // namespace

class Navigation : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            a = panel(&r, "a", 1);
            b = panel(&r, "b", 1);
            a->object().addComponent<NPanel>()->next = b;
            b->object().addComponent<BPanel>();
        });
    }
    UIPanel* a = nullptr;
    UIPanel* b = nullptr;
};

TEST_F(Navigation, NextLeavesAWayBack)
{
    a->setVisible(true);
    a->object().sendMessage("on_next");
    step(2 * kFade + 2);
    EXPECT_FALSE(a->visible());
    EXPECT_TRUE(b->visible());
    // Nothing in SetUp fills back; going on from a is what sets it.
    EXPECT_EQ(b->getComponent<BPanel>()->back.get(), a);
    b->inBackPanel();
    step(2 * kFade + 2);
    EXPECT_TRUE(a->visible());
    EXPECT_FALSE(b->visible());
}

TEST_F(Navigation, WithoutATargetThePanelStillLeavesAndADisabledOneIgnoresTheMessage)
{
    b->setVisible(true);
    // A disabled BPanel does not react to on_back. Once enabled it hides b even with no panel to
    // return to, and a stays hidden.
    b->getComponent<BPanel>()->setEnabled(false);
    b->object().sendMessage("on_back");
    step(kFade + 2);
    EXPECT_TRUE(b->visible());
    b->getComponent<BPanel>()->setEnabled(true);
    b->object().sendMessage("on_back"); // no way back set
    step(kFade + 2);
    EXPECT_FALSE(b->visible());
    EXPECT_FALSE(a->visible());
    a->getComponent<NPanel>()->next = nullptr;
    a->setVisible(true);
    a->object().sendMessage("on_next");
    EXPECT_TRUE(logged("nextPanel == null"));
    step(kFade + 2);
    EXPECT_FALSE(a->visible());
}

TEST_F(Navigation, ResetChannelPutsABorrowedPageBackOnceAndGoes)
{
    auto* reset = b->object().addComponent<ResetChannel>();
    reset->channel = 3;
    b->channel = 5;
    // The hide is what triggers the reset. The panel returns from channel 5 to 3, and the
    // component then removes itself, so it acts only once.
    b->setVisible(true);
    b->setVisible(false);
    step(2);
    EXPECT_EQ(b->channel, 3);
    EXPECT_EQ(b->getComponent<ResetChannel>(), nullptr);
}

TEST_F(Navigation, HistoryNeverHoldsAPanelTwice)
{
    auto* history = root->addComponent<UIHistory>();
    UIPanel* c = panel(root, "c", 2);
    history->push(a);
    history->push(b);
    history->push(c);
    // Pushing b again moves it to the top instead of adding a copy: a, b, c becomes a, c, b, and
    // the count stays 3.
    history->push(b);
    EXPECT_EQ(history->count(), 3);
    EXPECT_EQ(history->pop(), b);
    EXPECT_EQ(history->pop(), c);
    EXPECT_EQ(history->peek(), a);
}

class ViewLoading : public UIFixture {
protected:
    void SetUp() override
    {
        write("resources/ui/shop_view.json", viewTemplate("shop_view"));
        write("resources/ui/shop_extra_view.json", viewTemplate("shop_extra_view"));
        engine::Resources::setFolder(folder() + "/resources");
        makeRoot([this](engine::Object& r) {
            engine::Object* o = rect(&r, "shop", Vector2(1280.0f, 720.0f));
            // Inactive while it is put together, so the loader sees its resource list and ViewLog
            // is present when the panel is created.
            o->setActive(false);
            shop = o->addComponent<UIPanel>();
            shop->channel = 3;
            loader = o->addComponent<UIViewResourceLoader>();
            // On the panel "shop" the path ui/shop_view gives a child named "view", and
            // ui/shop_extra_view gives "extra_view". No file is written for the middle entry, to
            // check that a failed load does not stop the one after it.
            loader->resources = {"ui/shop_view", "ui/missing_view", "ui/shop_extra_view"};
            log = o->addComponent<ViewLog>();
            o->setActive(true);
            engine::Object* busy = rect(&r, "MiniLoading", Vector2(10.0f));
            busy->addComponent<engine::CanvasGroup>();
            busy->addComponent<MiniLoading>();
        });
    }
    void TearDown() override { engine::Resources::setFolder(""); } // the game's own resources again

    UIPanel* shop = nullptr;
    UIViewResourceLoader* loader = nullptr;
    ViewLog* log = nullptr;
};

TEST_F(ViewLoading, ViewsLoadAtTheFadeInAndGoAtTheHide)
{
    EXPECT_FALSE(loader->isLoad());
    EXPECT_EQ(log->loaded, 0);
    shop->startIn();
    EXPECT_EQ(MiniLoading::singleton()->count(), 1) << "the overlay, without text, while views load";
    EXPECT_EQ(MiniLoading::singleton()->allText(), "");
    step(10);
    EXPECT_EQ(MiniLoading::singleton()->count(), 0);
    // Named by their last path segment without the panel's prefix; the missing one is skipped.
    ASSERT_NE(shop->object().find("view"), nullptr);
    ASSERT_NE(shop->object().find("extra_view"), nullptr);
    EXPECT_TRUE(shop->object().find("view")->activeSelf());
    EXPECT_TRUE(logged("async.asset == null  resource=ui/missing_view"));
    // One notice covers the whole list, not one per view, and the missing entry does not hold it
    // back.
    EXPECT_EQ(log->loaded, 1);
    step(kFade + 5);
    EXPECT_TRUE(shop->visible());
    shop->startOut();
    step(kFade + 2);
    EXPECT_EQ(log->unloaded, 1);
    EXPECT_FALSE(loader->isLoad());
    shop->startIn();
    // The views were removed at the hide, so these frames have to cover both a new load and the
    // fade.
    step(kFade + 10);
    EXPECT_EQ(log->loaded, 2);
    EXPECT_TRUE(loader->isLoad());
}

TEST_F(ViewLoading, AFadeInRightAfterAHideStillShowsViews)
{
    shop->startIn();
    step(kFade + 10);
    // Hidden and faded in again within one frame: the pending removal must not take the new views.
    shop->setVisible(false);
    shop->startIn();
    step(kFade + 10);
    EXPECT_TRUE(shop->visible());
    ASSERT_NE(shop->object().find("view"), nullptr);
    EXPECT_TRUE(shop->object().find("view")->activeInHierarchy());
    EXPECT_EQ(log->loaded, 2);
}

TEST_F(ViewLoading, AHandPlacedViewIsRenamedAndReportedAtCreation)
{
    engine::Object* o = rect(root, "menu", Vector2(1280.0f, 720.0f));
    o->setActive(false);
    // The child carries the name that the resource path would give, so the loader adopts it on
    // activation, renames it to "view" and reports it without a step. No template is written for
    // ui/menu_view, so the view can only be this child.
    rect(o, "menu_view", Vector2(10.0f));
    o->addComponent<UIPanel>()->channel = 4;
    auto* l = o->addComponent<UIViewResourceLoader>();
    l->resources = {"ui/menu_view"};
    auto* viewLog = o->addComponent<ViewLog>();
    o->setActive(true);
    EXPECT_NE(o->find("view"), nullptr);
    EXPECT_EQ(viewLog->loaded, 1);
    o->getComponent<UIPanel>()->startIn();
    step(kFade + 5);
    EXPECT_EQ(viewLog->loaded, 1) << "nothing to load";
}
