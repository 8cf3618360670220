// The path list of 2D polygons.
#include <gtest/gtest.h>
#include "Runtime/Core/Geometry/Polygon2D.h"
#include "Tests/Support/LogSink.h"

namespace
{
const Vector2f kTriangle[3] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };

// Setting index 0 works without an earlier SetPathCount call. The path must use the polygon's own
// memory label and hold its own copy of the points, so the caller's array needn't outlive the
// call.
TEST(Polygon2D, SetPathZeroCreatesTheFirstPathOfAnEmptyPolygon)
{
    Polygon2D polygon(kMemPhysics2D);
    polygon.SetPath(0, kTriangle, 3);
    ASSERT_EQ(1u, polygon.GetPathCount());
    const Polygon2D::Path& path = polygon.GetPath(0);
    ASSERT_EQ(3u, path.size());
    EXPECT_EQ(kTriangle[2], path[2]);
    EXPECT_NE(kTriangle, path.data());  // a copy
    EXPECT_EQ(kMemPhysics2D, path.get_memory_label());
}

// Index 1 is just past the end and -1 checks the negative side; the four points of the default
// square must survive both. On an empty polygon index 1 still fails, since only index 0 may create
// a path.
TEST(Polygon2D, SetPathOutOfBoundsLogsAndChangesNothing)
{
    Polygon2D polygon(kMemPhysics2D);
    polygon.GenerateDefault();
    for (int index : { 1, -1 })
    {
        LogCapture log;
        polygon.SetPath(index, kTriangle, 3);
        log.ExpectMessage("Failed setting path. Index is out of bounds.", kLogTypeError);
        ASSERT_EQ(1u, polygon.GetPathCount());
        EXPECT_EQ(4u, polygon.GetPath(0).size());
    }
    Polygon2D empty(kMemPhysics2D);
    LogCapture log;
    empty.SetPath(1, kTriangle, 3);
    log.ExpectMessage("Failed setting path. Index is out of bounds.", kLogTypeError);
    EXPECT_EQ(0u, empty.GetPathCount());
}

TEST(Polygon2D, PathCountAndTheDefaultSquare)
{
    Polygon2D polygon(kMemPhysics2D);
    polygon.SetPathCount(3);
    polygon.SetPath(2, kTriangle, 3);
    ASSERT_EQ(3u, polygon.GetPathCount());
    EXPECT_EQ(0u, polygon.GetPath(0).size());
    EXPECT_EQ(kMemPhysics2D, polygon.GetPath(1).get_memory_label());

    // The default square replaces whatever path 0 held.
    polygon.SetPath(0, kTriangle, 3);
    // Three paths shrink to one, and the triangle in path 0 must be cleared first, or it would end
    // up with 3 + 4 = 7 points.
    polygon.GenerateDefault();
    ASSERT_EQ(1u, polygon.GetPathCount());
    const Vector2f square[4] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    ASSERT_EQ(4u, polygon.GetPath(0).size());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(square[i], polygon.GetPath(0)[i]) << i;
}
}
