// The batch build's depth pass and sort: which elements share a depth (and
// so a draw call), what lifts an element above an earlier one, the runs of
// non-flat elements and placeholders, and the sort cell size.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/UI/Batching/CanvasDepthGrid.h"

namespace CanvasDepthGridTests
{
    using UI::CanvasBatchElement;

    // Two corners and the fields that decide batching. The defaults describe flat, unclipped
    // elements of one material and texture, so a case spells out just what differs.
    struct ElementDesc
    {
        float x0, y0, x1, y1;
        int32_t material = 1;
        int32_t texture = 1;
        uint8_t flat = 1;
        uint8_t nested = 0;
        uint8_t clip = 0;
        float clipX = 0;
    };

    std::vector<CanvasBatchElement> Elements(const std::vector<ElementDesc>& shapes)
    {
        std::vector<CanvasBatchElement> elements;
        for (const ElementDesc& s : shapes)
        {
            CanvasBatchElement e;
            // Fills the rectangles by hand in the negated layout of CanvasBatchElement;
            // canvasBounds stays at its default because the depth pass does not read it.
            const float lo[4] = { s.x0, s.y0, -s.x1, -s.y1 };
            const float hi[4] = { s.x1, s.y1, -s.x0, -s.y0 };
            for (int i = 0; i < 4; ++i)
            {
                e.rectLo[i] = lo[i];
                e.rectHi[i] = hi[i];
            }
            e.material = s.material;
            e.textureID = s.texture;
            e.isFlat = s.flat;
            e.isNestedCanvas = s.nested;
            e.clipEnabled = s.clip;
            e.clipRect[0] = s.clipX;
            // All clip rectangles have the same y, width and height, so clipX alone decides
            // whether two of them match.
            e.clipRect[2] = e.clipRect[3] = 50;
            e.elementIndex = int32_t(elements.size());
            elements.push_back(e);
        }
        return elements;
    }

    // With cells of 8, a square of 10 spans two cells on each axis, so most cases meet their
    // neighbours in more than one cell.
    std::vector<int32_t> Depths(const std::vector<CanvasBatchElement>& elements, int32_t cellSize = 8)
    {
        std::vector<int32_t> depths(elements.size());
        UI::AssignCanvasDepths(elements.data(), int32_t(elements.size()), cellSize, depths.data());
        return depths;
    }

    TEST(CanvasDepthGrid, AnElementRisesOnlyAboveOverlappedElementsItCannotBatchWith)
    {
        const float nan = std::nanf("");
        struct Case
        {
            const char* name;
            std::vector<ElementDesc> shapes;
            std::vector<int32_t> depths;
        };
        // After the corners come material, texture, flat, nested, clip and clipX. In the case of
        // several depths, the last element could batch with the first at depth 0, but it also
        // overlaps two of material 2 at depth 1, and those push it to 2.
        const Case cases[] = {
            { "a text of another texture between two images overlaps neither", { { 0, 0, 10, 10 }, { 20, 0, 30, 10, 1, 2 }, { 40, 0, 50, 10 } }, { 0, 0, 0 } },
            { "the text overlaps the second image", { { 0, 0, 10, 10 }, { 20, 0, 45, 10, 1, 2 }, { 40, 0, 50, 10 } }, { 0, 0, 1 } },
            { "an identical overlapping element shares the depth", { { 0, 0, 10, 10 }, { 5, 5, 15, 15 } }, { 0, 0 } },
            { "clip rectangles apart by 2e-6", { { 0, 0, 10, 10, 1, 1, 1, 0, 1, 0 }, { 5, 5, 15, 15, 1, 1, 1, 0, 1, 2e-6f } }, { 0, 1 } },
            { "clip rectangles apart by 5e-7", { { 0, 0, 10, 10, 1, 1, 1, 0, 1, 0 }, { 5, 5, 15, 15, 1, 1, 1, 0, 1, 5e-7f } }, { 0, 0 } },
            { "touching edges do not overlap", { { 0, 0, 10, 10 }, { 10, 0, 20, 10, 2 } }, { 0, 0 } },
            { "the top of several overlapped depths decides", { { 0, 0, 10, 10 }, { 0, 0, 10, 10, 2 }, { 0, 0, 10, 10, 2 }, { 0, 0, 10, 10 } }, { 0, 1, 1, 2 } },
            { "elements in different cells do not meet", { { 0, 0, 4, 4 }, { 100, 100, 104, 104, 2 } }, { 0, 0 } },
            { "a rectangle that is not finite covers no cell", { { nan, 0, 10, 10 }, { 0, 0, 10, 10, 2 } }, { 0, 0 } },
            // Non-flat elements and placeholders count up from the highest
            // depth; what follows starts on an empty grid above them.
            { "a run of a non-flat element and a placeholder",
                { { 0, 0, 10, 10 }, { 0, 0, 10, 10, 2, 1, 0 }, { 0, 0, 10, 10, 1, 1, 1, 1 }, { 0, 0, 10, 10, 3 }, { 0, 0, 10, 10, 4 } }, { 0, 1, 2, 3, 4 } },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The whole list is compared, so an earlier element whose depth changes fails the case
            // as well.
            EXPECT_EQ(c.depths, Depths(Elements(c.shapes)));
        }
    }

