// The shapes painting turns into cells, and the shared scratch collections.
#include <algorithm>
#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Kits/TileMap/PaintTools.h"

namespace TileMapKit
{
    namespace
    {
        // Empties the caller's list, so each shape replaces its old content. A null list raises
        // with the parameter name "output".
        void RequireShapeOutput(const Ref<List<TileIndex>>& output)
        {
            if (output.IsNull())
                RaiseArgumentNullException("output");
            output->Clear();
        }

        template<class T>
        Ref<T> ScratchOf(StaticRef<T>& slot)
        {
            // Created on first use and then shared: later calls return the same collection with
            // its contents, so a nested user of the same slot overwrites it.
            if (slot.Get().IsNull())
                slot = New<T>();
            return slot.Get();
        }

        // Steps the midpoint circle of radius r, handing each octant step
        // (x, y) to the visitor after the first column or points.
        template<class Step>
        void StepCircle(int32_t r, Step step)
        {
            int32_t x = r;
            // h is the running midpoint test; zero or more means x must shrink. With r = 2 it
            // starts at -1, so y = 1 keeps x = 2; it then becomes 2, and y = 2 moves x to 1.
            int32_t h = 1 - r;
            int32_t gy = 1;
            int32_t fx = -2 * r;
            for (int32_t y = 1;; ++y)
            {
                // Before sees the x left by the previous step, and its false return is the loop's
                // exit. With r = 0 both visitors stop here on the first pass, so After does not
                // run.
                if (!step.Before(x, y))
                    return;
                const bool outward = h >= 0;
                if (outward)
                    --x;
                step.After(x, y);
                h += gy + 2;
                if (outward)
                {
                    // fx still holds -2 times the x from before the decrement; adding 2 gives the
                    // term for the new x.
                    h += fx + 2;
                    fx += 2;
                }
                gy += 2;
            }
        }
    }

    Ref<List<TileIndex>> PaintTools::ScratchLine() { return ScratchOf(s_Line); }
    Ref<List<TileIndex>> PaintTools::ScratchCells() { return ScratchOf(s_Cells); }
    Ref<List<TileIndex>> PaintTools::ScratchShape() { return ScratchOf(s_Shape); }
    Ref<List<TileIndex>> PaintTools::ScratchPoint() { return ScratchOf(s_Point); }

    Ref<HashSet<TileIndex>> PaintTools::ScratchSet()
    {
        // Not made through ScratchOf, because the set takes its comparer at construction.
        if (s_Set.Get().IsNull())
            s_Set = New<HashSet<TileIndex>>(Ref<IEqualityComparer<TileIndex>>(TileIndexComparer::get_Instance()));
        return s_Set.Get();
    }

    void PaintTools::AppendLine(const Ref<List<TileIndex>>& output, TileIndex from, TileIndex to)
    {
        // The output must be a different list from this scratch one: the loop below re-reads the
        // count while adding, so it would not end.
        Ref<List<TileIndex>> line = ScratchLine();
        Line(line, from, to);
        for (int32_t i = 0; i < line->get_Count(); ++i)
            output->Add((*line)[i]);
    }

    void PaintTools::FilledCircle(const Ref<List<TileIndex>>& output, TileIndex center, int32_t radius)
    {
        RequireShapeOutput(output);
        // The radius counts the centre cell: 2 reaches one cell out, while 1, 0 and negatives give
        // the centre alone.
        const int32_t r = std::max(radius - 1, 0);
        AppendLine(output, TileIndex(center.row + r, center.column), TileIndex(center.row - r, center.column));
        struct Spans
        {
            const Ref<List<TileIndex>>& out;
            TileIndex c;
            void Row(int32_t row, int32_t half) const { AppendLine(out, TileIndex(row, c.column + half), TileIndex(row, c.column - half)); }
            bool Before(int32_t x, int32_t y) const
            {
                // Draws the upper mirror of the row After drew last at c.row + y; on the first
                // pass this is the centre row at full width. It must come before the stop test, or
                // the last upper row would be missing.
                Row(c.row - (y - 1), x);
                return y - 1 < x;
            }
            void After(int32_t x, int32_t y) const
            {
                Row(c.row + x, y);
                Row(c.row - x, y);
                Row(c.row + y, x);
            }
        };
        StepCircle(r, Spans{ output, center });
    }

