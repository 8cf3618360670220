// Painting many cells: filtering, the painting operations, variations and
// the flood fill, each inside one bulk edit of the tile system.
#include <algorithm>
#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Collections/Queue.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"

namespace TileMapKit
{
    namespace
    {
        // Takes effect only at 0 percent or below, as the rate is a whole number and 1 percent
        // already gives 0.01. It keeps t above zero, so that rounding up can still leave a cell.
        constexpr float kLeastFillRate = 0.0025f;
        constexpr int32_t kTurnCount = 4;

        void RequirePaintSystem(const Ref<TileSystem>& system)
        {
            if (system.IsNull())
                RaiseArgumentNullException("system");
        }

        // Half-open on both axes: in a system of 10 rows, row 9 is inside and row 10 is not.
        bool IsInsideSystem(const Ref<TileSystem>& system, TileIndex cell)
        {
            return cell.row >= 0 && cell.column >= 0 && cell.row < system->get_Rows() && cell.column < system->get_Columns();
        }

        // Ends the bulk edit when the scope closes, also when a paint raises.
        struct BulkEditScope
        {
            // Copying is deleted below so that each BeginBulkEdit is matched by one EndBulkEdit;
            // the held reference keeps the system for the destructor.
            explicit BulkEditScope(const Ref<TileSystem>& s) : system(s) { system->BeginBulkEdit(); }
            ~BulkEditScope() { system->EndBulkEdit(); }
            BulkEditScope(const BulkEditScope&) = delete;
            BulkEditScope& operator=(const BulkEditScope&) = delete;
            Ref<TileSystem> system;
        };
    }

    // Returns the shared ScratchCells list, which the next call clears and refills. The cells
    // passed in must therefore be another list, or they would be gone before being read.
    Ref<List<TileIndex>> PaintTools::FilterCells(const Ref<TileSystem>& system, const Ref<List<TileIndex>>& cells, const PaintingArgs& args)
    {
        Ref<List<TileIndex>> kept = ScratchCells();
        kept->Clear();
        for (int32_t i = 0; i < cells->get_Count(); ++i)
        {
            const TileIndex cell = (*cells)[i];
            if (!IsInsideSystem(system, cell))
                continue;
            Ref<TileData> tile = system->GetTile(cell);
            // When painting around existing tiles, a tile whose game object is missing still
            // counts as free. When erasing, empty cells are dropped here, so the fill rate below
            // applies to existing tiles only.
            if (!args.brush.IsNull())
            {
                if (args.paintAroundExistingTiles && !tile.IsNull() && !tile->brush.IsNull() && !tile->get_IsGameObjectMissing())
                    continue;
            }
            else if (tile.IsNull())
                continue;
            kept->Add(cell);
        }
        const int32_t count = kept->get_Count();
        if (args.fillRatePercentage >= 100 || count == 0)
            return kept;
        const float t = std::max(kLeastFillRate, std::clamp(args.fillRatePercentage, 0, 100) / 100.0f);
        // The cubic ease makes low rates much sparser than their number: at 50 percent t is 0.5
        // and its cube 0.125, so 40 cells leave 5.
        const int32_t keep = static_cast<int32_t>(std::ceil(EaseInCubic(t, 0, 1, 1) * static_cast<float>(count)));
        if (keep >= count)
            return kept;
        // A partial shuffle: each pass draws one of the entries not yet chosen into position i, so
        // the first keep entries are a random pick that takes no entry twice. With 10 cells and
        // keep 3, three swaps are made and the last seven entries are removed.
        for (int32_t i = 0; i < keep; ++i)
        {
            const int32_t other = TarvoEngine::Random::Range(i, count);
            const TileIndex swapped = (*kept)[i];
            kept->set_Item(i, (*kept)[other]);
            kept->set_Item(other, swapped);
        }
        kept->RemoveRange(keep, count - keep);
        return kept;
    }

    void PaintTools::Paint(const Ref<TileSystem>& system, const Ref<List<TileIndex>>& cells, const PaintingArgs& args)
    {
        RequirePaintSystem(system);
        if (cells.IsNull())
            RaiseArgumentNullException("cells");
        // Filtering runs before the first paint, so a cell counts as occupied by its state before
        // this call; with nothing kept, no bulk edit is opened.
        Ref<List<TileIndex>> kept = FilterCells(system, cells, args);
        if (kept->get_Count() == 0)
            return;
        BulkEditScope edit(system);
        for (int32_t i = 0; i < kept->get_Count(); ++i)
        {
            const TileIndex cell = (*kept)[i];
            if (args.brush.IsNull())
            {
                system->EraseTile(cell);
                continue;
            }
            const int32_t rotation = args.randomizeRotation ? TarvoEngine::Random::Range(0, kTurnCount) : args.rotation;
            args.brush->PaintRotated(system, cell, rotation, 0);
        }
        // Runs after the whole loop, since a variation depends on neighbours that may have been
        // painted later than the cell itself, and still inside the bulk edit.
        if (!args.brush.IsNull())
            ApplyVariations(system, kept, args);
    }

