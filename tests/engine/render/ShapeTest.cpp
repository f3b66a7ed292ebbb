/*
 * Tests the procedural shapes: that their meshes are well formed and face outwards, that equal
 * shapes share one mesh until a field changes, and that a flat quad shows its texture the right
 * way up. A shape component builds its mesh and hands it to a MeshRenderer on the same object. The
 * sharing test sets a field through the type registry and then runs a frame, since the new mesh is
 * looked for only after that step.
 */
#include "RenderFixture.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Shapes.h"
#include "engine/render/Texture2D.h"

#include <nlohmann/json.hpp>

using namespace engine;

TEST_F(RenderTest, EveryShapeBuildsAClosedLookingMesh)
{
    Object* root = Object::create("shapes");
    std::vector<Shape*> shapes = {Object::create("a", root)->addComponent<BevelBox>(),
                                  Object::create("b", root)->addComponent<FacetCylinder>(),
                                  Object::create("c", root)->addComponent<FacetCapsule>(),
                                  Object::create("d", root)->addComponent<FacetSphere>()};
    for (Shape* s : shapes) {
        SCOPED_TRACE(s->type()->name());
        ASSERT_NE(s->mesh(), nullptr);
        // A closed solid needs at least four triangles, so more than three is the least to ask of
        // any of these shapes.
        EXPECT_GT(s->mesh()->triangleCount(), 3);
        EXPECT_EQ(s->object().getComponent<MeshRenderer>()->mesh.get(), s->mesh());
        for (const Vector3& n : s->mesh()->normals()) {
            ASSERT_NEAR(math::length(n), 1.0f, 1e-4f);
        }
    }
}

TEST_F(RenderTest, ShapesFaceOutwards)
{
    auto* box = Object::create("box")->addComponent<BevelBox>();
    const Mesh& m = *box->mesh();
    for (std::size_t i = 0; i < m.vertices().size(); ++i) {
        // The box surrounds its own origin, so a vertex's position also points outwards and must
        // agree in direction with its normal.
        ASSERT_GT(math::dot(m.normals()[i], m.vertices()[i]), 0.0f);
    }
}

TEST_F(RenderTest, EqualShapesShareAMeshAndChangesRebuild)
{
    auto* a = Object::create("a")->addComponent<FacetCylinder>();
    auto* b = Object::create("b")->addComponent<FacetCylinder>();
    EXPECT_EQ(a->mesh(), b->mesh());
    const TypeInfo* type = TypeRegistry::find("engine.FacetCylinder");
    ASSERT_NE(type, nullptr);
    const FieldInfo* height = type->field("height");
    ASSERT_NE(height, nullptr);
    // Setting a field from JSON requires something to resolve object references. A plain number
    // holds none, so this one always answers null.
    struct NoRefs : RefResolver {
        Instance* resolve(const nlohmann::json&, const TypeInfo*) override { return nullptr; }
    } refs;
    ASSERT_TRUE(height->set(b, nlohmann::json(4.0), refs));
    step();
    EXPECT_NE(a->mesh(), b->mesh());
    EXPECT_GT(b->mesh()->bounds().max().y, a->mesh()->bounds().max().y);
    // The second cylinder has moved to its own mesh, which leaves the first as the only user of
    // the old one. The reference does not keep it alive and turns false once it is destroyed.
    Ref<Mesh> old(a->mesh());
    destroyImmediate(&a->object());
    EXPECT_FALSE(old) << "the last user's mesh goes with it";
}

TEST_F(RenderTest, FlatQuadShowsItsTextureUprightToACameraLookingAlongZ)
{
    orthoCamera();
    Object* o = Object::create("quad");
    o->transform().setPosition(Vector3(0.0f, 0.0f, 5.0f));
    o->transform().setLocalScale(Vector3(2.0f, 2.0f, 1.0f)); // the camera's whole 2 m view
    auto* quad = o->addComponent<FlatQuad>();
    ASSERT_EQ(quad->mesh()->triangleCount(), 2);
    for (const Vector3& n : quad->mesh()->normals()) {
        EXPECT_EQ(n, Vector3(0.0f, 0.0f, -1.0f));
    }
    // One colour a corner: lower left, lower right, upper left, upper right.
    const Color32 corners[] = {Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255),
                               Color32(255, 255, 255, 255)};
    auto* texture = new Texture2D(2, 2);
    // Point filtering keeps the four texels as flat colours, and clamping stops opposite edges
    // from mixing. Each texel then fills 32 by 32 pixels, and the samples sit near the outer
    // corners.
    texture->setFilterMode(FilterMode::Point);
    texture->setWrapMode(TextureWrapMode::Clamp);
    // The pixels are listed row by row from the bottom, left to right, matching the screen's own
    // row order. They are applied before the draw that shows them.
    texture->setPixels32(corners);
    texture->apply();
    auto* m = new Material("unlit");
    m->setMainTexture(texture);
    o->getComponent<MeshRenderer>()->setSharedMaterial(m);
    draw();
    EXPECT_EQ(pixel(4, 4), corners[0]);
    EXPECT_EQ(pixel(59, 4), corners[1]);
    EXPECT_EQ(pixel(4, 59), corners[2]);
    EXPECT_EQ(pixel(59, 59), corners[3]);
}
