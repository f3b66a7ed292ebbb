#pragma once

#include "foundation/core/Singleton.h"

#include <cstdint>
#include <vector>

namespace engine {
template <class T>
class Type;
}

namespace Quel {

/// The alliances between actor teams, as bit flags: a pair lists two teams that are allies, both
/// ways, and every team is its own ally.
class TeamInfo : public Singleton<TeamInfo> {
public:
    enum ID : int {
        TeamA = 1,
        TeamB = 2,
        TeamC = 4,
        TeamD = 8,
        TeamE = 16,
        TeamF = 32,
        TeamG = 64,
        TeamH = 128,
    };
    static constexpr int _MaxTeamCount = 8;

    struct AllyInfo {
        ID teamL = TeamA;
        ID teamR = TeamA;
        static void reflect(engine::Type<AllyInfo>& type);
    };

    std::vector<AllyInfo> allyInfos;
    /// teamL | teamR of each pair, made in the creation step.
    std::vector<int> allyMasks;

    /// Asks the registered table; without one a team is allied only with itself.
    static bool isAlly(ID l, ID r);

    /// A second table is removed without a report.
    void doubleHandle() override;

    static void reflect(engine::Type<TeamInfo>& type);

protected:
    void awake() override;
};

/// The alliances as a directed table of team numbers: a pair (self, target) says that self counts
/// target as an ally; a team is its own ally only when (T, T) is listed.
class TeamInfo2 : public Singleton<TeamInfo2> {
public:
    enum ID : uint8_t {
        TeamA = 0,
        TeamB = 1,
        TeamC = 2,
        TeamD = 3,
        TeamE = 4,
        TeamF = 5,
        TeamG = 6,
        TeamH = 7
    };

    struct AllyInfo {
        ID teamL = TeamA;
        ID teamR = TeamA;
        static void reflect(engine::Type<AllyInfo>& type);
    };

    std::vector<AllyInfo> allyInfos;
    /// teamL << 16 | teamR of each pair.
    std::vector<int> allyMasks;

    /// Asks the registered table; false without one.
    static bool isAlly(ID self, ID target);

    static void reflect(engine::Type<TeamInfo2>& type);

protected:
    void awake() override;
};

} // namespace Quel
