// Tile traces along a row, a column or a line, the painted bounds and the
// whole grid as one array.
#include <climits>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TileMapKit
{
    using TarvoEngine::Object;
    using TilePredicate = Predicate<Ref<TileData>>;

    namespace
    {
        // An empty cell arrives here as a null tile and counts as not solid, so a solid trace runs
        // on across gaps.
        bool IsSolidTile(Ref<TileData> tile) { return !tile.IsNull() && tile->get_Solid(); }

        // The test of a trace without one: created once, shared.
        Ref<TilePredicate> SolidTest()
        {
            static StaticRef<TilePredicate> s_Test;
            if (s_Test.Get().IsNull())
                s_Test = TilePredicate::FromFunction(&IsSolidTile);
            return s_Test.Get();
        }

        // A tile needs all the bits of the mask, not just one of them: with mask 5, flags 7 pass
        // and flags 4 fail. Mask 0 asks for no bit, so a tile that is present passes whatever its
        // flags, while an empty cell still fails.
        Ref<TilePredicate> MaskTest(int32_t mask)
        {
            return TilePredicate::FromLambda([mask](Ref<TileData> tile) { return !tile.IsNull() && (tile->flags & mask) == mask; });
        }

        Ref<TilePredicate> BrushTest(const Ref<Brush>& brush)
        {
            // Captured by value, so the test owns a reference to the brush instead of pointing
            // into the caller's variable.
            return TilePredicate::FromLambda([brush](Ref<TileData> tile) {
                // With a null brush an empty cell is a match, which lets a trace look for the
                // first gap; with a real brush empty cells are passed over.
                return tile.IsNull() ? brush.IsNull() : Object::op_Equality(tile->brush, brush);
            });
        }

        // One list is kept and refilled, which spares an allocation for each line trace. Its cells
        // are valid until the next line trace begins, so they must not be held beyond the call.
        Ref<List<TileIndex>> LineCells()
        {
            static StaticRef<List<TileIndex>> s_Cells;
            if (s_Cells.Get().IsNull())
                s_Cells = New<List<TileIndex>>();
            return s_Cells.Get();
        }
    }

    bool TileSystem::TraceDirection(int32_t direction, TileIndex from, TileTraceHit& hit) { return Trace(direction, from, SolidTest(), hit); }

    bool TileSystem::TraceDirection(int32_t direction, TileIndex from, int32_t flagMask, TileTraceHit& hit)
    {
        return Trace(direction, from, MaskTest(flagMask), hit);
    }

    bool TileSystem::TraceDirection(int32_t direction, TileIndex from, const Ref<Brush>& brush, TileTraceHit& hit)
    {
        return Trace(direction, from, BrushTest(brush), hit);
    }

    bool TileSystem::TraceDirection(int32_t direction, TileIndex from, const Ref<TilePredicate>& test, TileTraceHit& hit)
    {
        return Trace(direction, from, test, hit);
    }

    bool TileSystem::TraceLine(TileIndex from, TileIndex to, TileTraceHit& hit) { return TraceLineWith(from, to, SolidTest(), hit); }

    bool TileSystem::TraceLine(TileIndex from, TileIndex to, int32_t flagMask, TileTraceHit& hit)
    {
        return TraceLineWith(from, to, MaskTest(flagMask), hit);
    }

    bool TileSystem::TraceLine(TileIndex from, TileIndex to, const Ref<Brush>& brush, TileTraceHit& hit)
    {
        return TraceLineWith(from, to, BrushTest(brush), hit);
    }

    bool TileSystem::TraceLine(TileIndex from, TileIndex to, const Ref<TilePredicate>& test, TileTraceHit& hit)
    {
        return TraceLineWith(from, to, test, hit);
    }

    bool TileSystem::Trace(int32_t direction, TileIndex from, const Ref<TilePredicate>& test, TileTraceHit& hit)
    {
        // 0 up, 2 down, 3 left; anything else right.
        const int32_t rowStep = direction == 0 ? -1 : (direction == 2 ? 1 : 0);
        // Exactly one of the two steps is non-zero, so the trace moves along a row or a column,
        // never diagonally, and leaves the grid in the end.
        const int32_t columnStep = rowStep != 0 ? 0 : (direction == 3 ? -1 : 1);
        // The first step is taken before the first test, so the start cell itself is never
        // reported. From row 3 with direction 0 the rows tested are 2, 1 and 0.
        for (int32_t row = from.row + rowStep, column = from.column + columnStep; InBounds(row, column); row += rowStep, column += columnStep)
        {
            // The tile may be null, and the test is asked all the same, so a caller's own test has
            // to accept null.
            Ref<TileData> tile = GetTileOrNull(row, column);
            if (test->Invoke(tile))
            {
                hit = TileTraceHit(row, column, tile);
                return true;
            }
        }
        // A miss overwrites the caller's hit as well, so no earlier result survives in it.
        hit = TileTraceHit::get_none();
        return false;
    }

    bool TileSystem::TraceLineWith(TileIndex from, TileIndex to, const Ref<TilePredicate>& test, TileTraceHit& hit)
    {
        Ref<List<TileIndex>> cells = LineCells();
        // Tested from the start towards the end, whichever way the line runs.
        if (to.column < from.column)
        {
            // The line is drawn from the end with the lower column, then reversed. A trace there
            // and one back therefore cross the same cells when the columns differ, and rounding on
            // a slanted line cannot pick others.
            PaintTools::Line(cells, to, from);
            cells->Reverse();
        }
        else
            PaintTools::Line(cells, from, to);
        // Entry 0 is the start cell and is skipped, as in Trace; the end cell is tested. A list of
        // one cell tests nothing and ends as a miss.
        for (int32_t i = 1; i < cells->get_Count(); ++i)
        {
            const TileIndex cell = cells->get_Item(i);
            Ref<TileData> tile = GetTileOrNull(cell);
            if (test->Invoke(tile))
            {
                hit = TileTraceHit(cell.row, cell.column, tile);
                return true;
            }
        }
        hit = TileTraceHit::get_none();
        return false;
    }

    bool TileSystem::GetPaintedBounds(TileIndex& minimum, TileIndex& maximum)
    {
        // The extremes are reversed so that the first tile found replaces both. With no tile found
        // they stay as they are, so the result must be checked before the bounds are used.
        minimum = TileIndex(INT32_MAX, INT32_MAX);
        maximum = TileIndex(INT32_MIN, INT32_MIN);
        bool found = false;
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column)
            {
                if (GetTileOrNull(row, column).IsNull())
                    continue;
                found = true;
                // Rows and columns are narrowed independently: tiles at (2, 5) and (4, 1) give
                // minimum (2, 1) and maximum (4, 5), and those corner cells may be empty
                // themselves.
                minimum = TileIndex(std::min(minimum.row, row), std::min(minimum.column, column));
                maximum = TileIndex(std::max(maximum.row, row), std::max(maximum.column, column));
            }
        return found;
    }

    // The array is row by row: with 4 columns, the cell at row 2, column 1 lies at index 9. A
    // reader needs the same column count to find a cell again.
    Ref<Array<Ref<TileData>>> TileSystem::GetAllTiles()
    {
        Ref<Array<Ref<TileData>>> all = Array<Ref<TileData>>::New(rows * columns);
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column)
                all->Set(row * columns + column, GetTile(row, column));
        return all;
    }
}