    TEST(CanvasDepthGrid, TheSortGroupsOneDepthByMaterialThenTexture)
    {
        // Images of texture 3 with a text of texture 5 between: the images
        // meet before the text (one draw call); when the text overlaps the
        // second image, that image follows the text.
        for (const bool overlapping : { false, true })
        {
            SCOPED_TRACE(overlapping);
            const std::vector<CanvasBatchElement> elements =
                Elements({ { 0, 0, 10, 10, 1, 3 }, { 20, 0, overlapping ? 45.0f : 30.0f, 10, 1, 5 }, { 40, 0, 50, 10, 1, 3 } });
            // Gives 0, 0, 0 without the overlap and 0, 0, 1 with it, the second image being lifted
            // above the text.
            const std::vector<int32_t> depths = Depths(elements);
            std::vector<CanvasBatchElement> sorted(elements.size());
            UI::SortCanvasElements(elements.data(), int32_t(elements.size()), depths.data(), sorted.data());
            std::vector<int32_t> order;
            for (const CanvasBatchElement& e : sorted)
                order.push_back(e.elementIndex);
            // At equal depth and material, texture 3 sorts before 5, which brings both images
            // together. With the overlap, depth outranks texture and the hierarchy order remains.
            EXPECT_EQ(overlapping ? std::vector<int32_t>({ 0, 1, 2 }) : std::vector<int32_t>({ 0, 2, 1 }), order);
        }
        // Materials compare signed, textures unsigned.
        const std::vector<CanvasBatchElement> keys = Elements({ { 0, 0, 1, 1, 1, -1 }, { 0, 0, 1, 1, -1, 7 }, { 0, 0, 1, 1, 1, 2 } });
        // Equal depths are passed in directly, without running the depth pass, so that material
        // and texture alone decide.
        const std::vector<int32_t> flat = { 0, 0, 0 };
        std::vector<CanvasBatchElement> sorted(keys.size());
        UI::SortCanvasElements(keys.data(), 3, flat.data(), sorted.data());
        // Material -1 comes first although its texture 7 is larger than 2, as material is the
        // earlier key.
        EXPECT_EQ(1, sorted[0].elementIndex);
        EXPECT_EQ(2, sorted[1].elementIndex);
        // Texture -1 read as unsigned is 4294967295, so it follows texture 2 of the same material.
        EXPECT_EQ(0, sorted[2].elementIndex);
    }

    TEST(CanvasDepthGrid, TheCellSizeComesFromTheBucketOfTheBoundsAndTheCanvas)
    {
        // Default bounds count as empty here, so neither the bucket size nor an extent enters the
        // result.
        EXPECT_EQ(120, UI::CanvasSortCellSize(MinMaxAABB(), 0.1f, 1));
        const MinMaxAABB bounds(Vector3f(0, 0, 0), Vector3f(1000, 500, 0));
        // The larger extent counts: 0.1 * 1000 = 100, not 50 from the height.
        EXPECT_EQ(100, UI::CanvasSortCellSize(bounds, 0.1f, 1));
        // The canvas's own cell size is a lower limit, so 102 wins over 100.
        EXPECT_EQ(102, UI::CanvasSortCellSize(bounds, 0.1f, 102));
        // 0.0001 * 1000 = 0.1 truncates to 0, and the lower limit of 1 keeps the grid from
        // dividing by a zero cell size.
        EXPECT_EQ(1, UI::CanvasSortCellSize(bounds, 0.0001f, 1));
    }
}
