/*
 * Checks which components are told about changes to the object tree, and in what order. The
 * fixture builds a -> child -> grandchild plus a separate root b, puts a labelled listener on all
 * four and empties the shared journal. A test then changes the tree and compares the lines that
 * take() removes from the journal with the exact list it expects.
 */
#include "Spy.h"

#include "engine/core/Type.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Writes every hierarchy notice it gets into the journal.
class HierarchyListener : public Script {
public:
    std::string label;

protected:
    void onTransformParentChanged() override { journal().add(label + ".parent"); }
    void onTransformChildrenChanged() override { journal().add(label + ".children"); }
};

} // namespace

REGISTER_TYPE(HierarchyListener);

class HierarchyNotices : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = Object::create("a");
        b = Object::create("b");
        child = Object::create("child", a);
        grandchild = Object::create("grandchild", child);
        for (auto [o, label] : {std::pair{a, "a"}, {b, "b"}, {child, "child"}, {grandchild, "grandchild"}}) {
            o->addComponent<HierarchyListener>()->label = label;
        }
        // Drops whatever the set-up itself recorded, so a test's first take() holds just the
        // notices of its own change.
        journal().clear();
    }

    std::vector<std::string> take()
    {
        auto lines = journal().lines;
        journal().clear();
        return lines;
    }

    TestWorld w;
    Object* a = nullptr;
    Object* b = nullptr;
    Object* child = nullptr;
    Object* grandchild = nullptr;
};

TEST_F(HierarchyNotices, ReachTheMovedSubtreeThenBothParents)
{
    child->setParent(b);
    EXPECT_EQ(take(), (std::vector<std::string>{"child.parent", "grandchild.parent", "a.children", "b.children"}));
}

TEST_F(HierarchyNotices, ComeForNewChildrenReorderingAndDestruction)
{
    Object* second = Object::create("second", a);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.children"}));

    second->setSiblingIndex(1); // already there
    EXPECT_TRUE(take().empty());
    second->setSiblingIndex(0);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.children"}));

    destroyImmediate(second);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.children"}));
}

TEST_F(HierarchyNotices, SkipComponentsWhoseCreationStepHasNotRun)
{
    Object* sleeper = Object::create("sleeper");
    sleeper->setActive(false);
    sleeper->addComponent<HierarchyListener>()->label = "sleeper";
    Object::create("kid", sleeper);
    // child and grandchild had their creation step in SetUp, so they still hear of a move under an
    // inactive parent. sleeper was already inactive when its listener was added, so it hears of
    // neither kid nor child.
    child->setParent(sleeper);
    EXPECT_EQ(take(), (std::vector<std::string>{"child.parent", "grandchild.parent", "a.children"}));
}
