/*
 * Checks helpers that start from a component and act on what lies on or below its object: texts,
 * renderers and colliders. The text tests write through one helper and read back through another,
 * also by child path, and then cover missing targets, which are logged instead of thrown. The view
 * test moves one box around a camera and compares a test of its bounds with a test of its centre
 * point. The last test uses a registered listener to see when the visibility message is sent.
 */
#include "QuelFixture.h"

#include "engine/core/Type.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/TextEx.h"

using namespace engine;
using Quel::EntityEx;
using Quel::TextEx;

namespace {
class Panel : public Script {};
} // namespace

using TextExTest = QuelFixture;

TEST_F(TextExTest, SetsAndReadsTheFirstTextOnOrBelowAnObject)
{
    Object* root = Object::create("panel");
    Panel* panel = root->addComponent<Panel>();
    // The label sits two levels below the panel, so a search of the direct children would not find
    // it.
    Object* label = Object::create("label", Object::create("row", root));
    label->setActive(false); // inactive texts count too
    TextMesh* text = label->addComponent<TextMesh>();

    TextEx::autoSetText(panel, "hello");
    EXPECT_EQ(text->text(), "hello");
    TextEx::autoSetText(panel, 42);
    EXPECT_EQ(TextEx::autoGetText2Int(panel), 42);
    // The number is written in its short form, "0.1", and reading it back gives the same float.
    TextEx::autoSetText(panel, 0.1f);
    EXPECT_EQ(TextEx::autoGetTextString(panel), "0.1");
    EXPECT_FLOAT_EQ(TextEx::autoGetText2Float(panel), 0.1f);
    // The path is followed from the panel's own object, whose name is not part of it.
    TextEx::autoSetText(panel, "row/label", -7);
    EXPECT_EQ(TextEx::autoGetText2Int(panel, "row/label"), -7);
    TextEx::autoSetText(panel, "row/label", 2.5f);
    EXPECT_EQ(TextEx::autoGetTextString(panel, "row/label"), "2.5");
    EXPECT_TRUE(logs.empty());

    // Spaces around the number are accepted. Text left over after the digits, as in "12abc" or
    // "1.5", makes the whole read throw instead of giving 12 or 1.
    TextEx::autoSetText(panel, " 12 ");
    EXPECT_EQ(TextEx::autoGetText2Int(panel), 12);
    for (const char* notANumber : {"12abc", "", "abc", "1.5"}) {
        TextEx::autoSetText(panel, notANumber);
        EXPECT_THROW(TextEx::autoGetText2Int(panel), std::invalid_argument) << notANumber;
    }
}

TEST_F(TextExTest, MissingTextsAndChildrenAreLoggedWithNeutralResults)
{
    Object* root = Object::create("panel");
    Panel* panel = root->addComponent<Panel>();
    // The path does not exist, so each of these four calls logs one error. The reads give back an
    // empty text or zero, so the caller can carry on.
    TextEx::autoSetText(panel, "nope/label", "x");
    EXPECT_EQ(TextEx::autoGetTextString(panel, "nope/label"), "");
    EXPECT_EQ(TextEx::autoGetText2Int(panel, "nope/label"), 0);
    EXPECT_EQ(TextEx::autoGetText2Float(panel, "nope/label"), 0.0f);
    ASSERT_EQ(errors().size(), 4u);
    EXPECT_EQ(errors()[0], "can not find hierarchy=nope/label");
    EXPECT_EQ(logs[0].context, "panel (engine.Script)");

    logs.clear();
    TextEx::autoSetText(panel, "x");
    EXPECT_EQ(TextEx::autoGetTextString(panel), "");
    TextEx::autoSetTexts(panel, {"a"});
    EXPECT_TRUE(TextEx::autoGetTexts(panel).empty());
    EXPECT_EQ(errors(), (std::vector<std::string>{"can not find text component!",
                                                  "can not find text component!", "//todo...", "//todo..."}));
}

using ViewTest = QuelFixture;

