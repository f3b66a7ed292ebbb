/*
 * Checks the array helpers against small literal inputs: first those that return a reshaped copy,
 * then the range checks that throw, then iteration and search, and last the random ones, which are
 * replayed from a fixed seed. Range arguments are not uniform: subArray takes a start and a count,
 * while forEach, find and Shuffle take a first and a last index, both included.
 */
#include "foundation/helpers/ArrayEx.h"
#include "foundation/helpers/EnumerableEx.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

using Quel::ArrayEx;
using V = std::vector<int>;

TEST(ArrayExTest, ReshapingOperations)
{
    const V a{1, 2, 3, 4, 5};
    struct Case {
        const char* name;
        V got;
        V expected;
    };
    // Push and Pop work at the front, PushLast and PopLast at the back. Shift takes start, count
    // and distance: (0, 2, 2) carries the block 1, 2 two places right, giving 3, 4, 1, 2, 5. It
    // limits its arguments instead of throwing: start 9 becomes the last index, so 5 moves one
    // place left, and a block already at the end stays there. Remove drops the first match only.
    const Case cases[] = {
        {"merge", ArrayEx::merge(V{1, 2}, V{}, V{3}), V{1, 2, 3}},
        {"Concat", ArrayEx::Concat(V{1}, V{2, 3}), V{1, 2, 3}},
        {"subArray", ArrayEx::subArray(a, 1, 3), V{2, 3, 4}},
        {"InsertAt", ArrayEx::InsertAt(a, 9, 2), V{1, 2, 9, 3, 4, 5}},
        {"InsertAt end", ArrayEx::InsertAt(a, 9, 5), V{1, 2, 3, 4, 5, 9}},
        {"InsertAt values", ArrayEx::InsertAt(a, V{8, 9}, 1), V{1, 8, 9, 2, 3, 4, 5}},
        {"Push", ArrayEx::Push(a, 0), V{0, 1, 2, 3, 4, 5}},
        {"PushLast", ArrayEx::PushLast(a, 6), V{1, 2, 3, 4, 5, 6}},
        {"RemoveAt count", ArrayEx::RemoveAt(a, 1, 2), V{1, 4, 5}},
        {"RemoveAt index", ArrayEx::RemoveAt(a, 4), V{1, 2, 3, 4}},
        {"RemoveRange", ArrayEx::RemoveRange(a, 1, 3), V{1, 5}},
        {"Pop", ArrayEx::Pop(a), V{2, 3, 4, 5}},
        {"Pop 2", ArrayEx::Pop(a, 2), V{3, 4, 5}},
        {"Pop one element", ArrayEx::Pop(V{7}), V{}},
        {"PopLast", ArrayEx::PopLast(a), V{1, 2, 3, 4}},
        {"PopLast 3", ArrayEx::PopLast(a, 3), V{1, 2}},
        {"Remove", ArrayEx::Remove(V{1, 2, 1}, 1), V{2, 1}},
        {"Remove absent", ArrayEx::Remove(a, 9), a},
        {"RemoveAll", ArrayEx::RemoveAll(V{1, 2, 1, 1}, 1), V{2}},
        {"Shift right", ArrayEx::Shift(a, 0, 2, 2), V{3, 4, 1, 2, 5}},
        {"Shift left", ArrayEx::Shift(a, 3, 2, -2), V{1, 4, 5, 2, 3}},
        {"Shift limited", ArrayEx::Shift(a, 3, 9, 9), a},
        {"Shift start limited", ArrayEx::Shift(a, 9, 1, -1), V{1, 2, 3, 5, 4}},
        {"Shl last", ArrayEx::Shl(a, 4), V{1, 2, 3, 5, 4}},
        {"Shl first", ArrayEx::Shl(a, 0), a},
        {"Shr", ArrayEx::Shr(a, 1), V{1, 3, 2, 4, 5}},
        {"Shr last", ArrayEx::Shr(a, 4), a},
        {"Shift empty", ArrayEx::Shift(V{}, 0, 1, 1), V{}},
        {"Create", ArrayEx::Create(3, [] { return 7; }), V{7, 7, 7}},
        {"Create by index", ArrayEx::Create(3, [](int i) { return i * i; }), V{0, 1, 4}},
    };
    // All results were computed while the table was built, so a call that throws ends the test
    // before any row is compared.
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
    }
    EXPECT_EQ(a, (V{1, 2, 3, 4, 5})) << "the input is never changed";
}

