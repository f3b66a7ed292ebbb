/*
 * Checks how two materials' values are merged when their combine rules differ. The cases show the
 * order of strength: Average, Minimum, Multiply, Maximum.
 */
#include "engine/physics/PhysicMaterial.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct CombineCase {
    PhysicMaterialCombine a;
    PhysicMaterialCombine b;
    // Average gives 0.5, Minimum 0.2, Multiply 0.16 and Maximum 0.8.
    float expected; ///< for the values 0.2 and 0.8
};

class Combine : public ::testing::TestWithParam<CombineCase> {};

TEST_P(Combine, TheStrongerRuleOfTheTwoWins)
{
    const CombineCase& c = GetParam();
    EXPECT_FLOAT_EQ(PhysicMaterial::combine(0.2f, c.a, 0.8f, c.b), c.expected);
    // Value and rule swap sides together, so the result must not depend on which material comes
    // first.
    EXPECT_FLOAT_EQ(PhysicMaterial::combine(0.8f, c.b, 0.2f, c.a), c.expected);
}

using M = PhysicMaterialCombine;
INSTANTIATE_TEST_SUITE_P(Rules, Combine,
                         ::testing::Values(CombineCase{M::Average, M::Average, 0.5f},
                                           CombineCase{M::Average, M::Minimum, 0.2f},
                                           CombineCase{M::Minimum, M::Multiply, 0.16f},
                                           CombineCase{M::Multiply, M::Maximum, 0.8f},
                                           CombineCase{M::Average, M::Maximum, 0.8f}));

} // namespace
