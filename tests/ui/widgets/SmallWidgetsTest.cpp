/*
 * Checks small widgets one by one: two value bars, a version label, a toggle that switches an
 * object, and the undo history. The bars read fields at creation, so they are added to an inactive
 * object, set up and then activated. The undo tests build records either whole with add() or in
 * two halves with addUndo() and addRedo(), and then compare the actions run, the records kept, the
 * current index or the errors logged.
 */
#include "QuelFixture.h"

#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/widgets/Toggle2Transform.h"
#include "ui/widgets/UndoManager.h"
#include "ui/widgets/ValueBar3d.h"
#include "ui/widgets/ValueUVBar3d.h"
#include "ui/widgets/Version.h"

using namespace engine;
using namespace Quel::UI;

using SmallWidgetsTest = QuelFixture;

TEST_F(SmallWidgetsTest, ScaleBarShowsTheFractionOfItsFullSize)
{
    Object* bar = Object::create("bar");
    bar->transform().setLocalScale(Vector3(3, 2, 5));
    bar->setActive(false); // so the field is set before the creation step
    auto* value = bar->addComponent<ValueBar3d>();
    value->originalSize = 0; // taken from the object's scale at creation
    bar->setActive(true);
    EXPECT_FLOAT_EQ(value->originalSize, 3);
    value->setValue(0.25f);
    EXPECT_EQ(bar->transform().localScale(), Vector3(0.75f, 2, 5));
    EXPECT_FLOAT_EQ(value->value(), 0.25f);
}