    void PaintTools::CircleOutline(const Ref<List<TileIndex>>& output, TileIndex center, int32_t radius)
    {
        RequireShapeOutput(output);
        const int32_t r = std::max(radius - 1, 0);
        output->Add(TileIndex(center.row + r, center.column));
        output->Add(TileIndex(center.row - r, center.column));
        struct Points
        {
            const Ref<List<TileIndex>>& out;
            TileIndex c;
            bool Before(int32_t x, int32_t y) const { return y - 1 < x; }
            void After(int32_t x, int32_t y) const
            {
                // The eight mirror images coincide on the axes and diagonals, so cells can repeat
                // in the output.
                const int32_t offsets[8][2] = { { x, y }, { x, -y }, { -x, y }, { -x, -y }, { y, x }, { y, -x }, { -y, x }, { -y, -x } };
                for (const auto& offset : offsets)
                    out->Add(TileIndex(c.row + offset[0], c.column + offset[1]));
            }
        };
        StepCircle(r, Points{ output, center });
    }

    void PaintTools::FilledSquare(const Ref<List<TileIndex>>& output, TileIndex center, int32_t size)
    {
        RequireShapeOutput(output);
        const int32_t n = std::max(1, size);
        // Integer division puts the extra cell of an even size below and to the right: size 4 runs
        // from -1 to +2 around the centre.
        const int32_t o = -((n - 1) / 2);
        for (int32_t row = center.row + o; row <= center.row + o + n - 1; ++row)
            for (int32_t column = center.column + o; column <= center.column + o + n - 1; ++column)
                output->Add(TileIndex(row, column));
    }

    void PaintTools::SquareOutline(const Ref<List<TileIndex>>& output, TileIndex center, int32_t size)
    {
        RequireShapeOutput(output);
        const int32_t n = std::max(1, size);
        const int32_t k = n - 1;
        const TileIndex topLeft(center.row - k / 2, center.column - k / 2);
        for (int32_t column = topLeft.column; column <= topLeft.column + k; ++column)
        {
            output->Add(TileIndex(topLeft.row, column));
            // With a side of one, top and bottom are the same row, and the cell would be listed
            // twice.
            if (n > 1)
                output->Add(TileIndex(topLeft.row + k, column));
        }
        // The corners are already in the list, so the sides cover just the rows between them.
        for (int32_t row = topLeft.row + 1; k > 1 && row < topLeft.row + k; ++row)
        {
            output->Add(TileIndex(row, topLeft.column));
            output->Add(TileIndex(row, topLeft.column + k));
        }
    }

    void PaintTools::LineWithNib(const Ref<List<TileIndex>>& output, TileIndex from, TileIndex to, const Ref<List<TileIndex>>& nib)
    {
        // This clears the output before the nib is read, so the two must be different lists.
        RequireShapeOutput(output);
        Ref<List<TileIndex>> line = ScratchLine();
        Line(line, from, to);
        Ref<HashSet<TileIndex>> added = ScratchSet();
        for (int32_t i = 0; i < line->get_Count(); ++i)
        {
            for (int32_t j = 0; j < nib->get_Count(); ++j)
            {
                const TileIndex cell = (*line)[i] + (*nib)[j];
                // Overlapping nib stamps, and repeats within the nib itself, are dropped here; the
                // output keeps the order of first appearance.
                if (added->Add(cell))
                    output->Add(cell);
            }
        }
        // The set is shared, and leftover cells would be taken for duplicates by the next line.
        added->Clear();
    }

    void PaintTools::OrderByColumn(TileIndex& a, TileIndex& b)
    {
        // Ends in the same column keep their order.
        if (b.column < a.column)
            std::swap(a, b);
    }

    float PaintTools::EaseInCubic(float t, float start, float change, float duration)
    {
        // The duration must not be zero. Half way through, a change of 1 has reached 0.5 cubed, or
        // 0.125.
        const float f = t / duration;
        return change * f * f * f + start;
    }
}
