/*
 * Builds the procedural scenery shapes and checks their meshes, the repeatability of seeded rocks
 * and the lookup of shape classes by name. The mesh tests need the render fixture; the name test
 * uses the type registry alone.
 */
#include "engine/render/RenderFixture.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Shapes.h"
#include "engine/render/SoftShapes.h"
#include "game/level/Scenery.h"

using namespace engine;
using namespace Quel::Level;

TEST_F(RenderTest, EveryArtShapeBuildsAClosedLookingMesh)
{
    Object* root = Object::create("art");
    std::vector<Shape*> shapes = {Object::create("a", root)->addComponent<Rock>(),
                                  Object::create("b", root)->addComponent<TurfLip>(),
                                  Object::create("c", root)->addComponent<Plank>(),
                                  Object::create("d", root)->addComponent<Rope>(),
                                  Object::create("e", root)->addComponent<Tree>(),
                                  Object::create("f", root)->addComponent<Tuft>()};
    for (Shape* s : shapes) {
        // Adds the class name to a failure, as the checks in the loop are the same for each shape.
        SCOPED_TRACE(s->type()->name());
        ASSERT_NE(s->mesh(), nullptr);
        EXPECT_GT(s->mesh()->triangleCount(), 3);
        // The shape must hand its own mesh to the renderer, by identity and not as an equal copy.
        EXPECT_EQ(s->object().getComponent<MeshRenderer>()->mesh.get(), s->mesh());
        for (const Vector3& n : s->mesh()->normals()) {
            // Stops at the first bad normal instead of reporting one failure per vertex.
            ASSERT_NEAR(math::length(n), 1.0f, 1e-4f);
        }
    }
}

TEST_F(RenderTest, RockSeedsGiveRepeatableShapes)
{
    auto* a = Object::create("a")->addComponent<Rock>();
    a->seed = 5;
    // Setting the seed is followed by refresh() each time, so the mesh is rebuilt before its
    // vertices are read.
    a->refresh();
    // A copy, needed because the later rebuilds replace the mesh's vertices.
    std::vector<Vector3> first = a->mesh()->vertices();
    a->seed = 6;
    a->refresh();
    EXPECT_NE(a->mesh()->vertices(), first);
    a->seed = 5;
    a->refresh();
    // Exact equality: one seed has to yield the very same floats, even after another seed was used
    // in between.
    EXPECT_EQ(a->mesh()->vertices(), first);
    EXPECT_NEAR(a->mesh()->bounds().min().y, -a->depth, 1e-4f) << "tapers to its point below";
    EXPECT_NEAR(a->mesh()->bounds().max().y, 0.0f, 1e-4f) << "its top is flat at y = 0";
}

TEST(SceneryNames, EveryShapeIsFoundByItsShortNameAlone)
{
    // Scene files name classes by their short names; one shared by two classes would need the
    // namespace written out wherever it is used.
    const char* names[] = {"BevelBox", "FlatQuad", "FacetCylinder", "FacetCapsule", "FacetSphere",
                           "SoftCapsule", "SoftBall", "Rock", "TurfLip", "Plank", "Rope", "Tree", "Tuft"};
    for (const char* name : names) {
        const TypeInfo* type = TypeRegistry::find(name);
        ASSERT_NE(type, nullptr) << name;
        // The base type is found through typeid, so only the derived names are tested as text.
        EXPECT_TRUE(type->isA(*TypeRegistry::find(typeid(Shape)))) << name;
    }
}
