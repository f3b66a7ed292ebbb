/*
 * Non-template draws from the engine's shared random source.
 */
#include "foundation/helpers/RandomExt.h"

namespace Quel {

int RandomExt::weightedChoice(std::span<const int> nWeights)
{
    return weightedChoiceIndex(nWeights, [](int w) { return w; });
}

bool RandomExt::splitChance()
{
    return engine::Random::range(0, 2) == 0;
}

bool RandomExt::chance(int nProbabilityFactor, int nProbabilitySpace)
{
    // With 3 and 10 the draws 0, 1 and 2 succeed.
    return engine::Random::range(0, nProbabilitySpace) < nProbabilityFactor;
}

} // namespace Quel
