#include "RenderFixture.h"

#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"

using namespace engine;

TEST_F(RenderTest, TextMeshDrawsSharpGlyphsAtAnySize)
{
    orthoCamera();
    Object* o = Object::create("label");
    o->transform().setPosition(Vector3(0.0f, 0.0f, 5.0f));
    auto* text = o->addComponent<TextMesh>();
    ASSERT_NE(text->font(), nullptr) << "the rounded font is installed";
    text->setText("I");
    text->setCharacterSize(2.5f);
    text->setColor(Color::yellow);
    draw();
    // A capital I, centred: solid down its middle, empty at the sides.
    Color32 middle = pixel(32, 32);
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 200);
    EXPECT_LT(middle.b, 40);
    EXPECT_EQ(pixel(4, 32), Color32(0, 0, 0, 255));
    // Scaled up four times, the edge still goes from background to ink within a couple of pixels.
    text->setCharacterSize(10.0f);
    draw();
    int blended = 0;
    for (int x = 0; x < kSize; ++x) {
        int r = pixel(x, 32).r;
        blended += (r > 30 && r < 225) ? 1 : 0;
    }
    EXPECT_LE(blended, 4);
    EXPECT_EQ(text->mesh()->triangleCount(), 2);
}

TEST_F(RenderTest, TextMeshLaysOutLinesByAnchor)
{
    auto* text = Object::create("label")->addComponent<TextMesh>();
    text->setText("ab\nabc");
    EXPECT_EQ(text->mesh()->triangleCount(), 10);
    text->setAnchor(TextAnchor::LowerLeft);
    EXPECT_NEAR(text->mesh()->bounds().min().x, 0.0f, 0.05f);
    EXPECT_GT(text->mesh()->bounds().min().y, -0.1f);
    text->setAnchor(TextAnchor::UpperRight);
    EXPECT_LT(text->mesh()->bounds().max().x, 0.05f);
    EXPECT_LT(text->mesh()->bounds().max().y, 0.05f);
    text->setText(std::string("\xC3\xA9t\xC3")); // "et" with a broken last byte
    EXPECT_GE(text->mesh()->triangleCount(), 4);
}

TEST_F(RenderTest, MissingFontFileIsLogged)
{
    LogCapture log;
    EXPECT_EQ(Font::load("/nonexistent/font.ttf"), nullptr);
    EXPECT_GE(log.errors(), 1);
}
