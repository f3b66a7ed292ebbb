#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quel {

/// Array operations on `std::vector`. Each one that changes contents returns the changed array and
/// leaves the caller's untouched (arrays come in by value: pass `std::move(a)` to reuse its storage).
/// Ranges with an end include the end. An index, count or range that reaches outside the array
/// throws `std::out_of_range`. Random placements draw from the engine's seeded source, so runs repeat.
class ArrayEx {
public:
    ArrayEx() = delete;

    /// Calls `selectFunc(item)` or `selectFunc(item, index)` for each element in index order; returns
    /// the array itself.
    template <class T, class F>
    static const std::vector<T>& forEach(const std::vector<T>& array, F&& selectFunc)
    {
        return array.empty() ? array : forEach(array, selectFunc, 0, static_cast<int>(array.size()) - 1);
    }
    /// The same for the indices start to end; nothing when start > end.
    template <class T, class F>
    static const std::vector<T>& forEach(const std::vector<T>& array, F&& selectFunc, int start, int end)
    {
        if (start > end) {
            return array;
        }
        checkRange(array.size(), start, end - start + 1);
        for (int i = start; i <= end; ++i) {
            if constexpr (std::is_invocable_v<F&, const T&, int>) {
                selectFunc(array[i], i);
            } else {
                selectFunc(array[i]);
            }
        }
        return array;
    }

    /// The first element for which `selectFunc` is true, else the type's empty value.
    template <class T, class F>
    static T find(const std::vector<T>& array, F&& selectFunc)
    {
        return array.empty() ? T{} : find(array, selectFunc, 0, static_cast<int>(array.size()) - 1);
    }
    template <class T, class F>
    static T find(const std::vector<T>& array, F&& selectFunc, int start, int end)
    {
        if (start > end) {
            return T{};
        }
        checkRange(array.size(), start, end - start + 1);
        for (int i = start; i <= end; ++i) {
            if (selectFunc(array[i])) {
                return array[i];
            }
        }
        return T{};
    }

    /// All elements of the arrays, array after array (`merge(head, body)` frames a network message).
    template <class T, class... More>
    static std::vector<T> merge(const std::vector<T>& first, const More&... arrays)
    {
        std::vector<T> out;
        out.reserve((first.size() + ... + arrays.size()));
        out.insert(out.end(), first.begin(), first.end());
        (out.insert(out.end(), arrays.begin(), arrays.end()), ...);
        return out;
    }
    template <class T, class... More>
    static std::vector<T> Concat(const std::vector<T>& first, const More&... more)
    {
        return merge(first, more...);
    }

    /// `length` elements from `startIndex`.
    template <class T>
    static std::vector<T> subArray(const std::vector<T>& source, int startIndex, int length)
    {
        checkRange(source.size(), startIndex, length);
        return std::vector<T>(source.begin() + startIndex, source.begin() + startIndex + length);
    }

    /// `count` elements, each made by `constructor()` or `constructor(index)`, in index order.
    template <class F>
    static auto Create(int count, F&& constructor)
    {
        if constexpr (std::is_invocable_v<F&, int>) {
            std::vector<std::decay_t<std::invoke_result_t<F&, int>>> out;
            for (int i = 0; i < count; ++i) {
                out.push_back(constructor(i));
            }
            return out;
        } else {
            std::vector<std::decay_t<std::invoke_result_t<F&>>> out;
            for (int i = 0; i < count; ++i) {
                out.push_back(constructor());
            }
            return out;
        }
    }

    /// `value` at `index` (0 to length), later elements one up.
    template <class T>
    static std::vector<T> InsertAt(std::vector<T> array, std::type_identity_t<T> value, int index)
    {
        checkRange(array.size(), index, 0);
        array.insert(array.begin() + index, std::move(value));
        return array;
    }
    template <class T>
    static std::vector<T> InsertAt(std::vector<T> array, const std::vector<T>& values, int index)
    {
        checkRange(array.size(), index, 0);
        array.insert(array.begin() + index, values.begin(), values.end());
        return array;
    }
    /// `value` at the front.
    template <class T>
    static std::vector<T> Push(std::vector<T> array, std::type_identity_t<T> value)
    {
        return InsertAt(std::move(array), std::move(value), 0);
    }
    template <class T>
    static std::vector<T> PushLast(std::vector<T> array, std::type_identity_t<T> value)
    {
        array.push_back(std::move(value));
        return array;
    }

