#pragma once

#include <functional>
#include <iterator>
#include <optional>
#include <utility>

namespace Quel {

/// A lazy sequence: nothing is computed until the first element is asked for, and each enumeration
/// starts over from its own cursor (`for (auto* c : EntityEx::getComponentsInOneLevelChildren<...>)`).
template <class T>
class Sequence {
public:
    /// Gives the next element, or nothing at the end.
    using Cursor = std::function<std::optional<T>()>;

    /// `start` makes a fresh cursor for each enumeration.
    explicit Sequence(std::function<Cursor()> start) : start_(std::move(start)) {}

    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(Cursor cursor) : cursor_(std::move(cursor)) { ++*this; }

        const T& operator*() const { return *current_; }
        const T* operator->() const { return &*current_; }
        iterator& operator++()
        {
            current_ = cursor_();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& i, std::default_sentinel_t) { return !i.current_; }

    private:
        Cursor cursor_;
        std::optional<T> current_;
    };

    iterator begin() const { return iterator(start_()); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::function<Cursor()> start_;
};

} // namespace Quel
