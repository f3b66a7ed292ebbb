#pragma once

#include "engine/core/Random.h"

#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Quel {

/// Coin flips, chances, uniform and weighted choices and shuffles, all drawn from the engine's one
/// seeded source (`engine::Random`), so a run repeats with its seed. The element type of the generic
/// forms is deduced. A draw from a range [min, max) is `engine::Random::range(min, max)`.
class RandomExt {
public:
    RandomExt() = delete;

    /// An index chosen with probability weight / sum: a draw 0 <= r < sum, then the first index
    /// whose weight exceeds what is left of r. A weight of 0 is never chosen; -1 when the weights
    /// sum to 0 or less.
    static int weightedChoice(std::span<const int> nWeights);

    /// The same over the weights `func(item)`; `func` must give the same weight each time it is asked.
    template <class Range, class F>
    requires std::is_invocable_v<F&, decltype(*std::begin(std::declval<Range&>()))>
    static int weightedChoiceIndex(const Range& items, F&& func)
    {
        int sum = 0;
        for (const auto& item : items) {
            sum += func(item);
        }
        if (sum <= 0) {
            return -1;
        }
        int r = engine::Random::range(0, sum);
        int index = 0;
        for (const auto& item : items) {
            if (r < func(item)) {
                return index;
            }
            r -= func(item);
            ++index;
        }
        return -1;
    }
    /// The element at that index; the element type's empty value when the weights sum to 0 or less.
    template <class T, class F>
    requires std::is_invocable_v<F&, const T&>
    static T weightedChoice(std::span<const T> items, F&& func)
    {
        const int i = weightedChoiceIndex(items, func);
        return i < 0 ? T{} : items[i];
    }
    template <class T, class F>
    requires std::is_invocable_v<F&, const T&>
    static T weightedChoice(const std::vector<T>& items, F&& func)
    {
        return weightedChoice(std::span<const T>(items), func);
    }
    /// An element chosen by the parallel weight array, read for the items' indices.
    template <class T>
    static T weightedChoice(std::span<const T> items, std::span<const int> nWeights)
    {
        const int i = weightedChoice(nWeights.first(std::min(items.size(), nWeights.size())));
        return i < 0 ? T{} : items[i];
    }
    template <class T>
    static T weightedChoice(const std::vector<T>& items, const std::vector<int>& nWeights)
    {
        return weightedChoice(std::span<const T>(items), std::span<const int>(nWeights));
    }

    /// True with probability 1/2: a draw from [0, 2) is 0.
    static bool splitChance();
    /// True with probability factor / space: a draw from [0, space) is below the factor.
    static bool chance(int nProbabilityFactor, int nProbabilitySpace);

    /// A uniformly drawn element; `std::out_of_range` for an empty array.
    template <class T>
    static const T& choice(std::span<const T> array)
    {
        if (array.empty()) {
            throw std::out_of_range("RandomExt::choice of an empty array");
        }
        return array[engine::Random::range(0, static_cast<int>(array.size()))];
    }
    template <class T>
    static const T& choice(const std::vector<T>& list)
    {
        return choice(std::span<const T>(list));
    }

    /// A new array with the elements in random order: each output place takes one of the input
    /// indices not yet used, drawn uniformly. The input is unchanged.
    template <class T>
    static std::vector<T> shuffle(std::span<const T> array)
    {
        std::vector<int> unused;
        for (int i = 0; i < static_cast<int>(array.size()); ++i) {
            unused.push_back(i);
        }
        std::vector<T> out;
        out.reserve(array.size());
        while (!unused.empty()) {
            const int k = engine::Random::range(0, static_cast<int>(unused.size()));
            out.push_back(array[unused[k]]);
            unused.erase(unused.begin() + k);
        }
        return out;
    }
    /// The list's elements in random order, taken out of `list`, which is left empty.
    template <class T>
    static std::vector<T> shuffle(std::vector<T>& list)
    {
        std::vector<T> out;
        out.reserve(list.size());
        while (!list.empty()) {
            const int k = engine::Random::range(0, static_cast<int>(list.size()));
            out.push_back(std::move(list[k]));
            list.erase(list.begin() + k);
        }
        return out;
    }
};

} // namespace Quel
