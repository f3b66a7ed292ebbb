/*
 * Checks a list of titled sections of which one at a time is open, with the open state kept in the
 * preferences under a key for each title. Tests build the list from two templates, add titles and
 * items, then open sections and step frames. Opening a title stores its state, closes the other
 * one and shows its body, with a fade when the template has an animation, and runs the items' open
 * routines in the order they were added.
 */
#include "UIFixture.h"

#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/widgets/TypeList.h"

using namespace Quel::UI;
using engine::RectTransform;
using engine::Vector2;

namespace {
// Preference key: the name of the copied Row template, an underscore, the title, and the type in
// brackets. Renaming the template or the title gives another key, so the stored state is no longer
// found.
const std::string kWeapons = "Row(Clone)_Weapons (Quel.UI.TypeList_Title)";
const std::string kArmour = "Row(Clone)_Armour (Quel.UI.TypeList_Title)";
} // namespace

// A list under the UI root with a title template "Row" (a toggle with a child text) and a body
// template "Body" (a layout element and a canvas group, with a fade when `animated`), both kept in
// an inactive holder.
class TypeLists : public UIFixture {
protected:
    // Preferences outlive a test, so a state stored by one could open a section in the next; they
    // are emptied on both sides.
    void SetUp() override { engine::Preferences::deleteAll(); }
    void TearDown() override { engine::Preferences::deleteAll(); }

    void build(bool animated = false)
    {
        makeRoot([this, animated](engine::Object& r) {
            engine::Object* holder = rect(&r, "templates", Vector2(10.0f, 10.0f));
            holder->setActive(false);
            engine::Object* row = rect(holder, "Row", Vector2(300.0f, 40.0f));
            row->addComponent<engine::Toggle>();
            rect(row, "text", Vector2(300.0f, 40.0f))->addComponent<engine::Text>();
            engine::Object* body = rect(holder, "Body", Vector2(300.0f, 200.0f));
            body->addComponent<engine::LayoutElement>();
            body->addComponent<engine::CanvasGroup>();
            if (animated) {
                body->addComponent<TypeListAnimation>();
            }
            engine::Object* o = rect(&r, "list", Vector2(300.0f, 600.0f));
            list = o->addComponent<TypeList>();
            list->titleTemplate = RectTransform::of(*row);
            list->listTemplate = RectTransform::of(*body);
        });
    }

    RectTransform* item(const std::string& name) { return RectTransform::of(*rect(root, name, Vector2(50.0f, 50.0f))); }

    /// An open routine that notes its item, waits `frames` frames and notes its end.
    TypeList::ItemHandle noting(int frames = 0)
    {
        // The captures live in the returned handle, not in the coroutine, so the handle must
        // outlive a routine that is still waiting.
        return [this, frames](engine::Transform* t) -> engine::Routine {
            std::string name = t->object().name();
            heard.push_back(name);
            for (int i = 0; i < frames; ++i) {
                co_await engine::nextFrame();
            }
            heard.push_back(name + " done");
        };
    }

    TypeList* list = nullptr;
    std::vector<std::string> heard;
};

TEST_F(TypeLists, OneTitleMakesOneRowAndOneBodyNamedForTheStoredKey)
{
    build();
    int told = 0;
    TypeList_Title* a = list->addItem("Weapons", item("sword"), {}, [&](TypeList_Title*, bool open) {
        ++told;
        EXPECT_FALSE(open);
    });
    TypeList_Title* b = list->addItem("Weapons", item("bow"), {}, [&](TypeList_Title*, bool) { told += 100; });
    EXPECT_EQ(a, b);
    EXPECT_EQ(list->addTitle("Weapons"), a);
    EXPECT_EQ(told, 1); // the first handle stays
    EXPECT_EQ(a->key(), kWeapons);
    EXPECT_EQ(a->object().find("text")->getComponent<engine::Text>()->text(), "Weapons");
    ASSERT_NE(a->list(), nullptr);
    EXPECT_EQ(a->list()->object().name(), "Body(Clone)_Weapons");
    EXPECT_EQ(a->list()->object().childCount(), 2u);
    EXPECT_FALSE(a->listVisible());
    EXPECT_EQ(list->object().childCount(), 2u);
}

