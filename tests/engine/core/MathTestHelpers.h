/*
 * Lets tests compare vectors and rotations within a tolerance and explain a mismatch in full. The
 * two macros at the end hand their arguments to the predicate functions through GoogleTest, which
 * also passes the source text of each argument. The predicates measure one distance or angle and
 * use the `str` overloads to build the failure message.
 */
#pragma once

#include "engine/core/MathQuaternion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Comparisons of vectors and rotations that print both sides when they fail.

namespace mathtest {

inline std::string str(const engine::Vector3& v)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.7g, %.7g, %.7g)", v.x, v.y, v.z);
    return text;
}

inline std::string str(const engine::Quaternion& q)
{
    char text[128];
    std::snprintf(text, sizeof text, "(w %.7g, x %.7g, y %.7g, z %.7g)", q.w, q.x, q.y, q.z);
    return text;
}

inline ::testing::AssertionResult vec3Near(const char* aText, const char* bText, const char*,
                                           const engine::Vector3& a, const engine::Vector3& b,
                                           float tolerance)
{
    // The test is written as `<=` so that a NaN distance compares false and is reported as a
    // failure.
    if (glm::length(a - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << aText << " = " << str(a) << " but " << bText << " = " << str(b)
                                         << ", apart by " << glm::length(a - b) << " > " << tolerance;
}

/// Same rotation (q and -q are the same), to within `degrees`.
inline ::testing::AssertionResult sameRotation(const char* aText, const char* bText, const char*,
                                               const engine::Quaternion& a, const engine::Quaternion& b,
                                               float degrees)
{
    // The tolerance is in degrees, so `angle` has to return degrees too.
    float apart = engine::math::angle(a, b);
    if (apart <= degrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << aText << " = " << str(a) << " but " << bText << " = " << str(b)
                                         << ", " << apart << " degrees apart";
}

} // namespace mathtest

// The unnamed third text parameter of the predicates receives the spelling of the tolerance.
#define EXPECT_VEC3_NEAR(a, b, tolerance) EXPECT_PRED_FORMAT3(::mathtest::vec3Near, a, b, tolerance)
#define EXPECT_SAME_ROTATION(a, b, degrees) EXPECT_PRED_FORMAT3(::mathtest::sameRotation, a, b, degrees)
