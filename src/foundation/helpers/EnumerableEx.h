#pragma once

#include <type_traits>
#include <utility>

namespace Quel {

/// Iteration over any sequence (a container, a view, a `Sequence`).
class EnumerableEx {
public:
    EnumerableEx() = delete;

    /// Calls `selector(item)`, or `selector(item, index)` with a running index from 0, for every
    /// element in the sequence's order. A throwing selector ends the walk and the exception passes on;
    /// the sequence's cursor is released either way.
    template <class Range, class F>
    static void forEach(Range&& source, F&& selector)
    {
        int index = 0;
        for (auto&& item : source) {
            if constexpr (std::is_invocable_v<F&, decltype(item), int>) {
                selector(item, index++);
            } else {
                selector(item);
            }
        }
    }
};

} // namespace Quel
