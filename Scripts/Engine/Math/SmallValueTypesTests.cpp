// Colours, rectangles, boxes, planes, rays and index ranges: conversions,
// edges, ordering, equality and the ray-plane crossing.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/Plane.h"
#include "Scripts/Engine/Math/RangeInt.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/ValueTypeTestSupport.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Tests/Support/ScriptText.h"

namespace SmallValueTypesTests
{
    using namespace TarvoEngine;
    using ValueTypes::Same;
    using Plane = TarvoEngine::Plane;
    using Ray = TarvoEngine::Ray;

    using ValueTypes::kNaN;

    TEST(Color32, ConvertsFromColorByClampingAndTruncating)
    {
        // Channels are clamped to 0..1, scaled by 255 and cut to whole numbers: 0.5 gives 127.5
        // and so 127, and 0.0039 gives 0.9945 and so 0, while 0.004 gives 1.02 and so 1. NaN comes
        // out as 0.
        const struct
        {
            Color color;
            Color32 expected;
        } cases[] = {
            { Color(0.5f, 1.5f, -1, kNaN), Color32(127, 255, 0, 0) },
            { Color(1, 1, 1, 1), Color32(255, 255, 255, 255) },
            { Color(0.999f, 0.004f, 0.0039f, 0.2f), Color32(254, 1, 0, 51) },
        };
        for (const auto& c : cases)
            EXPECT_TRUE(Same(c.expected, Color32::op_Implicit(c.color))) << c.color.r << ", " << c.color.g << ", " << c.color.b << ", " << c.color.a;
        // The way back divides by 255. Same compares bits, so 51 / 255 has to land exactly on the
        // float 0.2f.
        EXPECT_TRUE(Same(Color(1, 0, 51 / 255.0f, 0.2f), Color32::op_Implicit(Color32(255, 0, 51, 51))));
    }

    TEST(Color, OperatorsCompareTolerantlyAndEqualsExactly)
    {
        // The tests that box values or build strings open this scope first and hold it to their
        // end; the purely numeric ones do without it.
        ScriptFrameScope frame;
        const Color red(1, 0, 0, 1), almostRed(1, 0, 0, 0.999999f);
        // The alphas differ by about 1e-6, which the operators forgive and Equals does not. The
        // gap of 0.01 further down is too wide for the operators as well.
        EXPECT_TRUE(Color::op_Equality(red, almostRed));
        EXPECT_FALSE(Color::op_Inequality(red, almostRed));
        EXPECT_FALSE(red.Equals(AsObject(almostRed)));
        EXPECT_TRUE(red.Equals(AsObject(Color::get_red())));
        // The four floats match, but Equals also requires the boxed type to be Color. The hash
        // covers the floats alone, which is why the equivalent Vector4 hashes the same.
        EXPECT_FALSE(red.Equals(AsObject(Vector4(1, 0, 0, 1))));
        EXPECT_FALSE(Color::op_Equality(red, Color(1, 0, 0, 0.99f)));
        EXPECT_EQ(Vector4(1, 0, 0, 1).GetHashCode(), red.GetHashCode());
        EXPECT_TRUE(Same(Color(0.5f, 0.5f, 0, 1), Color::Lerp(red, Color::get_green(), 0.5f)));
        // A factor of 7 is clamped to 1, so the result is exactly the end colour and does not
        // overshoot.
        EXPECT_TRUE(Same(Color::get_green(), Color::Lerp(red, Color::get_green(), 7)));
        // Arithmetic leaves channels unclamped and treats alpha like the others: 1 + 1 stays 2,
        // and the subtraction below goes down to -1.
        EXPECT_TRUE(Same(Color(2, 1, 1, 2), Color::op_Addition(red, Color::get_white())));
        EXPECT_TRUE(Same(Color(0, -1, -1, 0), Color::op_Subtraction(red, Color::get_white())));
        EXPECT_TRUE(Same(Color(0.5f, 0, 0, 0.5f), Color::op_Multiply(red, 0.5f)));
        // Yellow is not the plain mix of full red and green: its green is about 0.92 and its blue
        // about 0.016.
        EXPECT_EQ(235.0f / 255.0f, Color::get_yellow().g);
        EXPECT_EQ(4.0f / 255.0f, Color::get_yellow().b);
        EXPECT_EQ("(r 1.000, g 0.000, b 0.000, a 1.000)", ScriptText(ObjectToString(AsObject(red))));
        EXPECT_EQ("(r 127, g 255, b 0, a 9)", ScriptText(ObjectToString(AsObject(Color32(127, 255, 0, 9)))));
    }

