// A proxy volume's cell counts and grid box, and which devices draw volumes.
#include <gtest/gtest.h>
#include "Runtime/Lighting/Probes/ProxyVolumeSizing.h"

TEST(ProxyVolumeSizing, CellCountsByDensityOrCustomCount)
{
    const struct
    {
        float size, density;
        uint32_t cells;
    } automatic[] = {
        // t = 3, p = 4: 3 - 2 < 4 - 3 is false, so p.
        { 10, 0.3f, 4 },
        // t = 5, p = 8: 5 - 4 < 8 - 5, so p / 2.
        { 5, 1, 4 },
        // Above the maximum before the clamp the caller applies.
        { 100, 1, 128 },
        // t = 6, p = 8: a tie goes to p.
        { 6, 1, 8 },
        // The density is clamped to 1 and to 0.01.
        { 5, 4, 4 },
        { 100, 0.0001f, 1 },
        { 0, 1, 1 },
    };
    for (const auto& c : automatic)
        EXPECT_EQ(c.cells, GetAutomaticProxyVolumeCells(c.size, c.density)) << c.size << " at " << c.density;
    EXPECT_EQ(1u, GetCustomProxyVolumeCells(0));
    EXPECT_EQ(1u, GetCustomProxyVolumeCells(1));
    EXPECT_EQ(7u, GetCustomProxyVolumeCells(7));
    EXPECT_GT(GetCustomProxyVolumeCells(-3), uint32_t(kMaxProxyVolumeCells)) << "a negative count ends at the maximum";
}

TEST(ProxyVolumeSizing, TheGridReachesTheFacesExceptOnOneCellAxes)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(3, 2, 1));
    const uint32_t resolution[3] = { 4, 1, 2 };
    const AABB grid = GetProxyVolumeGridBox(box, resolution, false);
    EXPECT_EQ(Vector3f(1, 2, 3), grid.m_Center);
    EXPECT_FLOAT_EQ(4.0f, grid.m_Extent.x);
    EXPECT_FLOAT_EQ(2.0f, grid.m_Extent.y) << "one cell: not stretched";
    EXPECT_FLOAT_EQ(2.0f, grid.m_Extent.z);
    const AABB centred = GetProxyVolumeGridBox(box, resolution, true);
    EXPECT_EQ(box.m_Extent, centred.m_Extent) << "samples at the cell centres keep the box";
}