    void PaintTools::PaintPoint(const Ref<TileSystem>& system, TileIndex cell, const PaintingArgs& args)
    {
        Ref<List<TileIndex>> point = ScratchPoint();
        point->Clear();
        point->Add(cell);
        Paint(system, point, args);
    }

    void PaintTools::PaintLine(const Ref<TileSystem>& system, TileIndex from, TileIndex to, const PaintingArgs& args)
    {
        if (from == to)
        {
            PaintPoint(system, from, args);
            return;
        }
        // The stepping depends on its starting end: (0,0) to (1,2) passes (0,1), but the reverse
        // passes (1,1). Ordering the ends gives the same cells whichever way the line is drawn.
        OrderByColumn(from, to);
        Ref<List<TileIndex>> shape = ScratchShape();
        Line(shape, from, to);
        Paint(system, shape, args);
    }

    void PaintTools::PaintLineWithNib(const Ref<TileSystem>& system, TileIndex from, TileIndex to, const Ref<List<TileIndex>>& nib, const PaintingArgs& args)
    {
        if (nib.IsNull())
            RaiseNullReferenceException();
        if (nib->get_Count() == 0)
            return;
        if (nib->get_Count() == 1)
        {
            PaintLine(system, from, to, args);
            return;
        }
        OrderByColumn(from, to);
        Ref<List<TileIndex>> shape = ScratchShape();
        LineWithNib(shape, from, to, nib);
        Paint(system, shape, args);
    }

    void PaintTools::PaintLineWithCircleNib(const Ref<TileSystem>& system, TileIndex from, TileIndex to, int32_t radius, const PaintingArgs& args)
    {
        // A fresh list, because PaintLineWithNib fills ScratchShape while reading the nib.
        // Centring it on zero makes its cells usable as offsets.
        Ref<List<TileIndex>> nib = New<List<TileIndex>>();
        FilledCircle(nib, TileIndex::zero, radius);
        PaintLineWithNib(system, from, to, nib, args);
    }

    void PaintTools::PaintLineWithSquareNib(const Ref<TileSystem>& system, TileIndex from, TileIndex to, int32_t size, const PaintingArgs& args)
    {
        Ref<List<TileIndex>> nib = New<List<TileIndex>>();
        FilledSquare(nib, TileIndex::zero, size);
        PaintLineWithNib(system, from, to, nib, args);
    }

    void PaintTools::PaintCircle(const Ref<TileSystem>& system, TileIndex center, int32_t radius, const PaintingArgs& args)
    {
        FilledCircle(ScratchShape(), center, radius);
        Paint(system, ScratchShape(), args);
    }

    void PaintTools::PaintCircleOutline(const Ref<TileSystem>& system, TileIndex center, int32_t radius, const PaintingArgs& args)
    {
        CircleOutline(ScratchShape(), center, radius);
        Paint(system, ScratchShape(), args);
    }

    void PaintTools::PaintSquare(const Ref<TileSystem>& system, TileIndex center, int32_t size, const PaintingArgs& args)
    {
        FilledSquare(ScratchShape(), center, size);
        Paint(system, ScratchShape(), args);
    }

    void PaintTools::PaintSquareOutline(const Ref<TileSystem>& system, TileIndex center, int32_t size, const PaintingArgs& args)
    {
        SquareOutline(ScratchShape(), center, size);
        Paint(system, ScratchShape(), args);
    }

    void PaintTools::PaintRectangle(const Ref<TileSystem>& system, TileIndex corner1, TileIndex corner2, bool filled, const PaintingArgs& args)
    {
        RequirePaintSystem(system);
        TileIndex from;
        TileIndex to;
        // Clamping takes the system, hence the check above before Paint makes its own. The outline
        // is measured on the returned corners: rows 0 to 2 and columns 0 to 3 give 10 of 12 cells,
        // without (1,1) and (1,2).
        TileKitMath::GetClampedRectangle(system, corner1, corner2, from, to);
        Ref<List<TileIndex>> shape = ScratchShape();
        shape->Clear();
        for (int32_t row = from.row; row <= to.row; ++row)
        {
            for (int32_t column = from.column; column <= to.column; ++column)
            {
                if (filled || row == from.row || row == to.row || column == from.column || column == to.column)
                    shape->Add(TileIndex(row, column));
            }
        }
        Paint(system, shape, args);
    }

