/*
 * Checks the random helpers by predicting their results instead of judging them by statistics
 * alone. peekDraw reads the number that the engine's shared generator will give next and puts the
 * state back, so the helper called right after it sees the same draw. This works as long as the
 * helper makes one draw over the same range and nothing else draws in between.
 */
#include "foundation/helpers/RandomExt.h"

#include <gtest/gtest.h>

#include <string>

using Quel::RandomExt;

namespace {
// The draw from [0, max) that the next call will make, without using it up.
int peekDraw(int max)
{
    engine::Random::State saved = engine::Random::state();
    int r = engine::Random::range(0, max);
    engine::Random::setState(saved);
    return r;
}
} // namespace

TEST(RandomExtTest, WeightedChoiceWalksTheWeightsWithOneDraw)
{
    const std::vector<int> weights{1, 0, 3};
    const int chosenFor[] = {0, 2, 2, 2}; // r = 0 picks index 0; r = 1, 2, 3 pick index 2
    engine::Random::seed(11);
    int counts[3] = {};
    for (int i = 0; i < 200; ++i) {
        // The range has to be the sum of the weights, here 1 + 0 + 3 = 4, or the peeked number
        // would not be the one the helper draws.
        int r = peekDraw(4);
        int index = RandomExt::weightedChoice(weights);
        ASSERT_EQ(index, chosenFor[r]) << "r=" << r;
        ++counts[index];
    }
    EXPECT_EQ(counts[1], 0);
    // About 50 and 150 of the 200 picks are to be expected, so these bounds are wide.
    EXPECT_GT(counts[0], 20);
    EXPECT_GT(counts[2], 100);

    // With no weights, or a sum that is not above zero such as 2 - 3 = -1, there is nothing to
    // pick and the index is -1.
    for (const std::vector<int>& none :
         {std::vector<int>{}, std::vector<int>{0, 0}, std::vector<int>{2, -3}}) {
        EXPECT_EQ(RandomExt::weightedChoice(none), -1);
    }
    const std::vector<std::string> items{"a", "b", "c"};
    const auto weight = [](const std::string& s) { return s == "b" ? 5 : 0; };
    EXPECT_EQ(RandomExt::weightedChoiceIndex(items, weight), 1);
    EXPECT_EQ(RandomExt::weightedChoice(items, weight), "b");
    EXPECT_EQ(RandomExt::weightedChoice(items, std::vector<int>{0, 0, 1}), "c");
    EXPECT_EQ(RandomExt::weightedChoice(items, [](const std::string&) { return 0; }), "");
}

TEST(RandomExtTest, ChancesAndChoicesFollowTheDraw)
{
    engine::Random::seed(3);
    for (int i = 0; i < 50; ++i) {
        bool expected = peekDraw(2) == 0;
        EXPECT_EQ(RandomExt::splitChance(), expected);
        // Low draws win: of 0 to 9, the draws 0, 1 and 2 count as success for a chance of 3 in 10.
        expected = peekDraw(10) < 3;
        EXPECT_EQ(RandomExt::chance(3, 10), expected);
    }
    const std::vector<int> items{10, 20, 30};
    int r = peekDraw(3);
    EXPECT_EQ(RandomExt::choice(items), items[r]);
    EXPECT_THROW(RandomExt::choice(std::vector<int>{}), std::out_of_range);
}

TEST(RandomExtTest, ShuffleOfAListEmptiesItAndOfAnArrayKeepsIt)
{
    engine::Random::seed(5);
    const std::vector<int> array{1, 2, 3, 4, 5, 6};
    // The span overload works on a copy, while passing the vector itself takes its elements out
    // and leaves it empty.
    std::vector<int> fromArray = RandomExt::shuffle(std::span<const int>(array));
    std::vector<int> list = array;
    std::vector<int> fromList = RandomExt::shuffle(list);

    EXPECT_EQ(array, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(list.empty());
    for (std::vector<int> got : {fromArray, fromList}) {
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, array);
    }
    // Going back to the same seed has to give the same order again.
    engine::Random::seed(5);
    EXPECT_EQ(RandomExt::shuffle(std::span<const int>(array)), fromArray);
}
