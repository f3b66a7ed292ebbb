/*
 * Answers whether two teams are allied by searching a list of integer keys that awake() builds
 * from the configured pairs. TeamInfo joins two flags with a bitwise or, which forgets their
 * order; TeamInfo2 packs two numbers into separate halves, which keeps it. The static queries read
 * the registered singleton, so pairs changed after awake() have no effect on them.
 */
#include "foundation/core/TeamInfo.h"

#include "engine/core/Type.h"

#include <algorithm>

REGISTER_TYPE(Quel::TeamInfo);
REGISTER_TYPE(Quel::TeamInfo::AllyInfo);
// The names and numbers repeat the enum in the header and must be kept in step with it.
REGISTER_FLAGS(Quel::TeamInfo::ID, {"TeamA", 1}, {"TeamB", 2}, {"TeamC", 4}, {"TeamD", 8}, {"TeamE", 16},
               {"TeamF", 32}, {"TeamG", 64}, {"TeamH", 128});
REGISTER_TYPE(Quel::TeamInfo2);
REGISTER_TYPE(Quel::TeamInfo2::AllyInfo);
REGISTER_ENUM(Quel::TeamInfo2::ID, {"TeamA", 0}, {"TeamB", 1}, {"TeamC", 2}, {"TeamD", 3}, {"TeamE", 4},
              {"TeamF", 5}, {"TeamG", 6}, {"TeamH", 7});

namespace Quel {

namespace {
bool listed(const std::vector<int>& masks, int mask)
{
    return std::find(masks.begin(), masks.end(), mask) != masks.end();
}
} // namespace

void TeamInfo::AllyInfo::reflect(engine::Type<AllyInfo>& type)
{
    type.field("teamL", &AllyInfo::teamL).field("teamR", &AllyInfo::teamR);
}

void TeamInfo::reflect(engine::Type<TeamInfo>& type)
{
    type.field("allyInfos", &TeamInfo::allyInfos)
        .field("allyMasks", &TeamInfo::allyMasks)
        .method("isAlly", &TeamInfo::isAlly)
        .nested<AllyInfo>();
}

void TeamInfo::awake()
{
    Singleton::awake();
    // The list is also a reflected field, so anything it already holds is dropped before the
    // rebuild.
    allyMasks.clear();
    for (const AllyInfo& pair : allyInfos) {
        allyMasks.push_back(pair.teamL | pair.teamR);
    }
}

void TeamInfo::doubleHandle()
{
    engine::destroy(this);
}

bool TeamInfo::isAlly(ID l, ID r)
{
    if (l == r) {
        return true;
    }
    const TeamInfo* table = singleton();
    // A pair of TeamA (1) and TeamC (4) is stored as 5, and asking either way round gives 5. This
    // relies on each argument being a single flag.
    return table && listed(table->allyMasks, l | r);
}

void TeamInfo2::AllyInfo::reflect(engine::Type<AllyInfo>& type)
{
    type.field("teamL", &AllyInfo::teamL).field("teamR", &AllyInfo::teamR);
}

void TeamInfo2::reflect(engine::Type<TeamInfo2>& type)
{
    type.field("allyInfos", &TeamInfo2::allyInfos)
        .field("allyMasks", &TeamInfo2::allyMasks)
        .method("isAlly", &TeamInfo2::isAlly)
        .nested<AllyInfo>();
}

void TeamInfo2::awake()
{
    Singleton::awake();
    allyMasks.clear();
    for (const AllyInfo& pair : allyInfos) {
        // The pair (TeamB, TeamC) gives 1 << 16 | 2 = 65538, while (TeamC, TeamB) gives 131073, so
        // an alliance both ways needs two pairs.
        allyMasks.push_back(static_cast<int>(pair.teamL) << 16 | static_cast<int>(pair.teamR));
    }
}

bool TeamInfo2::isAlly(ID self, ID target)
{
    const TeamInfo2* table = singleton();
    return table && listed(table->allyMasks, static_cast<int>(self) << 16 | static_cast<int>(target));
}

} // namespace Quel
