// Vector2 and Vector4: normalisation in place, conversions, the shared
// comparisons, hashes and index errors.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Math/ValueTypeTestSupport.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Tests/Support/ScriptText.h"

namespace Vector2And4Tests
{
    using namespace TarvoEngine;
    using ValueTypes::RaisesIndexOutOfRange;
    using ValueTypes::Same;

    using ValueTypes::kNaN;

    // Each row goes through both forms: get_normalized, which returns the unit vector, and
    // Normalize, which overwrites its receiver. The two must agree on the cut-off as well as on
    // ordinary vectors.
    TEST(Vector2, NormalizeChangesTheReceiverAndCutsOffShortAndNaNVectors)
    {
        // A length of 1e-5 still counts as zero and 2e-5 does not. A NaN length also gives zero,
        // because no comparison with NaN holds.
        const struct
        {
            Vector2 v, expected;
        } cases[] = {
            { Vector2(3, 4), Vector2(0.6f, 0.8f) },
            { Vector2(0, 1e-5f), Vector2(0, 0) },
            { Vector2(kNaN, 0), Vector2(0, 0) },
            { Vector2(-2e-5f, 0), Vector2(-1, 0) },
        };
        for (const auto& c : cases)
        {
            EXPECT_TRUE(Same(c.expected, c.v.get_normalized())) << c.v.x << ", " << c.v.y;
            // Normalize writes to its receiver, so it works on a copy and the const row stays
            // whole for the failure message.
            Vector2 receiver = c.v;
            receiver.Normalize();
            EXPECT_TRUE(Same(c.expected, receiver)) << c.v.x << ", " << c.v.y;
        }
        // A zero vector has no direction; the expected 90 is the arccosine of a zero dot product.
        EXPECT_EQ(90, Vector2::Angle(Vector2(0, 0), Vector2(1, 0)));
        EXPECT_NEAR(180, Vector2::Angle(Vector2(2, 0), Vector2(-1, 0)), 1e-4f);
        EXPECT_EQ(5, Vector2::Distance(Vector2(1, 1), Vector2(4, 5)));
        // t is clamped: without that, -1 would extrapolate to (-3, -2) instead of staying at the
        // start.
        EXPECT_TRUE(Same(Vector2(1, 2), Vector2::Lerp(Vector2(1, 2), Vector2(5, 6), -1)));
        EXPECT_TRUE(Same(Vector2(3, 4), Vector2::Lerp(Vector2(1, 2), Vector2(5, 6), 0.5f)));
    }

    TEST(Vector2, ConvertsToAndFromVector3)
    {
        // Widening fills z with 0; narrowing drops z, here the 3.
        EXPECT_TRUE(Same(Vector3(1, 2, 0), Vector2::op_Implicit(Vector2(1, 2))));
        EXPECT_TRUE(Same(Vector2(1, 2), Vector2::op_Implicit(Vector3(1, 2, 3))));
        EXPECT_TRUE(Same(Vector2(0, 0), Vector2::get_zero()));
    }

    TEST(Vector2, ComparesTolerantlyWithOperatorsAndExactlyWhenBoxed)
    {
        ScriptFrameScope frame;
        // The operators accept a distance just under 1e-5 and reject 1e-5 itself.
        EXPECT_TRUE(Vector2(0, 0) == Vector2(0, 9.9999e-6f));
        EXPECT_FALSE(Vector2(0, 0) == Vector2(0, 1e-5f));
        EXPECT_TRUE(Vector2(kNaN, 0) != Vector2(kNaN, 0));
        // The same pair that == accepts above is unequal once boxed, since Equals has no
        // tolerance.
        EXPECT_FALSE(Vector2(0, 0).Equals(AsObject(Vector2(0, 9.9999e-6f))));
        // Exact does not mean bitwise: -0 equals +0, and NaN equals NaN, which == denies.
        EXPECT_TRUE(Vector2(-0.0f, kNaN).Equals(AsObject(Vector2(0.0f, kNaN))));
        // The boxed type has to match too, even though (1, 2) converts to this very Vector3.
        EXPECT_FALSE(Vector2(1, 2).Equals(AsObject(Vector3(1, 2, 0))));
        // A dictionary keyed by boxed vectors finds +0 under -0.
        Ref<Dictionary<Ref<ScriptObject>, int32_t>> seen = New<Dictionary<Ref<ScriptObject>, int32_t>>();
        seen->Add(AsObject(Vector2(0.0f, 1)), 7);
        int32_t found = 0;
        // The lookup succeeds only if hash and equality both treat the zeros alike; their bit
        // patterns, 0x00000000 and 0x80000000, differ. found starts at 0, so the 7 must come from
        // the entry.
        EXPECT_TRUE(seen->TryGetValue(AsObject(Vector2(-0.0f, 1)), found));
        EXPECT_EQ(7, found);
        // h(x) ^ (h(y) << 2): -2 = 0xC0000000, -0.5 = 0xBF000000.
        EXPECT_EQ(static_cast<int32_t>(0xC0000000u ^ (0xBF000000u << 2)), Vector2(-2, -0.5f).GetHashCode());
        EXPECT_EQ("(0.60, -0.80)", ScriptText(Vector2(0.6f, -0.8f).ToString()));
    }