    TEST(Bounds, EncapsulateGrowsJustEnoughAndEqualityIsTolerantPerVector)
    {
        ScriptFrameScope frame;
        Bounds box;
        // The second argument is the full size, so the box spans -1 to 1 on each axis and its
        // extents are 1.
        box.Ctor(Vector3(0, 0, 0), Vector3(2, 2, 2));
        // Only x has to grow: the span becomes -1 to 3, which moves the centre to 1 and the extent
        // to 2. y and z stay as they were.
        box.Encapsulate(Vector3(3, 0, 0));
        EXPECT_TRUE(Same(Vector3(1, 0, 0), box.get_center()));
        EXPECT_TRUE(Same(Vector3(2, 1, 1), box.get_extents()));
        EXPECT_TRUE(Same(Vector3(-1, -1, -1), box.get_min()));
        EXPECT_TRUE(Same(Vector3(4, 2, 2), box.get_size()));
        // A point already inside changes nothing.
        box.Encapsulate(Vector3(0, 0, 0));
        EXPECT_TRUE(Same(Vector3(2, 1, 1), box.get_extents()));

        Bounds nudged = box;
        // The centres are 9e-6 apart, just under the 1e-5 at which vectors stop comparing equal.
        // Equals works exactly and tells the boxes apart.
        nudged.set_center(Vector3(1, 0, 9e-6f));
        EXPECT_TRUE(Bounds::op_Equality(box, nudged));
        EXPECT_FALSE(box.Equals(AsObject(nudged)));
        // Centre and extents are compared separately, so an extents gap of 1e-4 is enough to make
        // the boxes unequal although the centres still pass.
        nudged.set_extents(Vector3(2, 1, 1.0001f));
        EXPECT_TRUE(Bounds::op_Inequality(box, nudged));
        EXPECT_TRUE(box.Equals(AsObject(box)));
        // The shift is done on an unsigned value so that high bits simply drop off. The call below
        // takes the boxed route, which must reach the hash of Bounds itself.
        const int32_t expectedHash = box.m_Center.GetHashCode() ^ static_cast<int32_t>(static_cast<uint32_t>(box.m_Extents.GetHashCode()) << 2);
        EXPECT_EQ(expectedHash, ObjectGetHashCode(AsObject(box)));
        EXPECT_EQ("(center (1.00, 0.00, 0.00), extents (2.00, 1.00, 1.00))", ScriptText(ObjectToString(AsObject(box))));
    }