TEST(ArrayExTest, RangesOutsideTheArrayThrow)
{
    const V a{1, 2, 3};
    // Two elements from index 2 would need four, and the array has three.
    EXPECT_THROW(ArrayEx::subArray(a, 2, 2), std::out_of_range);
    EXPECT_THROW(ArrayEx::RemoveAt(a, -1, 1), std::out_of_range);
    // An index equal to the size appends, as in the table above; 4 is one beyond that.
    EXPECT_THROW(ArrayEx::InsertAt(a, 0, 4), std::out_of_range);
    EXPECT_THROW(ArrayEx::Pop(V{}), std::out_of_range);
    EXPECT_THROW(ArrayEx::PopLast(a, 4), std::out_of_range);
    // The last index 3 is already outside three elements.
    EXPECT_THROW(ArrayEx::forEach(
                     a, [](int) {}, 1, 3),
                 std::out_of_range);
    EXPECT_THROW(ArrayEx::Shuffle(a, 0, 3), std::out_of_range);
    EXPECT_THROW(ArrayEx::Sow(a, 0, 1, 5, 6, true), std::out_of_range);
}

TEST(ArrayExTest, IterationAndSearch)
{
    const std::vector<std::string> a{"a", "bb", "ccc", "dd"};
    std::string seen;
    // The addresses are compared because forEach returns its argument itself, not a copy.
    EXPECT_EQ(&ArrayEx::forEach(a, [&](const std::string& s) { seen += s; }), &a);
    ArrayEx::forEach(
        a, [&](const std::string& s, int i) { seen += std::to_string(i) + s; }, 1, 2);
    // A last index before the first is an empty range, not an error, so no "!" reaches the string.
    ArrayEx::forEach(
        a, [&](const std::string&) { seen += "!"; }, 2, 1);
    EXPECT_EQ(seen, "abbcccdd1bb2ccc");

    const auto two = [](const std::string& s) { return s.size() == 2; };
    EXPECT_EQ(ArrayEx::find(a, two), "bb");
    EXPECT_EQ(ArrayEx::find(a, two, 2, 3), "dd");
    // A miss gives an empty string and does not throw, so a caller cannot tell it from a found
    // empty element.
    EXPECT_EQ(ArrayEx::find(a, [](const std::string& s) { return s.empty(); }), "");

    std::list<int> list{4, 5, 6};
    std::vector<std::pair<int, int>> indexed;
    // The callback gets the value first and the index second; the pair stores them the other way
    // round.
    Quel::EnumerableEx::forEach(list, [&](int v, int i) { indexed.emplace_back(i, v); });
    EXPECT_EQ(indexed, (std::vector<std::pair<int, int>>{{0, 4}, {1, 5}, {2, 6}}));
    int calls = 0;
    EXPECT_THROW(Quel::EnumerableEx::forEach(list,
                                             [&](int v) {
                                                 ++calls;
                                                 if (v == 5) {
                                                     throw std::runtime_error("stop");
                                                 }
                                             }),
                 std::runtime_error);
    // The call that throws is counted too: 4 passes, 5 throws out of forEach, and 6 is not
    // visited.
    EXPECT_EQ(calls, 2);
}

TEST(ArrayExTest, ShuffleAndSowKeepEveryElementAndRepeatWithTheSeed)
{
    const V a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The helpers draw from one shared generator, so the replay below must make the same calls in
    // the same order. The inner Sow comes last and can therefore be left out there.
    engine::Random::seed(7);
    V whole = ArrayEx::Shuffle(a);
    V part = ArrayEx::Shuffle(a, 3, 6);
    V sown = ArrayEx::Sow(a, -1, 3);
    V inner = ArrayEx::Sow(V{1, 2}, 0, 4, 0, 1, false);

    V sorted = whole;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, a);
    // A shuffle may also return the input order; the fixed seed keeps this check repeatable.
    EXPECT_NE(whole, a);
    EXPECT_EQ(V(part.begin(), part.begin() + 3), (V{0, 1, 2}));
    EXPECT_EQ(V(part.begin() + 7, part.end()), (V{7, 8, 9}));
    EXPECT_EQ(std::count(sown.begin(), sown.end(), -1), 3);
    // -1 does not occur in the input, so removing it leaves exactly the original elements in their
    // original order.
    EXPECT_EQ(ArrayEx::RemoveAll(sown, -1), a);
    // Without bounds no copy lands before the first or after the last element.
    EXPECT_EQ(inner.front(), 1);
    EXPECT_EQ(inner.back(), 2);
    EXPECT_EQ(inner.size(), 6u);

    engine::Random::seed(7);
    EXPECT_EQ(ArrayEx::Shuffle(a), whole);
    EXPECT_EQ(ArrayEx::Shuffle(a, 3, 6), part);
    EXPECT_EQ(ArrayEx::Sow(a, -1, 3), sown);
}
