/*
 * Finds depths with a sparse grid of cells, each listing the elements already placed there.
 * GridDepth reads the covered cells before it adds the element to them, so an element is compared
 * with earlier ones only, and AssignCanvasDepths must therefore run in hierarchy order. It adds a
 * base to the grid's result that lifts elements above the last run of non-flat elements or
 * placeholders. The resulting depths are the first key of SortCanvasElements.
 */
#include "Runtime/UI/Batching/CanvasDepthGrid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"

namespace UI
{
    namespace
    {
        constexpr int32_t kEmptyBoundsCellSize = 120;

        struct CellEntry
        {
            int32_t elementIndex;
            int32_t depth;
            // Points into the caller's array, which must stay in place until AssignCanvasDepths
            // returns.
            const CanvasBatchElement* element;
        };

        typedef std::vector<CellEntry, stl_allocator<CellEntry, kMemTempAlloc> > Cell;
        typedef std::pair<int32_t, int32_t> CellKey;
        // A map and not an array, since cell coordinates can be negative and far apart; just the
        // cells that elements touch take memory.
        typedef std::map<CellKey, Cell, std::less<CellKey>, stl_allocator<std::pair<const CellKey, Cell>, kMemTempAlloc> > Grid;

        // Strict: touching edges do not overlap.
        bool Overlap(const CanvasBatchElement& a, const CanvasBatchElement& b)
        {
            return a.rectHi[0] > b.rectLo[0] && a.rectHi[1] > b.rectLo[1] && a.rectLo[0] < b.rectHi[0] && a.rectLo[1] < b.rectHi[1];
        }

        // The cells from floor(min / size) to ceil(max / size) - 1 on each
        // axis; false when the rectangle is not finite or covers none.
        bool CoveredCells(const CanvasBatchElement& e, int32_t cellSize, int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1)
        {
            const float size = static_cast<float>(cellSize);
            // With cells of 8, a span from 0 to 10 covers cells 0 and 1, and one from 0 to 8
            // covers cell 0 alone. A zero-width span on a cell border covers none, as its last
            // cell comes before its first.
            const float bounds[4] = { std::floor(e.rectLo[0] / size), std::ceil(e.rectHi[0] / size) - 1.0f, std::floor(e.rectLo[1] / size),
                std::ceil(e.rectHi[1] / size) - 1.0f };
            constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max() / 2);
            for (const float b : bounds)
                if (!(std::fabs(b) < kLimit))
                    return false;
            x0 = static_cast<int32_t>(bounds[0]);
            x1 = static_cast<int32_t>(bounds[1]);
            y0 = static_cast<int32_t>(bounds[2]);
            y1 = static_cast<int32_t>(bounds[3]);
            return x0 <= x1 && y0 <= y1;
        }

        // The highest depth among the cell's entries that e overlaps, plus
        // one when any of those at that depth cannot share e's draw call.
        int32_t CellDepth(const Cell& cell, const CanvasBatchElement& e)
        {
            int32_t top = -1;
            bool blocked = false;
            for (const CellEntry& entry : cell)
            {
                // Entries below the highest depth found so far cannot change the result.
                if (!Overlap(*entry.element, e) || entry.depth < top)
                    continue;
                if (entry.depth > top)
                {
                    // A higher depth starts afresh: what blocked e at a lower depth no longer
                    // matters once e has to be at least this high.
                    top = entry.depth;
                    blocked = false;
                }
                blocked = blocked || !CanBatchCanvasElements(*entry.element, e);
            }
            // Nothing overlapped leaves top at -1 and gives 0. With top at 1, e gets 1 when it can
            // batch with all it overlaps there, else 2.
            return top < 0 ? 0 : top + (blocked ? 1 : 0);
        }

        int32_t GridDepth(Grid& grid, const CanvasBatchElement& e, int32_t cellSize)
        {
            int32_t x0, x1, y0, y1;
            // Returns without adding e to the grid, so later elements are not lifted by it either.
            if (!CoveredCells(e, cellSize, x0, x1, y0, y1))
                return 0;
            int32_t depth = 0;
            for (int32_t x = x0; x <= x1; ++x)
                for (int32_t y = y0; y <= y1; ++y)
                    if (Grid::const_iterator cell = grid.find(CellKey(x, y)); cell != grid.end())
                        depth = std::max(depth, CellDepth(cell->second, e));
            // A second pass, because the depth is final only after all covered cells are read and
            // every cell must record the same one.
            for (int32_t x = x0; x <= x1; ++x)
                for (int32_t y = y0; y <= y1; ++y)
                    grid[CellKey(x, y)].push_back({ e.elementIndex, depth, &e });
            return depth;
        }
    }

    int32_t CanvasSortCellSize(const MinMaxAABB& mergedBounds, float bucketSize, int32_t canvasCellSize)
    {
        const Vector3f& min = mergedBounds.m_Min;
        const Vector3f& max = mergedBounds.m_Max;
        const bool empty = (min.x == INFINITY && min.y == INFINITY && min.z == INFINITY) || (max.x == -INFINITY && max.y == -INFINITY && max.z == -INFINITY);
        // Only x and y count. A width of 1000 and height of 500 with a bucketSize of 0.1 give 100.
        const int32_t fromBounds = empty ? kEmptyBoundsCellSize : static_cast<int32_t>(bucketSize * std::max(max.x - min.x, max.y - min.y));
        return std::max(fromBounds, canvasCellSize);
    }

    void AssignCanvasDepths(const CanvasBatchElement* elements, int32_t count, int32_t cellSize, int32_t* depths)
    {
        Grid grid;
        int32_t base = 0;
        int32_t maxDepth = 0;
        bool inRun = false;
        for (int32_t i = 0; i < count; ++i)
        {
            const CanvasBatchElement& e = elements[i];
            if (!e.isFlat || e.isNestedCanvas)
            {
                // Counts from the highest depth given out so far, overlapping or not, so each such
                // element has a depth to itself.
                depths[i] = ++maxDepth;
                inRun = true;
                continue;
            }
            if (inRun)
            {
                // The new base is above every depth already given out, so the old entries could
                // not lift anything further and need no more tests.
                grid.clear();
                base = maxDepth = maxDepth + 1;
                inRun = false;
            }
            depths[i] = base + GridDepth(grid, e, cellSize);
            maxDepth = std::max(maxDepth, depths[i]);
        }
    }

    void SortCanvasElements(const CanvasBatchElement* elements, int32_t count, const int32_t* depths, CanvasBatchElement* sorted)
    {
        std::vector<int32_t, stl_allocator<int32_t, kMemTempAlloc> > order(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            order[i] = i;
        // Sorts indices and copies each large element once at the end. std::sort is not stable;
        // the element index as last key fixes the order of otherwise equal elements.
        std::sort(order.begin(), order.end(), [elements, depths](int32_t a, int32_t b) {
            const CanvasBatchElement& x = elements[a];
            const CanvasBatchElement& y = elements[b];
            if (depths[a] != depths[b])
                return depths[a] < depths[b];
            if (x.material != y.material)
                return x.material < y.material;
            // Compared unsigned, a negative ID comes after the positive ones.
            if (x.textureID != y.textureID)
                return static_cast<uint32_t>(x.textureID) < static_cast<uint32_t>(y.textureID);
            return x.elementIndex < y.elementIndex;
        });
        // Reads elements while writing sorted, so the two arrays must not overlap.
        for (int32_t i = 0; i < count; ++i)
            sorted[i] = elements[order[i]];
    }
}
