/*
 * Covers how a material takes its properties from its shader and how a renderer comes to own a
 * copy of a shared material. Until material() is called, renderers share one material and see the
 * same changes; the first call gives that renderer a copy, which then lives and dies with it.
 */
#include "RenderFixture.h"

#include "engine/render/Texture2D.h"

using namespace engine;

TEST_F(RenderTest, MaterialPropertiesByNameStartFromTheShader)
{
    Material m("transition");
    EXPECT_TRUE(m.hasProperty("_Phase"));
    EXPECT_FLOAT_EQ(m.getFloat("_Phase"), 0.0f);
    EXPECT_EQ(m.color(), Color::white);
    m.setFloat("_Phase", 0.25f);
    m.setColor("_Color", Color(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(m.getFloat("_Phase"), 0.25f);
    // color() reads the same value that was set under the name "_Color".
    EXPECT_FLOAT_EQ(m.color().a, 0.5f);
    Texture2D t(2, 2);
    m.setMainTexture(&t);
    m.setMainTextureScale(Vector2(2.0f, 3.0f));
    m.setMainTextureOffset(Vector2(0.5f, 0.25f));
    EXPECT_EQ(m.mainTexture(), &t);
    EXPECT_EQ(m.mainTextureScale(), Vector2(2.0f, 3.0f));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.5f, 0.25f));
    EXPECT_FALSE(m.hasProperty("_Nothing"));
    // Reading a property the shader lacks gives zero.
    EXPECT_FLOAT_EQ(m.getFloat("_Nothing"), 0.0f);
}

TEST_F(RenderTest, UnknownShaderFallsBackToLitWithALog)
{
    LogCapture log;
    Material m("no such shader");
    EXPECT_EQ(m.shader().name, "lit");
    EXPECT_EQ(log.errors(), 1);
}

TEST_F(RenderTest, RendererCopiesItsMaterialOnFirstAccess)
{
    auto* shared = new Material("lit");
    shared->setColor(Color::green);
    Object* a = Object::create("a");
    auto* ra = a->addComponent<MeshRenderer>();
    auto* rb = Object::create("b")->addComponent<MeshRenderer>();
    ra->setSharedMaterial(shared);
    rb->setSharedMaterial(shared);
    Material* own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own) << "one copy, kept";
    // The copy also takes the shared one's place in the renderer, so both getters now agree.
    EXPECT_EQ(ra->sharedMaterial(), own);
    own->setColor(Color::red);
    EXPECT_EQ(shared->color(), Color::green);
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::green);
    // The reference does not keep the material alive; it turns false once the material is
    // destroyed.
    Ref<Material> copy(own);
    destroyImmediate(a);
    EXPECT_FALSE(copy) << "the copy goes with its renderer";
}
