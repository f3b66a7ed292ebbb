#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Quel {

/// Lays a list of objects out along a line or around a ring, by local position.
class QuelAlignment {
public:
    enum class SortType { Name = 0, Pos = 1, NameToInt = 2 };

    /// Item i at `offset` times i.
    static void alignment(std::vector<engine::Transform*>& list, SortType sortType, const engine::Vector3& offset);
    /// Sorts the list in place (Name keeps its order; ties keep theirs), then puts item i at
    /// `offset` times i plus `offsetByRoot`. NameToInt raises std::invalid_argument, before anything
    /// moves, when a name is no integer.
    static void _alignment(std::vector<engine::Transform*>& list, SortType sortType,
                           const engine::Vector3& offsetByRoot, const engine::Vector3& offset);
    /// The last item at the origin, the first at the far end.
    static void alignmentOnNegaDir(std::vector<engine::Transform*>& list, SortType sortType,
                                   const engine::Vector3& offset);
    /// The row centred on the origin.
    static void updateItemsOnCenter(std::vector<engine::Transform*>& list, SortType sortType,
                                    const engine::Vector3& offset);

    /// With offset.x > 0 ascending by local x, otherwise descending by local y (top first): -1, 0
    /// or 1.
    static int compareByPos(const engine::Transform& x, const engine::Transform& y, const engine::Vector3& offset);
    /// The names as integers, ascending with offset.x > 0, otherwise descending.
    static int compareByNameToInt(const engine::Transform& x, const engine::Transform& y,
                                  const engine::Vector3& offset);

    /// Item i at local position `radius` and no local rotation, then turned about the world point
    /// `center` around world up by `angle` times i degrees (an angle of 0 spreads the items evenly);
    /// with `nega` each then faces the other way.
    static void rotateAround(std::vector<engine::Transform*>& list, float angle, const engine::Vector3& center,
                             const engine::Vector3& radius, bool nega);
};

} // namespace Quel