TEST_F(ViewTest, VisibilityAgainstTheCameraView)
{
    Object* eye = Object::create("eye");
    Camera* camera = eye->addComponent<Camera>();
    auto* cube = new Mesh();
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z, which gives the 8 corners of a unit
        // cube. For example i = 5 gives (0.5, -0.5, 0.5).
        corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    }
    cube->setVertices(corners);
    Object* box = Object::create("box");
    box->addComponent<MeshRenderer>()->mesh = cube;
    Panel* onBox = box->addComponent<Panel>();

    struct Case {
        Vector3 position;
        bool visible;
    };
    // The camera stays at the origin and looks along +z. The rows put the box ahead, behind,
    // across the near plane, far to the side and beyond the far plane.
    for (Case c :
         {Case{{0, 0, 5}, true}, Case{{0, 0, -5}, false}, Case{{0, 0, 0.1f}, true} /* straddles near */,
          Case{{100, 0, 5}, false}, Case{{0, 0, 2000}, false}}) {
        box->transform().setPosition(c.position);
        EXPECT_EQ(EntityEx::isVisibleFrom(onBox, camera), c.visible) << c.position.x << " " << c.position.z;
        // At z = 0.1 the box reaches from -0.4 to 0.6 and is partly in view, but its centre lies
        // before the near plane. That row is the one where the two tests differ.
        EXPECT_EQ(EntityEx::testPointInFrustum(camera, c.position), c.visible && c.position.z > 1.0f);
    }
    EXPECT_FALSE(EntityEx::isVisibleFrom(static_cast<Component*>(camera), camera)) << "no renderer";
    // The test made this mesh with new and has to destroy it itself.
    destroyImmediate(cube);
}

namespace Quel::Test {
// One list is shared by all listeners and lives until the program ends, so a test has to clear it
// before it counts.
std::vector<bool>& visibleNotes()
{
    static std::vector<bool> notes;
    return notes;
}
// Hears "onVisible".
class VisibleListener : public Script {
public:
    void onVisible(bool v) { visibleNotes().push_back(v); }
    static void reflect(Type<VisibleListener>& type)
    {
        // The message is sent by name, so the method has to be registered under the name the
        // sender uses.
        type.method("onVisible", &VisibleListener::onVisible);
    }
};
} // namespace Quel::Test

REGISTER_TYPE(Quel::Test::VisibleListener);

using VisibleTest = QuelFixture;

TEST_F(VisibleTest, SwitchesRenderersAndCollidersOrElseTheObject)
{
    Quel::Test::visibleNotes().clear();
    Object* root = Object::create("prop");
    auto* listener = root->addComponent<Quel::Test::VisibleListener>();
    Object* hidden = Object::create("mesh", root);
    // The renderer on an inactive object still has to be reached by the switch below.
    hidden->setActive(false);
    auto* renderer = hidden->addComponent<MeshRenderer>();
    auto* collider = Object::create("hit", root)->addComponent<BoxCollider>();

    EntityEx::visible(listener, false);
    // With renderers or colliders to switch, their enabled flags change and the object itself
    // stays active. The listener hears the new value once.
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(Quel::Test::visibleNotes(), std::vector<bool>{false});
    // Brings back the colliders alone; the renderer stays off from the call before.
    EntityEx::collidersEnable(listener, true);
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(renderer->enabled());

    Object* bare = Object::create("bare");
    auto* bareListener = bare->addComponent<Quel::Test::VisibleListener>();
    EntityEx::visible(bareListener, false);
    EXPECT_FALSE(bare->activeSelf()) << "nothing to switch: the object goes";
    // The count is still 1 from the first object, so deactivating the bare one sent nothing.
    EXPECT_EQ(Quel::Test::visibleNotes().size(), 1u) << "and no message";

    EntityEx::visible(nullptr, true);
    EntityEx::collidersEnable(nullptr, true);
    EXPECT_EQ(errors(), (std::vector<std::string>{"self == null", "self == null"}));
}
