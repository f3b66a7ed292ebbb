/*
 * Checks the helpers that take any component, look for a text, image or graphic on its object or
 * below it, and then read or change what they find. Each test builds a small object tree, calls a
 * helper through a plain script, and inspects the component that should have been reached. The
 * fixture's captured log shows whether a lookup failed: it must stay empty on success and hold the
 * exact messages otherwise. The rectangle setters and the world box are covered as well.
 */
#include "QuelFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/SpriteEx.h"
#include "foundation/helpers/TextEx.h"
#include "foundation/helpers/TransformEx.h"

using namespace engine;
using namespace Quel;

namespace {
// An empty script, neither text nor image itself, so a helper given one has to search for its
// component.
class Panel : public Script {};
} // namespace

using UIHelpersTest = QuelFixture;

TEST_F(UIHelpersTest, SettingPrefersTheUITextAndReadingThe3DText)
{
    Object* o = Object::create("label");
    Panel* panel = o->addComponent<Panel>();
    Text* ui = o->addComponent<Text>();
    ui->setText("x");
    TextMesh* world = Object::create("world", o)->addComponent<TextMesh>();
    world->setText("y");
    // Reading picks the 3D text on the child although a UI text sits on the panel's own object;
    // writing, just below, goes the other way and leaves the 3D text alone.
    EXPECT_EQ(TextEx::autoGetTextString(panel), "y");
    TextEx::autoSetText(panel, "z");
    EXPECT_EQ(ui->text(), "z");
    EXPECT_EQ(world->text(), "y");
    TextEx::autoSetText(ui, "direct");
    EXPECT_EQ(ui->text(), "direct");

    Object* plain = Object::create("plain");
    Panel* onPlain = plain->addComponent<Panel>();
    Object::create("caption", plain)->addComponent<Text>()->setText("7");
    EXPECT_EQ(TextEx::autoGetText2Int(onPlain), 7) << "a UI text alone is read too";
    EXPECT_TRUE(logs.empty());
}

TEST_F(UIHelpersTest, SpritesOnTheFirstImage)
{
    auto* sprite = new Sprite(new Texture2D(4, 4), Rect{0, 0, 4, 4});
    Object* o = Object::create("icon");
    Panel* panel = o->addComponent<Panel>();
    Object* deep = Object::create("badge", Object::create("frame", o));
    // The image sits two levels down on an inactive object, so the search must go deeper than
    // direct children and include inactive ones.
    deep->setActive(false);
    Image* image = deep->addComponent<Image>();

    SpriteEx::autoSetSprite(panel, sprite, Color::red);
    EXPECT_EQ(image->sprite(), sprite);
    EXPECT_EQ(image->color(), Color::red);
    EXPECT_EQ(SpriteEx::autoGetSprite(panel), sprite);
    // The path is relative to the panel's object, and a null sprite clears the image.
    SpriteEx::autoSetSprite(panel, "frame/badge", nullptr);
    EXPECT_EQ(image->sprite(), nullptr);
    SpriteEx::autoSetSprite(image, sprite);
    EXPECT_EQ(image->sprite(), sprite);
    EXPECT_TRUE(logs.empty());

    Object* bare = Object::create("bare");
    Panel* onBare = bare->addComponent<Panel>();
    SpriteEx::autoSetSprite(onBare, sprite);
    EXPECT_EQ(SpriteEx::autoGetSprite(onBare), nullptr);
    SpriteEx::autoSetSprite(onBare, "nope", sprite, Color::blue);
    // The set and the get each report the missing component; the bad path is reported only as a
    // path, with no second message about the component.
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"can not find sprite component!", "can not find sprite component!",
                                        "can not find hierarchy=nope"}));
}

TEST_F(UIHelpersTest, AnchoredAxesAndTheWorldBox)
{
    Object* o = Object::create("rect");
    auto* rt = o->addComponent<RectTransform>();
    rt->setSizeDelta(Vector2(4.0f, 2.0f));
    rt->setAnchoredPosition3D(Vector3(1.0f, 2.0f, 3.0f));
    TransformEx::setAnchoredPositionX(*rt, 10.0f);
    TransformEx::setAnchoredPositionZ(*rt, -1.0f);
    EXPECT_EQ(rt->anchoredPosition3D(), Vector3(10.0f, 2.0f, -1.0f));
    TransformEx::setAnchoredPositionY(*rt, 0.0f);
    // Y is changed last and must keep the x and z written by the two earlier calls.
    EXPECT_EQ(rt->anchoredPosition3D(), Vector3(10.0f, 0.0f, -1.0f));

    const Vector3 at = o->transform().position();
    // The 4 x 2 size gives half extents of 2 and 1, so the box expected here is centred on the
    // object's world position.
    const Rect box = TransformEx::getWorldRect(*rt);
    EXPECT_FLOAT_EQ(box.xMin(), at.x - 2.0f);
    EXPECT_FLOAT_EQ(box.xMax(), at.x + 2.0f);
    EXPECT_FLOAT_EQ(box.yMin(), at.y - 1.0f);
    EXPECT_FLOAT_EQ(box.yMax(), at.y + 1.0f);
}

TEST_F(UIHelpersTest, VisibilitySwitchesUIGraphicsToo)
{
    Object* o = Object::create("button");
    Panel* panel = o->addComponent<Panel>();
    Image* image = Object::create("face", o)->addComponent<Image>();
    EntityEx::visible(panel, false);
    // The image is on a child, so the switch reaches below the panel's object.
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(o->activeSelf()) << "a graphic is there to switch";
}