TEST_F(TypeLists, TheStoredStateOpensATitleAndItsItemsOpenAsTheyAreAdded)
{
    struct Case {
        std::optional<int> stored;
        bool open;
    };
    // A stored 1 opens the section; 0, no value and another number such as 7 leave it closed.
    for (Case c : {Case{1, true}, Case{0, false}, Case{std::nullopt, false}, Case{7, false}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        engine::Preferences::deleteAll();
        if (c.stored) {
            engine::Preferences::setInt(kWeapons, *c.stored);
        }
        heard.clear();
        build();
        TypeList_Title* t = list->addItem("Weapons", item("sword"), noting());
        EXPECT_EQ(t->isOpen(), c.open);
        EXPECT_EQ(t->listVisible(), c.open);
        // No frame has been stepped: an open section runs the item's routine inside addItem, and
        // noting() without frames writes both its notes at once.
        EXPECT_EQ(heard.size(), c.open ? 2u : 0u);
        engine::destroy(root);
        step();
    }
}

TEST_F(TypeLists, OpeningOneSectionClosesTheOtherAndStoresBoth)
{
    build(true);
    TypeList_Title* a = list->addItem("Weapons", item("sword"));
    TypeList_Title* b = list->addItem("Armour", item("helm"));
    a->setIsOpen(true);
    step(40);
    EXPECT_TRUE(a->listVisible());
    EXPECT_EQ(engine::Preferences::getInt(kWeapons, -1), 1);

    b->setIsOpen(true);
    // The state and the stored values change at once, while the closed body is still fading; it
    // leaves the layout straight away so that the opening one can take its place.
    EXPECT_FALSE(a->isOpen());
    EXPECT_EQ(engine::Preferences::getInt(kWeapons, -1), 0);
    EXPECT_EQ(engine::Preferences::getInt(kArmour, -1), 1);
    EXPECT_TRUE(a->list()->getComponent<engine::LayoutElement>()->ignoreLayout());
    EXPECT_FALSE(b->list()->getComponent<engine::LayoutElement>()->ignoreLayout());
    // The fade-out takes half of the 0.5 s fade-in: 16 frames of values, switched off in the 17th.
    step(17);
    EXPECT_FALSE(a->listVisible());
    const float halfIn = b->list()->getComponent<engine::CanvasGroup>()->alpha();
    EXPECT_GT(halfIn, 0.0f);
    EXPECT_LT(halfIn, 0.5f); // the in-cubic curve is slow to start
    step(17);
    EXPECT_FLOAT_EQ(b->list()->getComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_FALSE(b->list()->getComponent<TypeListAnimation>()->routine);
}

TEST_F(TypeLists, ItemsOpenOneAfterAnotherEveryTimeTheSectionOpens)
{
    build();
    // Item a waits two frames, so b noted before "a done" would show that the items did not wait
    // for one another. Closing and opening again starts the sequence over from a.
    TypeList_Title* t = list->addItem("Weapons", item("a"), noting(2));
    list->addItem("Weapons", item("b"), noting(0));
    t->setIsOpen(true);
    step(5);
    t->setIsOpen(false);
    t->setIsOpen(true);
    step(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a done", "b", "b done", "a", "a done", "b", "b done"}));
}

TEST_F(TypeLists, TwoTitlesStoredOpenLeaveOnlyTheLaterOpenAndShown)
{
    engine::Preferences::setInt(kWeapons, 1);
    engine::Preferences::setInt(kArmour, 1);
    build();
    TypeList_Title* a = list->addTitle("Weapons");
    TypeList_Title* b = list->addTitle("Armour");
    // Adding Armour opens it from its stored 1, which closes Weapons as a call to setIsOpen would;
    // without an animation this needs no frame.
    EXPECT_FALSE(a->isOpen());
    EXPECT_FALSE(a->listVisible());
    EXPECT_TRUE(b->isOpen());
    EXPECT_TRUE(b->listVisible());
}

TEST_F(TypeLists, AFadeWhoseBodyIsDestroyedStops)
{
    build(true);
    TypeList_Title* t = list->addTitle("Weapons");
    t->setIsOpen(true);
    // Three frames put the fade well inside its 32, so the body goes while the routine still has
    // work to do.
    step(3);
    Quel::EntityEx::destroy(&t->list()->object());
    step(40);
    EXPECT_TRUE(texts(engine::LogLevel::Exception).empty());
    EXPECT_TRUE(errors().empty());
}

TEST_F(TypeLists, ATapOnATitleOpensIt)
{
    build();
    TypeList_Title* t = list->addTitle("Weapons");
    // The Row template has a toggle but no picture of its own; this gives the tap something to
    // hit.
    t->object().addComponent<engine::Image>();
    step(2);
    const engine::Vector3 at = t->transform().position();
    click(Vector2(at.x, at.y));
    step();
    EXPECT_TRUE(t->isOpen());
}