    /// Without the `count` elements from `start`.
    template <class T>
    static std::vector<T> RemoveAt(std::vector<T> array, int start, int count)
    {
        checkRange(array.size(), start, count);
        // Built anew rather than erased in place: g++ 12 misreads an in-place erase as an overflow.
        std::vector<T> out;
        out.reserve(array.size() - static_cast<std::size_t>(count));
        std::move(array.begin(), array.begin() + start, std::back_inserter(out));
        std::move(array.begin() + start + count, array.end(), std::back_inserter(out));
        return out;
    }
    template <class T>
    static std::vector<T> RemoveAt(std::vector<T> array, int index)
    {
        return RemoveAt(std::move(array), index, 1);
    }
    template <class T>
    static std::vector<T> RemoveRange(std::vector<T> array, int start, int end)
    {
        return RemoveAt(std::move(array), start, end - start + 1);
    }
    /// Without the first element, or the first `count`: the shorter array, not what was removed.
    template <class T>
    static std::vector<T> Pop(std::vector<T> array, int count = 1)
    {
        return RemoveAt(std::move(array), 0, count);
    }
    template <class T>
    static std::vector<T> PopLast(std::vector<T> array, int count = 1)
    {
        const int start = static_cast<int>(array.size()) - count;
        return RemoveAt(std::move(array), start, count);
    }

    /// Without the first element equal to `value`; the array as it was when there is none.
    template <class T>
    static std::vector<T> Remove(std::vector<T> array, const std::type_identity_t<T>& value)
    {
        auto it = std::find(array.begin(), array.end(), value);
        if (it != array.end()) {
            array.erase(it);
        }
        return array;
    }
    /// Without any element equal to `value`.
    template <class T>
    static std::vector<T> RemoveAll(std::vector<T> array, const std::type_identity_t<T>& value)
    {
        std::erase(array, value);
        return array;
    }

    /// Moves the block of `count` elements at `indice` by `decalage` places; the elements it passes
    /// over fill the gap it leaves. Each argument is limited to what fits: the block start to the
    /// array, the count to what follows it, the move to the array's ends.
    template <class T>
    static std::vector<T> Shift(std::vector<T> array, int indice, int count, int decalage)
    {
        const int length = static_cast<int>(array.size());
        if (length == 0) {
            return array;
        }
        const int s = std::clamp(indice, 0, length - 1);
        const int n = std::clamp(count, 0, length - s);
        const int d = std::clamp(decalage, -s, length - s - n);
        auto at = [&array](int i) { return array.begin() + i; };
        if (d > 0) {
            std::rotate(at(s), at(s + n), at(s + n + d));
        } else if (d < 0) {
            std::rotate(at(s + d), at(s), at(s + n));
        }
        return array;
    }
    /// Swaps the element with its left (`Shl`) or right (`Shr`) neighbour; nothing at that end.
    template <class T>
    static std::vector<T> Shl(std::vector<T> array, int indice)
    {
        return Shift(std::move(array), indice, 1, -1);
    }
    template <class T>
    static std::vector<T> Shr(std::vector<T> array, int indice)
    {
        return Shift(std::move(array), indice, 1, 1);
    }

    /// The elements start to end in random order, each given a distinct random key and sorted by it;
    /// those outside keep their places.
    template <class T>
    static std::vector<T> Shuffle(std::vector<T> array)
    {
        return array.empty() ? array : Shuffle(std::move(array), 0, static_cast<int>(array.size()) - 1);
    }
    template <class T>
    static std::vector<T> Shuffle(std::vector<T> array, int start, int end)
    {
        if (start > end) {
            return array;
        }
        checkRange(array.size(), start, end - start + 1);
        std::vector<std::pair<int, T>> keyed;
        std::vector<int> taken;
        for (int i = start; i <= end; ++i) {
            int key = 0;
            do {
                key = engine::Random::range(0, INT_MAX);
            } while (std::find(taken.begin(), taken.end(), key) != taken.end());
            taken.push_back(key);
            keyed.emplace_back(key, std::move(array[i]));
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int i = start; i <= end; ++i) {
            array[i] = std::move(keyed[i - start].second);
        }
        return array;
    }

    /// `count` copies of `value` inserted at random places: anywhere from before the first element to
    /// after the last.
    template <class T>
    static std::vector<T> Sow(std::vector<T> array, const std::type_identity_t<T>& value, int count)
    {
        const int upper = static_cast<int>(array.size()) - 1;
        return Sow(std::move(array), value, count, 0, upper, true);
    }
    /// Each place is drawn from lowerBound to upperBound + 1 with `includeBounds`, else from
    /// lowerBound + 1 to upperBound; the upper limit grows by one with each insertion.
    template <class T>
    static std::vector<T> Sow(std::vector<T> array, const std::type_identity_t<T>& value, int count,
                              int lowerBound, int upperBound, bool includeBounds)
    {
        for (int i = 0; i < count; ++i, ++upperBound) {
            const int p = includeBounds ? engine::Random::range(lowerBound, upperBound + 2)
                                        : engine::Random::range(lowerBound + 1, upperBound + 1);
            checkRange(array.size(), p, 0);
            array.insert(array.begin() + p, value);
        }
        return array;
    }

private:
    static void checkRange(std::size_t length, int start, int count)
    {
        if (start < 0 || count < 0 ||
            static_cast<std::size_t>(start) + static_cast<std::size_t>(count) > length) {
            throw std::out_of_range("ArrayEx: start=" + std::to_string(start) +
                                    " count=" + std::to_string(count) + " length=" + std::to_string(length));
        }
    }
};

} // namespace Quel
