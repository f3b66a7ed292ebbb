/*
 * Checks that tab and button bars open and close the panels listed as their pages. Each test
 * builds a bar on channel 1, lets it fade in, then works its controls or the bar itself and steps
 * enough frames for the fades. The panel manager has a current panel for a channel, so opening a
 * page replaces the one open on channel 2, and a page that borrows the bar's channel replaces the
 * bar itself.
 */
#include "UIFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/controls/ControlHandlers.h"
#include "ui/panels/NavigationPanels.h"
#include "ui/widgets/Tables.h"

using namespace Quel::UI;
using engine::Vector2;

// A bar panel on channel 1 whose row "view/tables" holds three tabs in a group that may be all off
// (and a button beside each, for the button bar); pages 0 and 1 are panels on channel 2, the third
// tab has no page.
class TabPages : public UIFixture {
protected:
    void build(bool buttons = false)
    {
        makeRoot([this, buttons](engine::Object& r) {
            bar = panel(&r, "bar", 1);
            // Inactive while it is put together, so that the bar finds its controls and pages in
            // place when it is activated below.
            bar->object().setActive(false);
            engine::Object* row = rect(bar->object().find("view"), "tables", Vector2(600.0f, 80.0f));
            if (!buttons) {
                // Lets the last tab be switched off, which the tests that close a page without
                // opening another depend on.
                row->addComponent<engine::ToggleGroup>()->allowSwitchOff = true;
            }
            for (int i = 0; i < 3; ++i) {
                engine::Object* control = image(row, "tab" + std::to_string(i), Vector2(150.0f, 60.0f));
                if (buttons) {
                    control->addComponent<engine::Button>();
                } else {
                    control->addComponent<engine::Toggle>()->setGroup(row->getComponent<engine::ToggleGroup>());
                }
            }
            for (int i = 0; i < 2; ++i) {
                UIPanel* p = panel(&r, "page" + std::to_string(i), 2);
                p->object().addComponent<BPanel>();
                pages.push_back(p);
            }
            if (buttons) {
                next = bar->object().addComponent<NextTables>();
                next->pages = {pages[0], pages[1]};
            } else {
                tabs = bar->object().addComponent<Tables>();
                tabs->pages = {pages[0], pages[1]};
            }
            bar->object().setActive(true);
        });
        bar->startIn();
        // 40 frames see one fade through; tests that wait for one panel to leave and another to
        // come take 80.
        step(40);
    }

    engine::Toggle* tab(int i) const { return bar->object().find("view/tables")->child(i)->getComponent<engine::Toggle>(); }
    engine::Button* button(int i) const { return bar->object().find("view/tables")->child(i)->getComponent<engine::Button>(); }
    static std::size_t tableHandlers(engine::Component* c)
    {
        std::size_t n = 0;
        for (ToggleHandler* h : c->object().getComponents<ToggleHandler>()) {
            n += h->onValueChangedFunction == "on_TableToggle";
        }
        return n;
    }

    UIPanel* bar = nullptr;
    Tables* tabs = nullptr;
    NextTables* next = nullptr;
    std::vector<UIPanel*> pages;
};

TEST_F(TabPages, OnlyTabsWithAPageAreWiredAndNeverTwice)
{
    build();
    // A second call must find the existing handlers and not add more, or one switch of a tab would
    // be handled twice.
    tabs->onViewLoadComplete(); // the views report loaded again
    EXPECT_EQ(tableHandlers(tab(0)), 1u);
    EXPECT_EQ(tableHandlers(tab(1)), 1u);
    EXPECT_EQ(tableHandlers(tab(2)), 0u);

    tab(2)->setIsOn(true);
    tabs->onTableToggle(7);
    step(40);
    EXPECT_FALSE(pages[0]->visible());
    EXPECT_FALSE(pages[1]->visible());
    EXPECT_EQ(errors(), (std::vector<std::string>{"index out of range  index=7"}));
}

TEST_F(TabPages, SwitchingTabsSwapsPagesOnTheirChannel)
{
    build();
    tab(0)->setIsOn(true);
    step(40);
    EXPECT_TRUE(pages[0]->visible());
    EXPECT_EQ(manager->getCurPanel(2), pages[0]);

    // The group switches tab 0 off in turn, so this one call both closes page 0 and opens page 1.
    tab(1)->setIsOn(true);
    step(80);
    EXPECT_FALSE(tab(0)->isOn());
    EXPECT_FALSE(pages[0]->visible());
    EXPECT_TRUE(pages[1]->visible());
    EXPECT_EQ(manager->getCurPanel(2), pages[1]);
    EXPECT_EQ(tabs->getTarget(), pages[1]);

    tab(1)->setIsOn(false);
    step(40);
    EXPECT_FALSE(pages[1]->visible());
    EXPECT_EQ(tabs->getTarget(), nullptr);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TabPages, ATabSwitchedOnWhilePageFadesWaitsAndOpensItWithNoBackPanel)
{
    build();
    tab(0)->setIsOn(true);
    step(40);
    tab(0)->setIsOn(false); // page 0 starts to fade out
    // Five frames leave page 0 part way through its fade, so the tab comes on again before the
    // page has closed.
    step(5);
    tab(0)->setIsOn(true);
    step(80);
    EXPECT_TRUE(pages[0]->visible());
    EXPECT_EQ(pages[0]->getComponent<BPanel>()->back.get(), nullptr);
}

TEST_F(TabPages, TheBarFadingOutLeavesTheTabOffButThePageOpen)
{
    build();
    tab(1)->setIsOn(true);
    step(40);
    bar->startOut();
    step(40);
    // Switching tab 1 off normally hides its page, as SwitchingTabsSwapsPagesOnTheirChannel shows;
    // when the bar's own fade is the cause, the page has to stay.
    EXPECT_FALSE(tab(1)->isOn());
    EXPECT_TRUE(pages[1]->visible());
}

TEST_F(TabPages, APageOnTheBarsChannelIsReported)
{
    build();
    pages[1]->channel = 1;
    tabs->onViewLoadComplete();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "p.channel == this.channel  p=page1 (Quel.UI.UIPanel)");
}

TEST_F(TabPages, AButtonBarBorrowingItsChannelReplacesItselfAndGivesTheChannelBack)
{
    build(true);
    next->forceChannel = true;
    EXPECT_EQ(manager->getCurPanel(1), bar);
    button(0)->press();
    step(80);
    EXPECT_FALSE(bar->visible());
    EXPECT_TRUE(pages[0]->visible());
    // The page has taken the bar's channel 1 in place of its own 2, and keeps the bar as the panel
    // to go back to. Its own channel returns when it has faded out.
    EXPECT_EQ(pages[0]->channel, 1);
    EXPECT_EQ(pages[0]->getComponent<BPanel>()->back.get(), bar);

    pages[0]->startOut();
    step(45);
    EXPECT_EQ(pages[0]->channel, 2);

    button(2)->press(); // no page: nothing, and no message
    step(5);
    EXPECT_TRUE(errors().empty());
}
