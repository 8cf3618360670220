#pragma once
// Lane-by-lane comparison of four-lane vectors for the animator tests.
#include <gtest/gtest.h>

#include "Runtime/Animation/Motus/Math/Float4.h"

namespace Float4TestSupport
{
inline void ExpectNear4(motus::float4 expected, motus::float4 actual, float tolerance)
{
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(expected[lane], actual[lane], tolerance) << "lane " << lane;
}
}