    TEST(Rect, ContainsTheMinimumEdgesButNotTheMaximumOnes)
    {
        // A rectangle is half open: x = 0 is in and x = 10 is out. NaN fails every ordered
        // comparison and so is outside. The last row has a negative width, and Contains does not
        // reorder its edges, so no point can be at or past 10 and also below 0.
        const struct
        {
            Rect rect;
            Vector2 point;
            bool inside;
        } cases[] = {
            { Rect(0, 0, 10, 10), Vector2(0, 0), true },
            { Rect(0, 0, 10, 10), Vector2(9.999f, 9.999f), true },
            { Rect(0, 0, 10, 10), Vector2(10, 5), false },
            { Rect(0, 0, 10, 10), Vector2(5, 10), false },
            { Rect(0, 0, 10, 10), Vector2(-0.001f, 5), false },
            { Rect(0, 0, 10, 10), Vector2(kNaN, 5), false },
            { Rect(10, 0, -10, 10), Vector2(5, 5), false },
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.inside, c.rect.Contains(c.point)) << c.point.x << ", " << c.point.y;
            // The Vector3 overload ignores z; 99 must not change the answer.
            EXPECT_EQ(c.inside, c.rect.Contains(Vector3(c.point.x, c.point.y, 99))) << c.point.x << ", " << c.point.y;
        }
    }

    TEST(Rect, EdgeSettersKeepTheOppositeEdge)
    {
        Rect r(0, 0, 10, 10);
        // Moving the left edge to 4 keeps the right one at 10, so the width shrinks to 6. A setter
        // that merely shifted the rectangle would leave it at 10.
        r.set_xMin(4);
        EXPECT_TRUE(Same(Rect(4, 0, 6, 10), r));
        r = Rect(0, 0, 10, 10);
        r.set_xMax(4);
        EXPECT_TRUE(Same(Rect(0, 0, 4, 10), r));
        r = Rect(1, 2, 10, 10);
        // The rectangle spans y 2 to 12, so a minimum of 5 leaves a height of 7; the maximum of 6
        // then leaves 1.
        r.set_yMin(5);
        EXPECT_TRUE(Same(Rect(1, 5, 10, 7), r));
        r.set_yMax(6);
        EXPECT_TRUE(Same(Rect(1, 5, 10, 1), r));
        EXPECT_TRUE(Same(Rect(1, 2, 3, 5), Rect::MinMaxRect(1, 2, 4, 7)));
        EXPECT_TRUE(Same(Vector2(2.5f, 4.5f), Rect(1, 2, 3, 5).get_center()));
        EXPECT_TRUE(Same(Vector2(4, 7), Rect(1, 2, 3, 5).get_max()));
    }

    TEST(Rect, OverlapsIsStrictAndOrdersInvertedRectanglesOnlyWhenAsked)
    {
        const Rect unit(0, 0, 10, 10);
        const Rect inverted(15, 5, -10, 10); // covers 5..15 once ordered
        // Taken as it stands, the inverted rectangle has its minimum x at 15, past the unit's
        // right edge at 10, and so misses. Ordered, it starts at 5 and hits. The last row orders
        // to 15..25 and still misses.
        const struct
        {
            Rect other;
            bool allowInverse, overlaps;
        } cases[] = {
            { Rect(5, 5, 10, 10), false, true },
            { Rect(10, 0, 5, 10), false, false }, // touching edges
            { Rect(0, -5, 10, 5), false, false },
            { inverted, false, false },
            { inverted, true, true },
            { Rect(25, 5, -10, 10), true, false },
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.overlaps, unit.Overlaps(c.other, c.allowInverse)) << c.other.m_XMin << " " << c.allowInverse;
            // Overlap must not depend on which rectangle is asked.
            EXPECT_EQ(c.overlaps, c.other.Overlaps(unit, c.allowInverse)) << c.other.m_XMin << " " << c.allowInverse;
        }
        EXPECT_TRUE(Same(Rect(5, 5, 10, 10), Rect::OrderMinMax(inverted)));
        // Both axes are inverted here: x runs from 4 back to 0 and y from 5 back to 3, giving the
        // corner (0, 3) and the size 4 by 2.
        EXPECT_TRUE(Same(Rect(0, 3, 4, 2), Rect::OrderMinMax(Rect(4, 5, -4, -2))));
    }

    TEST(Rect, ComparesByFloatEqualityAndHashesWidthBeforeY)
    {
        ScriptFrameScope frame;
        // The operators follow float comparison, where -0 equals +0 and NaN differs from itself.
        // Equals follows the boxed float rule instead and accepts two NaNs.
        EXPECT_TRUE(Rect::op_Equality(Rect(0, 0, 1, 1), Rect(-0.0f, 0, 1, 1)));
        EXPECT_FALSE(Rect::op_Equality(Rect(kNaN, 0, 1, 1), Rect(kNaN, 0, 1, 1)));
        EXPECT_TRUE(Rect::op_Inequality(Rect(kNaN, 0, 1, 1), Rect(kNaN, 0, 1, 1)));
        EXPECT_TRUE(Rect(kNaN, 0, 1, 1).Equals(AsObject(Rect(kNaN, 0, 1, 1))));
        EXPECT_FALSE(Rect(0, 0, 1, 1).Equals(AsObject(Vector4(0, 0, 1, 1))));
        // h(x) ^ (h(width) << 2) ^ (h(y) >> 2) ^ (h(height) >> 1): 1 = 0x3F800000, 2 = 0x40000000.
        const int32_t h1 = 0x3F800000, h2 = 0x40000000;
        // Shifting the hash of 2 left by two pushes out its only set bit, leaving 0x3F800000. If
        // width took y's place in the mix, 0x10000000 would be mixed in and the check would fail.
        EXPECT_EQ(h1 ^ (h2 << 2) ^ (0 >> 2) ^ (0 >> 1), Rect(1, 0, 2, 0).GetHashCode());
        EXPECT_EQ(0 ^ (0 << 2) ^ (h2 >> 2) ^ (h1 >> 1), Rect(0, 2, 0, 1).GetHashCode());
        EXPECT_EQ("(x 1.00, y 2.00, width 3.00, height 4.00)", ScriptText(ObjectToString(AsObject(Rect(1, 2, 3, 4)))));
    }

    TEST(Plane, RaycastGivesTheCrossingAheadOnly)
    {
        Plane ground;
        ground.Ctor(Vector3(0, 2, 0), Vector3(5, 1, 5)); // y = 1, facing up
        EXPECT_TRUE(Same(Vector3(0, 1, 0), ground.get_normal()));
        // The distance is minus the dot product of the unit normal and the point: -(0 * 5 + 1 * 1
        // + 0 * 5) = -1.
        EXPECT_EQ(-1, ground.get_distance());
        const struct
        {
            Ray ray;
            bool hit;
            float enter;
        } cases[] = {
            { Ray(Vector3(0, 5, 0), Vector3(0, -1, 0)), true, 4 },
            { Ray(Vector3(0, 5, 0), Vector3(1, 0, 0)), false, 0 },  // parallel
            { Ray(Vector3(0, 1, 0), Vector3(0, -1, 0)), false, 0 }, // starts on the plane
            { Ray(Vector3(0, 5, 0), Vector3(0, 1, 0)), false, -4 }, // plane behind
        };
        for (const auto& c : cases)
        {
            // The odd starting value proves that Raycast writes its output on a miss too: 0 for
            // the parallel ray, -4 for the plane behind.
            float enter = 123;
            EXPECT_EQ(c.hit, ground.Raycast(c.ray, enter)) << c.enter;
            EXPECT_EQ(c.enter, enter);
        }
    }

    TEST(Ray, NormalisesItsDirectionAndKeepsAZeroOne)
    {
        ScriptFrameScope frame;
        const Ray ray(Vector3(1, 2, 3), Vector3(0, 0, 10));
        EXPECT_TRUE(Same(Vector3(0, 0, 1), ray.get_direction()));
        // The distance is measured along the unit direction, so z is 3 + 2.5 = 5.5; with the
        // original length of 10 it would be 28.
        EXPECT_TRUE(Same(Vector3(1, 2, 5.5f), ray.GetPoint(2.5f)));
        // A zero direction has no length to divide by and must stay zero, not turn into NaN.
        EXPECT_TRUE(Same(Vector3(0, 0, 0), Ray(Vector3(1, 2, 3), Vector3(0, 0, 0)).get_direction()));
        EXPECT_EQ("(origin (1.00, 2.00, 3.00), direction (0.00, 0.00, 1.00))", ScriptText(ray.ToString()));
    }

    TEST(RangeInt, EndIsStartPlusLengthWrapping)
    {
        EXPECT_EQ(8, (RangeInt{ 5, 3 }).get_end());
        // The largest int32_t plus 1 wraps to the smallest one and raises nothing.
        EXPECT_EQ(std::numeric_limits<int32_t>::min(), (RangeInt{ std::numeric_limits<int32_t>::max(), 1 }).get_end());
    }
}
