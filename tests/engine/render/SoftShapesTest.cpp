/*
 * Builds a soft ball and a soft capsule, then checks the generated geometry itself, with no frame
 * drawn. The mesh must be watertight, share its vertices, wind and light outwards, and reach the
 * sizes that were set. Sizes are written as plain fields, so refresh() has to run before mesh() is
 * read.
 */
#include "RenderFixture.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/SoftShapes.h"

#include <map>
#include <utility>

using namespace engine;

namespace {

// Every edge of a closed surface belongs to exactly two triangles, once in each direction.
bool closed(const Mesh& m)
{
    // Edges are keyed by corner positions, not by vertex indices, so two vertices at the same
    // place count as one corner. The positions are compared exactly, so a seam whose two sides
    // differ in the last bit counts as open.
    std::map<std::pair<Vector3, Vector3>, int,
             bool (*)(const std::pair<Vector3, Vector3>&, const std::pair<Vector3, Vector3>&)>
        edges([](const std::pair<Vector3, Vector3>& a, const std::pair<Vector3, Vector3>& b) {
            auto key = [](const std::pair<Vector3, Vector3>& e) {
                return std::make_tuple(e.first.x, e.first.y, e.first.z, e.second.x, e.second.y, e.second.z);
            };
            return key(a) < key(b);
        });
    const auto& t = m.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            Vector3 a = m.vertices()[t[i + k]];
            Vector3 b = m.vertices()[t[i + (k + 1) % 3]];
            // A triangle with two corners at one place has an edge of no length, which has no
            // opposite and is left out.
            if (a != b) {
                ++edges[{a, b}];
            }
        }
    }
    for (const auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        // A count of 2 means two triangles run along the edge in the same direction, so one of
        // them is turned the wrong way. A missing opposite means a hole.
        if (count != 1 || back == edges.end() || back->second != 1) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST_F(RenderTest, SoftShapesAreClosedSmoothAndFaceOutwards)
{
    auto* ball = Object::create("ball")->addComponent<SoftBall>();
    ball->radii = Vector3(0.2f, 0.1f, 0.15f);
    ball->refresh();
    auto* limb = Object::create("limb")->addComponent<SoftCapsule>();
    limb->radius = 0.09f;
    limb->topRadius = 0.06f;
    limb->length = 0.3f;
    limb->refresh();
    for (Shape* s : std::initializer_list<Shape*>{ball, limb}) {
        SCOPED_TRACE(s->type()->name());
        const Mesh& m = *s->mesh();
        EXPECT_TRUE(closed(m));
        // Smooth: triangles share their vertices.
        EXPECT_LT(m.vertices().size(), m.triangles().size() / 2);
        const auto& t = m.triangles();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vector3& a = m.vertices()[t[i]];
            Vector3 front = math::cross(m.vertices()[t[i + 1]] - a, m.vertices()[t[i + 2]] - a);
            // Both shapes surround their own origin, so a corner's position also serves as the
            // outward direction there. Zero is let through because a triangle without area has no
            // front.
            ASSERT_GE(math::dot(front, a), 0.0f) << "triangle " << i / 3;
        }
        for (std::size_t i = 0; i < m.vertices().size(); ++i) {
            ASSERT_GT(math::dot(m.normals()[i], m.vertices()[i]), 0.0f);
        }
    }
    EXPECT_NEAR(ball->mesh()->bounds().max().x, 0.2f, 1e-4f);
    EXPECT_NEAR(ball->mesh()->bounds().max().y, 0.1f, 1e-4f);
    // The capsule spans its length and both balls, the bottom one the wider.
    EXPECT_NEAR(limb->mesh()->bounds().min().y, -0.15f - 0.09f, 1e-4f);
    // The top ball sits at half the length, 0.15, and adds its own radius of 0.06, which gives
    // 0.21 against -0.24 at the bottom.
    EXPECT_NEAR(limb->mesh()->bounds().max().y, 0.15f + 0.06f, 1e-4f);
    EXPECT_NEAR(limb->mesh()->bounds().max().x, 0.09f, 1e-3f);
}
