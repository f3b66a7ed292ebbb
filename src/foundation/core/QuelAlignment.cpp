/*
 * Places transforms in a row or around a ring. The three row layouts differ only in the starting
 * point they pass to `_alignment`, which sorts the caller's list and then writes the local
 * positions. The sign of `offset.x` also picks the sorting direction, so a row growing to the left
 * or straight down sorts differently from one growing to the right. The ring in `rotateAround`
 * takes the list in its given order.
 */
#include "foundation/core/QuelAlignment.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <unordered_map>

REGISTER_ENUM(Quel::QuelAlignment::SortType, {"Name", 0}, {"Pos", 1}, {"NameToInt", 2});

namespace Quel {

using engine::Transform;
using engine::Vector3;

namespace {

template <class T>
int order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// An object's name as an integer: optional blanks around an optional sign and decimal digits.
int nameToInt(const Transform& t)
{
    const std::string& name = t.object().name();
    std::string_view s = name;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    // `std::from_chars` accepts a minus sign but no plus sign.
    if (s.starts_with('+')) {
        s.remove_prefix(1);
    }
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "12a" stops at the letter, and a number too large for int
    // sets `error`.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) {
        throw std::invalid_argument("name is no integer  name=" + name);
    }
    return value;
}

} // namespace

int QuelAlignment::compareByPos(const Transform& x, const Transform& y, const Vector3& offset)
{
    if (offset.x > 0.0f) {
        return order(x.localPosition().x, y.localPosition().x);
    }
    // The arguments are swapped to get descending order: heights 1 and 5 compare as 1, so the
    // higher item goes first.
    return order(y.localPosition().y, x.localPosition().y);
}

int QuelAlignment::compareByNameToInt(const Transform& x, const Transform& y, const Vector3& offset)
{
    return offset.x > 0.0f ? order(nameToInt(x), nameToInt(y)) : order(nameToInt(y), nameToInt(x));
}

void QuelAlignment::_alignment(std::vector<Transform*>& list, SortType sortType, const Vector3& offsetByRoot,
                               const Vector3& offset)
{
    switch (sortType) {
    case SortType::Pos:
        std::stable_sort(list.begin(), list.end(),
                         [&](Transform* a, Transform* b) { return compareByPos(*a, *b, offset) < 0; });
        break;
    case SortType::NameToInt: {
        // Each name is parsed once, ahead of the sort, so a bad name raises its exception while
        // the list still has its old order.
        std::unordered_map<const Transform*, int> numbers;
        for (Transform* t : list) {
            numbers.emplace(t, nameToInt(*t));
        }
        const bool ascending = offset.x > 0.0f;
        std::stable_sort(list.begin(), list.end(), [&](Transform* a, Transform* b) {
            return ascending ? numbers[a] < numbers[b] : numbers[b] < numbers[a];
        });
        break;
    }
    case SortType::Name: break;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->setLocalPosition(offset * static_cast<float>(i) + offsetByRoot);
    }
}

void QuelAlignment::alignment(std::vector<Transform*>& list, SortType sortType, const Vector3& offset)
{
    _alignment(list, sortType, Vector3(0.0f), offset);
}

void QuelAlignment::alignmentOnNegaDir(std::vector<Transform*>& list, SortType sortType, const Vector3& offset)
{
    // Three items at an offset of 2 start at -4 and land on -4, -2 and 0.
    float last = list.empty() ? 0.0f : static_cast<float>(list.size() - 1);
    _alignment(list, sortType, -offset * last, offset);
}

void QuelAlignment::updateItemsOnCenter(std::vector<Transform*>& list, SortType sortType, const Vector3& offset)
{
    // Three items at an offset of 2 start at -2 and land on -2, 0 and 2.
    float last = list.empty() ? 0.0f : static_cast<float>(list.size() - 1);
    _alignment(list, sortType, -offset * last * 0.5f, offset);
}

void QuelAlignment::rotateAround(std::vector<Transform*>& list, float angle, const Vector3& center,
                                 const Vector3& radius, bool nega)
{
    if (list.empty()) {
        return;
    }
    // Four items get 90 degrees each: 0, 90, 180 and 270. The empty list has returned above, so
    // the division has a nonzero count.
    if (angle == 0.0f) {
        angle = 360.0f / static_cast<float>(list.size());
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        Transform* t = list[i];
        // Position and rotation are reset first, since `rotateAround` turns the item from where it
        // stands; without this a second call would add to the first.
        t->setLocalPosition(radius);
        t->setLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        t->rotateAround(center, engine::math::kUp, angle * static_cast<float>(i));
        if (nega) {
            t->setForward(-t->forward());
        }
    }
}

} // namespace Quel
