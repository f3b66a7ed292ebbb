#pragma once

#include <cstdint>

// Linking AllocationCounter.cpp into a test binary replaces the global operator new and delete with
// ones that count every heap allocation, for tests that check a frame allocates nothing.
namespace testing_support {
uint64_t allocationCount();
}