TEST_F(SmallWidgetsTest, MeshBarGrowsToTheRightAndCropsItsTexture)
{
    Object* bar = Object::create("bar");
    bar->setActive(false);
    auto* renderer = bar->addComponent<MeshRenderer>();
    auto* value = bar->addComponent<ValueUVBar3d>();
    value->cant = 0.2f;
    bar->setActive(true);
    ASSERT_TRUE(renderer->mesh);
    Mesh* mesh = renderer->mesh.get();
    EXPECT_EQ(mesh->name, "valueBarMesh");
    EXPECT_EQ(mesh->triangles(), (std::vector<uint32_t>{0, 1, 2, 3, 2, 1}));
    EXPECT_FLOAT_EQ(mesh->vertices()[1].x, 2); // built full, whatever the stored value

    value->setValue(0.5f);
    // Vertices run top left, top right, bottom left, bottom right. Half of the full width 2 puts
    // the right edge at 1, and cant moves the bottom edge 0.2 to the right without changing its
    // length.
    const std::vector<Vector3> expected{{0, 0.5f, 0}, {1, 0.5f, 0}, {0.2f, -0.5f, 0}, {1.2f, -0.5f, 0}};
    ASSERT_EQ(mesh->vertices().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(mesh->vertices()[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_FLOAT_EQ(mesh->vertices()[i].y, expected[i].y) << i;
    }
    // The right edge's u shrinks with the width, so the texture is cut off at 0.5 rather than
    // squeezed.
    EXPECT_EQ(mesh->uv(), (std::vector<Vector2>{{0, 1}, {0.5f, 1}, {0, 0}, {0.5f, 0}}));
    EXPECT_EQ(renderer->mesh.get(), mesh); // the same mesh, changed in place
}

TEST_F(SmallWidgetsTest, VersionLabelAndToggledTarget)
{
    Object* label = Object::create("version");
    auto* text = label->addComponent<Text>();
    label->addComponent<Version>();

    Object* box = Object::create("box");
    auto* toggle = box->addComponent<Toggle>();
    Object* target = Object::create("target");
    box->addComponent<Toggle2Transform>()->target = target;
    step();
    EXPECT_EQ(text->text(), "Version " + Application::version());
    EXPECT_TRUE(target->activeSelf()); // the state at creation is left alone

    toggle->setIsOn(true);
    EXPECT_TRUE(target->activeSelf());
    toggle->setIsOn(false);
    EXPECT_FALSE(target->activeSelf());
    toggle->setIsOn(true);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SmallWidgetsTest, UndoHistoryKeepsPairsAndDropsTheOldest)
{
    UndoManager history;
    std::vector<std::string> done;
    // Makes one record in two halves; both have to carry the same name. The name is captured by
    // copy because the actions run after this lambda has returned.
    auto change = [&](int i) {
        const std::string name = "edit" + std::to_string(i);
        history.addUndo(name, [&done, name] { done.push_back("undo " + name); });
        history.addRedo(name, [&done, name] { done.push_back("redo " + name); });
    };
    int removed = 0;
    for (int i = 0; i < 48; ++i) {
        change(i);
    }
    // 48 records fill the history, so the index stands at the last, 47. One more drops the oldest
    // and leaves both count and index unchanged.
    EXPECT_EQ(history.curIndex(), 47);
    history.add({"edit48", nullptr, nullptr, [&] { ++removed; }});
    EXPECT_EQ(history.records()[0].name, "edit1"); // edit0 fell out
    EXPECT_EQ(removed, 0);                         // the newest record's onRemove is not called
    EXPECT_EQ(history.records().size(), 48u);
    EXPECT_EQ(history.curIndex(), 47);

    // The index steps back over a record even when it has no undo action: 47 to 46 for edit48,
    // then 45 and 44 for edit47 and edit46. The redo() below steps on to 45 and runs edit46 again.
    history.undo(); // edit48 has no actions
    history.undo();
    history.undo();
    EXPECT_EQ(done, (std::vector<std::string>{"undo edit47", "undo edit46"}));
    EXPECT_TRUE(history.hasRedo());
    history.redo();
    EXPECT_EQ(done.back(), "redo edit46");

    // A new record after undoing drops the undone ones, so nothing is left to redo.
    change(99);
    EXPECT_FALSE(history.hasRedo());
    EXPECT_EQ(history.records().back().name, "edit99");
    // The index was at 45, so edit1 to edit46 stay, 46 records, while edit47 and edit48 go; edit99
    // makes 47.
    EXPECT_EQ(history.records().size(), 47u);

    history.clear();
    EXPECT_FALSE(history.hasUndo());
    history.undo(); // nothing to undo: nothing happens
    EXPECT_TRUE(errors().empty());
}

TEST_F(SmallWidgetsTest, UndoHistoryOnRemoveRunsForTheOldestOnly)
{
    UndoManager history;
    history.historySize = 2;
    std::vector<std::string> removed;
    for (const char* name : {"a", "b", "c"}) {
        history.add({name, [] {}, [] {}, [&removed, name] { removed.push_back(name); }});
    }
    EXPECT_EQ(removed, std::vector<std::string>{"a"});
    EXPECT_EQ(history.curIndex(), 1);

    history.historySize = 0; // at least one record is kept
    history.add({"d", [] {}, [] {}, nullptr});
    EXPECT_EQ(history.records().size(), 1u);
    EXPECT_EQ(history.curIndex(), 0);
}

TEST_F(SmallWidgetsTest, UndoProtocolMistakesAreLoggedAndWorkedAround)
{
    struct Case {
        const char* what;
        std::function<void(UndoManager&)> steps;
        std::vector<std::string> errors;
    };
    const auto noop = [] {};
    // Each case breaks the order of addUndo and addRedo, or the records they rely on, in one way
    // and expects exactly one message, so a mistake must not set off further errors.
    const std::vector<Case> cases{
        {"redo without undo", [&](UndoManager& h) { h.addRedo("x", noop); }, {"adding == false"}},
        {"undo twice",
         [&](UndoManager& h) {
             h.addUndo("x", noop);
             h.addUndo("y", noop);
         },
         {"adding == true"}},
        {"another name",
         [&](UndoManager& h) {
             h.addUndo("x", noop);
             h.addRedo("y", noop);
         },
         {"doInfo.name != name"}},
        {"redo already set",
         [&](UndoManager& h) {
             h.addUndo("x", noop);
             // add() leaves the half-made state on, so the addRedo that follows reaches this whole
             // record and finds its redo already taken.
             h.add({"x", noop, noop, nullptr});
             h.addRedo("x", noop);
         },
         {"doInfo.redo != null"}},
        {"nothing to redo with",
         [&](UndoManager& h) {
             // A missing redo action is reported, while the missing undo action of edit48 in the
             // history test passes silently.
             h.add({"x", noop, nullptr, nullptr});
             h.undo();
             h.redo();
         },
         {"doInfo.redo == null"}},
        {"cleared between the halves",
         [&](UndoManager& h) {
             h.addUndo("x", noop);
             // clear() empties the records but leaves the half-made state on; otherwise the
             // message would be the one for a redo without an undo.
             h.clear();
             h.addRedo("x", noop);
         },
         {"vCurIndex < 0"}},
    };
    for (const Case& c : cases) {
        logs.clear();
        UndoManager history;
        c.steps(history);
        EXPECT_EQ(errors(), c.errors) << c.what;
    }
}