    TEST(Vector4, SharesTheVectorRules)
    {
        ScriptFrameScope frame;
        // The two w differences are about 5e-6 and 1.15e-5, one on either side of the 1e-5 limit.
        EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.000005f));
        EXPECT_FALSE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.0000115f));
        EXPECT_FALSE(Vector4(kNaN, 2, 3, 4) == Vector4(kNaN, 2, 3, 4));
        EXPECT_EQ(30, Vector4::SqrMagnitude(Vector4(1, 2, 3, 4)));
        EXPECT_EQ(5, Vector4(3, 0, 4, 0).get_magnitude());
        EXPECT_TRUE(Same(Vector4(0.5f, 1, 1.5f, 2), Vector4(1, 2, 3, 4) / 2));
        // h(x) ^ (h(y) << 2) ^ (h(z) >> 2) ^ (h(w) >> 1): 1 = 0x3F800000, -1 = 0xBF800000.
        const int32_t h1 = 0x3F800000, hMinus1 = static_cast<int32_t>(0xBF800000u);
        // hMinus1 is signed, so its right shifts copy the sign bit: >> 2 gives 0xEFE00000 and >> 1
        // gives 0xDFC00000. With 0x3F800000 and 0xFE000000 the whole comes to 0xF1A00000.
        EXPECT_EQ(h1 ^ static_cast<int32_t>(0x3F800000u << 2) ^ (hMinus1 >> 2) ^ (hMinus1 >> 1), Vector4(1, 1, -1, -1).GetHashCode());
        EXPECT_TRUE(Vector4(0.0f, 0, 0, kNaN).Equals(AsObject(Vector4(-0.0f, 0, 0, kNaN))));
        // Vector4 prints three decimals where Vector2 prints two.
        EXPECT_EQ("(1.000, -2.000, 0.500, 0.000)", ScriptText(ObjectToString(AsObject(Vector4(1, -2, 0.5f, 0)))));
    }

    TEST(Vector2, IndexingOutsideTheComponentsRaisesAndLeavesTheVector)
    {
        ScriptFrameScope frame;
        Vector2 v2(1, 2);
        Vector4 v4(1, 2, 3, 4);
        v2.set_Item(1, 5);
        v4.set_Item(3, 8);
        EXPECT_EQ(5, v2.get_Item(1));
        EXPECT_EQ(8, v4.get_Item(3));
        // 2 is the first index past y and -1 the first below x; the 9 would show up below if a
        // rejected write went through.
        for (int32_t index : { 2, -1 })
        {
            EXPECT_TRUE(RaisesIndexOutOfRange([&] { v2.set_Item(index, 9); })) << index;
            EXPECT_TRUE(RaisesIndexOutOfRange([&] { v2.get_Item(index); })) << index;
        }
        EXPECT_TRUE(RaisesIndexOutOfRange([&] { v4.set_Item(4, 9); }));
        EXPECT_TRUE(Same(Vector2(1, 5), v2));
        EXPECT_TRUE(Same(Vector4(1, 2, 3, 8), v4));
    }
}
