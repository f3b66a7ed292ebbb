/*
 * Checks what a mesh works out from its vertices and triangles, which triangle lists it turns
 * down, and that each submesh is drawn with the material at its own index.
 */
#include "RenderFixture.h"

using namespace engine;

TEST_F(RenderTest, MeshNormalsAndBoundsFromItsTriangles)
{
    Mesh m;
    // The fourth vertex is used by no triangle. It gets no normal, yet it still stretches the
    // bounds to z = 2.
    m.setVertices({{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}});
    m.setTriangles({0, 1, 2});
    m.recalculateNormals();
    // Clockwise seen from -z: the face looks towards -z.
    EXPECT_EQ(m.normals()[0], Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(m.normals()[3], Vector3(0.0f)) << "a vertex of no triangle";
    EXPECT_EQ(m.bounds().min(), Vector3(0.0f));
    EXPECT_EQ(m.bounds().max(), Vector3(1.0f, 1.0f, 2.0f));
    EXPECT_EQ(m.triangleCount(), 1);
}

TEST_F(RenderTest, MeshRefusesBadTriangles)
{
    LogCapture log;
    Mesh m;
    m.setVertices({{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    m.setTriangles({0, 1, 2});
    // Three bad lists in turn: an index past the last of three vertices, a count that is not a
    // multiple of three, and a submesh that does not exist. Each logs one error and leaves the
    // earlier triangles in place.
    m.setTriangles({0, 1, 3});
    m.setTriangles({0, 1});
    m.setTriangles({0, 1, 2}, 4);
    EXPECT_EQ(log.errors(), 3);
    EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2}));
}

TEST_F(RenderTest, SubMeshesDrawWithTheirOwnMaterials)
{
    orthoCamera();
    auto* mesh = new Mesh();
    mesh->setVertices({{-1.0f, -1.0f, 0.0f},
                       {-1.0f, 1.0f, 0.0f},
                       {0.0f, 1.0f, 0.0f},
                       {0.0f, -1.0f, 0.0f},
                       {1.0f, 1.0f, 0.0f},
                       {1.0f, -1.0f, 0.0f}});
    // The count comes first, since submesh 1 must exist before it can take triangles.
    mesh->setSubMeshCount(2);
    mesh->setTriangles({0, 1, 2, 0, 2, 3}, 0);
    // Vertices 2 and 3 lie on the middle line and serve both halves: submesh 0 is the left one,
    // submesh 1 the right.
    mesh->setTriangles({3, 2, 4, 3, 4, 5}, 1);
    Object* o = Object::create("two");
    o->transform().setPosition(Vector3(0.0f, 0.0f, 5.0f));
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = mesh;
    auto* red = new Material("unlit");
    red->setColor(Color::red);
    auto* green = new Material("unlit");
    green->setColor(Color::green);
    r->sharedMaterials = {red, green};
    draw();
    // One pixel well inside each half, away from the shared edge.
    EXPECT_EQ(pixel(10, 32), Color32(255, 0, 0, 255));
    EXPECT_EQ(pixel(54, 32), Color32(0, 255, 0, 255));
}
