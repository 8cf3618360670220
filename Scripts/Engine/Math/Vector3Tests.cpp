// Vector3: its tolerant and exact comparisons, hashing, normalisation,
// interpolation, projection and indexing.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/ValueTypeTestSupport.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace
{
    using TarvoEngine::Vector3;

    using TarvoEngine::ValueTypes::kNaN;

    using TarvoEngine::ValueTypes::Print;
    using TarvoEngine::ValueTypes::RaisesIndexOutOfRange;
    using TarvoEngine::ValueTypes::Same;

    // Runs == and != on each pair, because the two operators evaluate the tolerance separately and
    // must stay exact opposites, NaN included.
    TEST(Vector3, EqualityIsTolerantBelowOneHundredThousandthAndFalseAtIt)
    {
        // 3.00001f is stored as 3 + 42 * 2^-22, about 1.0014e-5 above 3, so the third pair falls
        // just outside the tolerance.
        const struct
        {
            Vector3 a, b;
            bool equal;
        } cases[] = {
            { Vector3(0, 0, 0), Vector3(9.9999e-6f, 0, 0), true },
            { Vector3(0, 0, 0), Vector3(1e-5f, 0, 0), false },
            { Vector3(1, 2, 3), Vector3(1, 2, 3.00001f), false },
            { Vector3(5, 5, 5), Vector3(5, 5, 5), true },
            { Vector3(kNaN, 0, 0), Vector3(kNaN, 0, 0), false },
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.equal, c.a == c.b) << Print(c.a) << " == " << Print(c.b);
            // != is "not less than": true, not false, when the distance is NaN.
            EXPECT_EQ(!c.equal, c.a != c.b) << Print(c.a) << " != " << Print(c.b);
        }
    }

    // Boxed equality has no tolerance, and values it calls equal must share a hash code, or hashed
    // collections would lose them.
    TEST(Vector3, BoxedEqualsIsExactAndEqualValuesHashAlike)
    {
        ScriptFrameScope frame;
        // The next float after 1 is 2^-23, about 1.2e-7, away: well inside the tolerance of ==,
        // yet different for Equals.
        const float next = std::nextafter(1.0f, 2.0f);
        const struct
        {
            Vector3 a, b;
            bool equal;
        } cases[] = {
            { Vector3(1, 2, 3), Vector3(1, 2, 3), true },
            { Vector3(1, 2, 3), Vector3(next, 2, 3), false },
            { Vector3(kNaN, 2, 3), Vector3(kNaN, 2, 3), true },
            { Vector3(0.0f, -0.0f, 1), Vector3(-0.0f, 0.0f, 1), true },
        };
        for (const auto& c : cases)
        {
            const Ref<ScriptObject> a = AsObject(c.a), b = AsObject(c.b);
            // Found by name, as boxing and the collections find them.
            EXPECT_EQ(c.equal, ObjectEquals(a, b)) << Print(c.a) << " vs " << Print(c.b);
            // The direct call must give the same answer as the lookup through the boxed object.
            EXPECT_EQ(c.equal, c.a.Equals(b)) << Print(c.a) << " vs " << Print(c.b);
            // Hashes are compared for equal pairs only; unequal vectors may share a hash.
            if (c.equal)
            {
                EXPECT_EQ(ObjectGetHashCode(a), ObjectGetHashCode(b)) << Print(c.a);
            }
        }
        // Color's leading three floats match the vector's, so only the type check can tell the two
        // apart.
        EXPECT_FALSE(Vector3(1, 0, 0).Equals(AsObject(TarvoEngine::Color{ 1, 0, 0, 0 })));
        // A null reference is unequal even to the zero vector, and does not raise.
        EXPECT_FALSE(Vector3(0, 0, 0).Equals(Ref<ScriptObject>()));
        // h(x) ^ (h(y) << 2) ^ (h(z) >> 2), with arithmetic right shifts.
        // -1 = 0xBF800000, 2 = 0x40000000, -4 = 0xC0800000.
        const int32_t expected = static_cast<int32_t>(0xBF800000u ^ (0x40000000u << 2) ^ 0xF0200000u);
        // 0x40000000 << 2 leaves nothing in 32 bits, so y drops out here and the result is
        // 0xBF800000 ^ 0xF0200000 = 0x4FA00000. A logical shift of z would give 0x30200000 instead
        // of 0xF0200000.
        EXPECT_EQ(expected, Vector3(-1, 2, -4).GetHashCode());
        EXPECT_EQ("(1.00, -2.50, 0.00)", std::string(ScriptStringToUTF8(ObjectToString(AsObject(Vector3(1, -2.5f, 0)))).c_str()));
    }

    // The static Normalize and the get_normalized property must agree on each row.
    TEST(Vector3, NormalizeCutsOffAtOneHundredThousandthAndNaN)
    {
        // The length must exceed 1e-5: exactly 1e-5 gives zero, while 1.1e-5 scales up to a full
        // unit vector. A NaN length fails the comparison and gives zero too.
        const struct
        {
            Vector3 v, expected;
        } cases[] = {
            { Vector3(0, 3, 4), Vector3(0, 0.6f, 0.8f) },
            { Vector3(1e-5f, 0, 0), Vector3(0, 0, 0) },
            { Vector3(1.1e-5f, 0, 0), Vector3(1, 0, 0) },
            { Vector3(kNaN, 1, 0), Vector3(0, 0, 0) },
        };
        for (const auto& c : cases)
        {
            EXPECT_TRUE(Same(c.expected, Vector3::Normalize(c.v))) << Print(c.v) << " -> " << Print(Vector3::Normalize(c.v));
            EXPECT_TRUE(Same(c.expected, c.v.get_normalized())) << Print(c.v);
        }
        Vector3 receiver(0, 3, 4);
        // The result is dropped on purpose: reading the property must leave the receiver at (0, 3,
        // 4), whereas Scale below changes it in place.
        receiver.get_normalized();
        EXPECT_TRUE(Same(Vector3(0, 3, 4), receiver));
        receiver.Scale(Vector3(2, -1, 0.5f));
        EXPECT_TRUE(Same(Vector3(0, -3, 2), receiver));
    }

    TEST(Vector3, InterpolationAndProjectionHandleTheirEdges)
    {
        // The differences b - a are -5, -1.5 and 4, all exact in float, so the interpolation
        // results can be compared without a tolerance.
        const Vector3 a(1, 2, 3), b(-4, 0.5f, 7);
        // t = -1 and t = 1.5 are clamped to the two ends; a NaN t is not caught by the clamp and
        // reaches the components.
        EXPECT_TRUE(Same(a, Vector3::Lerp(a, b, -1)));
        EXPECT_TRUE(Same(b, Vector3::Lerp(a, b, 1.5f)));
        EXPECT_TRUE(std::isnan(Vector3::Lerp(a, b, kNaN).x));
        EXPECT_TRUE(Same(Vector3(-1.5f, 1.25f, 5), Vector3::Lerp(a, b, 0.5f)));
        // Past the target: the target itself, not current + delta.
        const Vector3 from(0.1f, 0.2f, 0.3f), to(0.7f, -0.3f, 0.9f);
        EXPECT_TRUE(Same(to, Vector3::MoveTowards(from, to, 10)));
        // The step is a distance, not a fraction: 3 of the 10 units, and a negative step goes
        // backwards.
        EXPECT_TRUE(Same(Vector3(3, 0, 0), Vector3::MoveTowards(Vector3(0, 0, 0), Vector3(10, 0, 0), 3)));
        EXPECT_TRUE(Same(Vector3(-2, 0, 0), Vector3::MoveTowards(Vector3(0, 0, 0), Vector3(10, 0, 0), -2)));
        // Projecting on a zero vector returns zero instead of dividing by zero. The next case uses
        // a normal of length 5, which must not scale the result: 5 * 10 / 25 = 2.
        EXPECT_TRUE(Same(Vector3(0, 0, 0), Vector3::Project(a, Vector3(0, 0, 0))));
        EXPECT_TRUE(Same(Vector3(0, 2, 0), Vector3::Project(a, Vector3(0, 5, 0))));
        // The zero vector normalises to zero, so the dot product is 0 and the angle exactly 90.
        EXPECT_EQ(90, Vector3::Angle(Vector3(0, 0, 0), a));
        EXPECT_NEAR(45, Vector3::Angle(Vector3(1, 0, 0), Vector3(1, 1, 0)), 1e-4f);
        EXPECT_EQ(5, Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)));
        EXPECT_TRUE(Same(Vector3(-4, 0.5f, 3), Vector3::Min(a, b)));
        EXPECT_TRUE(Same(Vector3(1, 2, 7), Vector3::Max(a, b)));
        // Per component Mathf.Min and Max: a NaN in a gives b's component.
        EXPECT_TRUE(Same(Vector3(2, 1, 0), Vector3::Min(Vector3(kNaN, 1, 0), Vector3(2, 3, 1))));
        EXPECT_TRUE(Same(Vector3(2, 3, 1), Vector3::Max(Vector3(kNaN, 1, 0), Vector3(2, 3, 1))));
        // x cross y is +z, which fixes the sign convention.
        EXPECT_TRUE(Same(Vector3(0, 0, 1), Vector3::Cross(Vector3(1, 0, 0), Vector3(0, 1, 0))));
        // Worked out: 2 * 7 - 3 * 0.5 = 12.5, 3 * -4 - 1 * 7 = -19 and 1 * 0.5 - 2 * -4 = 8.5.
        EXPECT_TRUE(Same(Vector3(12.5f, -19, 8.5f), Vector3::Cross(a, b)));
    }

    TEST(Vector3, SlerpAndRotateTowardsGoThroughTheirInternalCalls)
    {
        // Halfway along the arc both components are the cosine of 45 degrees; a straight Lerp
        // would give 0.5 each.
        const Vector3 halfway = Vector3::Slerp(Vector3(1, 0, 0), Vector3(0, 1, 0), 0.5f);
        EXPECT_NEAR(0.70710678f, halfway.x, 1e-6f);
        EXPECT_NEAR(0.70710678f, halfway.y, 1e-6f);
        // Beyond 1, t acts as 1. The two calls are compared with each other, so no value for the
        // end point is assumed.
        EXPECT_TRUE(Same(Vector3::Slerp(Vector3(1, 0, 0), Vector3(0, 2, 0), 1), Vector3::Slerp(Vector3(1, 0, 0), Vector3(0, 2, 0), 2)));
        // A quarter turn is just enough to reach the target, and both lengths are 1, so a
        // magnitude step of 0 does not hold it back.
        const Vector3 turned = Vector3::RotateTowards(Vector3(1, 0, 0), Vector3(0, 0, 1), 3.14159265f / 2, 0);
        EXPECT_NEAR(1, turned.z, 1e-6f);
    }

    TEST(Vector3, IndexingOutsideTheComponentsRaisesAndLeavesTheVector)
    {
        ScriptFrameScope frame;
        Vector3 v(1, 2, 3);
        EXPECT_EQ(3, v.get_Item(2));
        v.set_Item(1, 5);
        EXPECT_TRUE(Same(Vector3(1, 5, 3), v));
        // 3 is the first index past z and -1 the first below x. The check after the loop shows
        // that none of the rejected writes left a 9 behind.
        for (int32_t index : { 3, -1 })
        {
            EXPECT_TRUE(RaisesIndexOutOfRange([&] { v.set_Item(index, 9); })) << index;
            EXPECT_TRUE(RaisesIndexOutOfRange([&] { v.get_Item(index); })) << index;
        }
        EXPECT_TRUE(Same(Vector3(1, 5, 3), v));
    }
}
