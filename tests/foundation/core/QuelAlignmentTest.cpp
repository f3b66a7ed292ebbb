/*
 * Checks the helpers that sort a list of transforms and then place them in a line or a ring. The
 * list is passed by reference and reordered in place, so the tests read both the new order and the
 * new positions from the same vector. Line layouts write local positions, which is why each row
 * gets a parent of its own at the origin.
 */
#include "foundation/core/QuelAlignment.h"

#include "../Support.h"

#include <gtest/gtest.h>

using namespace engine;
using Quel::QuelAlignment;
using SortType = QuelAlignment::SortType;

namespace {

std::vector<Transform*> row(std::initializer_list<const char*> names)
{
    Object* parent = Object::create("row");
    std::vector<Transform*> out;
    for (const char* n : names) {
        out.push_back(&Object::create(n, parent)->transform());
    }
    return out;
}

std::vector<std::string> namesOf(const std::vector<Transform*>& list)
{
    std::vector<std::string> out;
    for (Transform* t : list) {
        out.push_back(t->object().name());
    }
    return out;
}

} // namespace

TEST(QuelAlignment, LinesFromTheOriginCentredOrEndingThere)
{
    TestWorld world;
    struct Case {
        void (*lay)(std::vector<Transform*>&, SortType, const Vector3&);
        Vector3 offset;
        std::vector<Vector3> positions;
    };
    // With three items the start is 0, -(3 - 1) / 2 * offset or -(3 - 1) * offset. An offset of 2
    // along x, centred, thus begins at -2 and ends at 2.
    const Case cases[] = {
        {&QuelAlignment::alignment, Vector3(1, 0, 0), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {&QuelAlignment::updateItemsOnCenter, Vector3(2, 0, 0), {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}},
        {&QuelAlignment::alignmentOnNegaDir, Vector3(0, 1, 0), {{0, -2, 0}, {0, -1, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<Transform*> list = row({"a", "b", "c"});
        c.lay(list, SortType::Name, c.offset);
        EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "b", "c"}));
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->localPosition(), c.positions[i]) << i;
        }
    }
    // An empty list must pass through without touching an element.
    std::vector<Transform*> none;
    QuelAlignment::updateItemsOnCenter(none, SortType::Pos, Vector3(1, 0, 0));
}

TEST(QuelAlignment, SortsByNameAsNumber)
{
    TestWorld world;
    // Compared as text, 10 would come before 2. The leading space in the first name is accepted by
    // the number parsing.
    std::vector<Transform*> up = row({"10", "2", " 1"});
    QuelAlignment::_alignment(up, SortType::NameToInt, Vector3(0.0f), Vector3(1, 0, 0));
    EXPECT_EQ(namesOf(up), (std::vector<std::string>{" 1", "2", "10"}));
    EXPECT_EQ(up[2]->localPosition(), Vector3(2, 0, 0));

    std::vector<Transform*> down = row({"2", "10", "-3"});
    // A downward offset turns the order round, so the highest number comes first.
    QuelAlignment::alignment(down, SortType::NameToInt, Vector3(0, -1, 0));
    EXPECT_EQ(namesOf(down), (std::vector<std::string>{"10", "2", "-3"}));

    std::vector<Transform*> bad = row({"3", "two", "1"});
    // The odd position would reveal a partial layout. The exception has to leave both order and
    // positions as they were, so all names are parsed before anything is written.
    bad[0]->setLocalPosition(Vector3(9, 9, 9));
    EXPECT_THROW(QuelAlignment::alignment(bad, SortType::NameToInt, Vector3(1, 0, 0)), std::invalid_argument);
    EXPECT_EQ(namesOf(bad), (std::vector<std::string>{"3", "two", "1"}));
    EXPECT_EQ(bad[0]->localPosition(), Vector3(9, 9, 9));
}

TEST(QuelAlignment, SortsByPositionKeepingTiesInOrder)
{
    TestWorld world;
    std::vector<Transform*> list = row({"a", "b", "c", "d"});
    const float ys[] = {1, 5, 1, 3};
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->setLocalPosition(Vector3(0, ys[i], 0));
    }
    // Items are ordered by how far they lie along the offset. Along (0, -1, 0) the heights 1, 5,
    // 1, 3 count as -1, -5, -1, -3, giving b, d, a, c with the tie between a and c kept in list
    // order.
    QuelAlignment::alignment(list, SortType::Pos, Vector3(0, -1, 0)); // top first
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"b", "d", "a", "c"}));

    // The list now reads b, d, a, c, so index 3 is c. It moves to the front and the other three,
    // all at x = 2, keep that order.
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->setLocalPosition(Vector3(i == 3 ? -1.0f : 2.0f, 0, 0));
    }
    QuelAlignment::alignment(list, SortType::Pos, Vector3(1, 0, 0)); // left first
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"c", "b", "d", "a"}));
    list[1]->setLocalPosition(list[2]->localPosition());
    EXPECT_EQ(QuelAlignment::compareByPos(*list[1], *list[2], Vector3(1, 0, 0)), 0);
}

TEST(QuelAlignment, RotateAroundSpreadsItemsEvenlyAboutUp)
{
    TestWorld world;
    std::vector<Transform*> ring = row({"n", "e", "s", "w"});
    QuelAlignment::rotateAround(ring, 0.0f, Vector3(0.0f), Vector3(0, 0, 1), false);
    // Four items stand 360 / 4 = 90 degrees apart, turning from +z towards +x.
    const Vector3 expected[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(math::nearlyEqual(ring[i]->position(), expected[i])) << i;
        EXPECT_TRUE(math::nearlyEqual(ring[i]->forward(), expected[i])) << i; // each faces outward
    }
    QuelAlignment::rotateAround(ring, 90.0f, Vector3(5, 0, 0), Vector3(0, 0, 2), true);
    // (0, 0, 2) turned a quarter about (5, 0, 0).
    EXPECT_TRUE(math::nearlyEqual(ring[1]->position(), Vector3(7, 0, 5)));
    // The heading comes from the turn alone: forward (0, 0, 1) becomes (1, 0, 0), and the last
    // argument negates it.
    EXPECT_TRUE(math::nearlyEqual(ring[1]->forward(), Vector3(-1, 0, 0))); // reversed: faces the centre
}