    void PaintTools::ApplyVariations(const Ref<TileSystem>& system, const Ref<List<TileIndex>>& cells, const PaintingArgs& args)
    {
        for (int32_t i = 0; i < cells->get_Count(); ++i)
        {
            const TileIndex cell = (*cells)[i];
            Ref<TileData> tile = system->GetTileOrNull(cell);
            if (tile.IsNull() || tile->brush.IsNull())
                continue;
            // The tile's own brush and rotation are used, not those in args, because args may have
            // asked for a random rotation.
            const int32_t variation = args.ResolveVariation(NeighbourMasks::GetOrientation(system, cell, tile->brush, tile->get_PaintedRotation()));
            // The comparison must come before the new index is stored, and it uses the narrowed
            // byte because that is what the tile holds. A tile already dirty only gets the index.
            if (!tile->get_Dirty() && tile->variationIndex != static_cast<uint8_t>(variation))
            {
                tile->set_Dirty(true);
                if (Ref<Chunk> chunk = system->GetChunkFromTile(cell))
                    chunk->set_Dirty(true);
            }
            tile->variationIndex = static_cast<uint8_t>(variation);
        }
    }

    void PaintTools::FloodFill(const Ref<TileSystem>& system, TileIndex start, const PaintingArgs& args)
    {
        Ref<List<TileIndex>> shape = ScratchShape();
        // The overload raises on an output that is not empty.
        shape->Clear();
        FloodFill(system, start, args, shape);
    }

    void PaintTools::FloodFill(const Ref<TileSystem>& system, TileIndex start, const PaintingArgs& args, const Ref<List<TileIndex>>& output)
    {
        RequirePaintSystem(system);
        if (output.IsNull())
            RaiseArgumentNullException("output");
        if (output->get_Count() != 0)
            Raise(New<ArgumentException>(String::NewFromUTF8(KitTexts::kFloodFillOutputNotEmpty), String::NewFromUTF8("output")));
        Ref<TileData> startTile = system->GetTileOrNull(start);
        if (!startTile.IsNull() && startTile->brush.IsNull())
        {
            TarvoEngine::Debug::LogWarningWithContext(String::NewFromUTF8(KitTexts::kFloodFillStartWithoutBrush), system);
            return;
        }
        // Taken before any painting, because the start cell is the first to be repainted and later
        // cells are still compared with its former brush and rotation.
        const Ref<Brush> target = startTile.IsNull() ? Ref<Brush>() : startTile->brush;
        const int32_t targetRotation = startTile.IsNull() ? 0 : startTile->get_PaintedRotation();
        const bool sameBrush = args.brush.GetObject() == target.GetObject();
        // Nothing is left to do: either an empty cell is to be erased or the tile already has the
        // wanted brush and rotation. Filling on could also leave cells matching the target, to be
        // queued again and again.
        if (sameBrush && (startTile.IsNull() || targetRotation == args.rotation))
            return;
        if (!args.brush.IsNull() && !target.IsNull() && args.paintAroundExistingTiles)
            return;

        BulkEditScope edit(system);
        Ref<Queue<TileIndex>> queue = New<Queue<TileIndex>>();
        queue->Enqueue(start);
        int32_t rotation = args.rotation;
        int32_t painted = 0;
        const int32_t limit = s_FloodFillLimit;
        // With limit 0 painted stays 0, so the test holds until the queue is empty. Erasing does
        // not count either, so the limit bounds only painting.
        while (queue->get_Count() > 0 && painted <= limit)
        {
            const TileIndex cell = queue->Dequeue();
            Ref<TileData> tile = system->GetTileOrNull(cell);
            // Tested when the cell leaves the queue, as several neighbours may have queued it. A
            // cell that no longer has the target's brush and rotation is dropped, which takes the
            // place of a visited set.
            const bool matches = tile.IsNull() ? target.IsNull()
                                               : (tile->brush.GetObject() == target.GetObject() && tile->get_PaintedRotation() == targetRotation);
            if (!matches)
                continue;
            if (!args.brush.IsNull())
            {
                if (args.randomizeRotation)
                    rotation = TarvoEngine::Random::Range(0, kTurnCount);
                // Filled only when painting, so after an erase ApplyVariations has nothing to do.
                output->Add(cell);
                args.brush->PaintRotated(system, cell, rotation, 0);
                if (limit != 0)
                    ++painted;
            }
            else
                system->EraseTile(cell);
            // Only the four side neighbours, so regions touching at a corner stay apart. First in,
            // first out makes a limited fill spread outwards from the start.
            const TileIndex neighbours[] = { TileIndex(cell.row - 1, cell.column), TileIndex(cell.row + 1, cell.column), TileIndex(cell.row, cell.column - 1),
                TileIndex(cell.row, cell.column + 1) };
            for (const TileIndex& neighbour : neighbours)
            {
                if (IsInsideSystem(system, neighbour))
                    queue->Enqueue(neighbour);
            }
        }
        ApplyVariations(system, output, args);
    }
}
