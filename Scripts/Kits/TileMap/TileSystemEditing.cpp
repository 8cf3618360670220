// The tile system's bulk edits, refresh passes, scans for broken tiles,
// brush replacement and the deferral of procedural mesh updates.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/TileSystemStripping.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"

namespace TileMapKit
{
    using TarvoEngine::Object;

    namespace
    {
        // The cells whose surroundings a scan refreshes once it is through.
        Ref<List<TileIndex>> ScanCells()
        {
            // One list serves the scans of all tile systems, so repeated scans reuse its storage;
            // ScanBrokenTiles empties it before and after use.
            static StaticRef<List<TileIndex>> s_Cells;
            if (s_Cells.Get().IsNull())
                s_Cells = New<List<TileIndex>>();
            return s_Cells.Get();
        }

        // Clears the flag however the scope ends.
        class EndingBulkEditScope
        {
        public:
            explicit EndingBulkEditScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
            ~EndingBulkEditScope() { m_Flag = false; }
            EndingBulkEditScope(const EndingBulkEditScope&) = delete;
            EndingBulkEditScope& operator=(const EndingBulkEditScope&) = delete;

        private:
            bool& m_Flag;
        };
    }

    // Edits may nest. Only the outermost one raises proceduralSuspendDepth, matching the single
    // LowerProceduralDepth in EndBulkEdit: after two calls bulkEditDepth is 2, but the suspension
    // has risen by 1.
    void TileSystem::BeginBulkEdit()
    {
        if (bulkEditDepth == 0)
            ++proceduralSuspendDepth;
        ++bulkEditDepth;
    }

    // Returns the number of dirty tiles handled by the scan that closes the outermost edit; an
    // inner or unmatched call returns 0.
    int32_t TileSystem::EndBulkEdit()
    {
        // Lowered before the scan below, because ScanBrokenTiles refuses to run while the depth is
        // above 0.
        --bulkEditDepth;
        // An unmatched end takes the depth from 0 to -1. It is put back to 0, and the procedural
        // suspension is left alone since no begin raised it.
        if (bulkEditDepth < 0)
        {
            TarvoEngine::Debug::LogErrorWithContext(String::NewFromUTF8(KitTexts::kUnbalancedBulkEdit), RefTo(this));
            bulkEditDepth = 0;
            return 0;
        }
        if (bulkEditDepth > 0)
            return 0;
        // Keeps isEndingBulkEdit true through both the scan and the mesh updates, and clears it
        // even if one of them raises.
        EndingBulkEditScope ending(isEndingBulkEdit);
        const int32_t count = ScanBrokenTiles(ScanMode::RefreshDirty, true);
        // The edit's own suspension outlasts the scan, whose nested raise and lower therefore
        // update no meshes; unless another suspension is open, they are updated here, once.
        LowerProceduralDepth();
        return count;
    }

    void TileSystem::LowerProceduralDepth()
    {
        // Only the last release updates the meshes: going from 2 to 1 returns here, going from 1
        // to 0 carries on.
        if (--proceduralSuspendDepth > 0)
            return;
        // A release without a matching raise gives -1; resetting to 0 keeps the next suspension
        // effective.
        proceduralSuspendDepth = 0;
        UpdateProceduralTiles(false);
    }

    // Updates dirty chunks, or with force all live ones. An unforced call while suspended does
    // nothing, as the chunks' dirty marks stay set for the update that LowerProceduralDepth makes
    // at the end.
    void TileSystem::UpdateProceduralTiles(bool force)
    {
        if (chunks.IsNull())
            return;
        // While suspended, a forced update only marks the chunks with a mesh.
        if (proceduralSuspendDepth > 0)
        {
            if (force)
                for (int32_t i = 0; i < chunks->GetLength(); ++i)
                    if (Ref<Chunk> chunk = LiveChunkAt(i); !chunk.IsNull() && chunk->HasProceduralMesh())
                        chunk->set_ProceduralDirty(true);
            return;
        }
        for (int32_t i = 0; i < chunks->GetLength(); ++i)
        {
            Ref<Chunk> chunk = LiveChunkAt(i);
            if (chunk.IsNull() || !(force || chunk->get_ProceduralDirty()))
                continue;
            // A chunk without a mesh has nothing to update, so only its mark is dropped; otherwise
            // later passes would keep coming back to it.
            if (chunk->HasProceduralMesh())
                chunk->GetProceduralMesh(false)->UpdateMesh(false);
            else
                chunk->set_ProceduralDirty(false);
        }
    }

    void TileSystem::Start()
    {
        if (!chunks.IsNull() && updateProceduralAtStart && !(isBuilt && pregenerateProcedural))
        {
            for (int32_t i = 0; i < chunks->GetLength(); ++i)
                if (Ref<Chunk> chunk = LiveChunkAt(i); !chunk.IsNull() && chunk->HasProceduralMesh())
                    chunk->GetProceduralMesh(false)->EnsureBuilt();
        }
        if (runtimeStrippingPending)
            TileSystemStripping::StripTileData(RefTo(this));
    }

    // Returns null when the cell has no tile or the tile's brush is gone. Unlike GetTileOrNull,
    // GetTile raises for a cell outside the map.
    Ref<TileData> TileSystem::RefreshTile(int32_t row, int32_t column, int32_t refreshFlags)
    {
        Ref<TileData> tile = GetTile(row, column);
        if (tile.IsNull() || !Object::op_Implicit(tile->brush))
            return nullptr;
        return tile->brush->RefreshTile(RefTo(this), row, column, refreshFlags);
    }

    // Refreshes up to eight neighbours and never the centre, which may therefore be empty, as it
    // is after an erase. Around cell (0, 0) only three neighbours are in bounds.
    void TileSystem::RefreshSurroundingTiles(int32_t row, int32_t column, int32_t refreshFlags)
    {
        // Gathers the neighbours' mesh changes into one update at the end instead of one per
        // refresh.
        ++proceduralSuspendDepth;
        for (int32_t r = row - 1; r <= row + 1; ++r)
            for (int32_t c = column - 1; c <= column + 1; ++c)
            {
                if ((r == row && c == column) || !InBounds(r, c))
                    continue;
                Ref<TileData> tile = GetTileOrNull(r, c);
                // Dirty neighbours are passed over; a RefreshDirty or RepairBroken scan deals with
                // them when it reaches their own slots.
                if (!tile.IsNull() && Object::op_Implicit(tile->brush) && !tile->get_Dirty())
                    tile->brush->RefreshTile(RefTo(this), r, c, refreshFlags);
            }
        LowerProceduralDepth();
    }

    void TileSystem::RefreshAllTiles(int32_t refreshFlags)
    {
        // Done ahead of the chunk test, so a forced refresh clears the reference even on a map
        // without chunks.
        if ((refreshFlags & RefreshFlag::kForce) != 0)
            lastPaintedObject = nullptr;
        if (chunks.IsNull())
            return;
        ShowProgressScope progress(KitPlayMode::IsEditor() && !KitPlayMode::IsPlaying());
        ++proceduralSuspendDepth;
        const Ref<String> title = String::NewFromUTF8(KitTexts::kRefreshProgressTitle);
        const int32_t chunkCount = chunks->GetLength();
        for (int32_t i = 0; i < chunkCount; ++i)
        {
            Ref<Chunk> chunk = LiveChunkAt(i);
            if (chunk.IsNull() || chunk->tiles.IsNull())
                continue;
            bool procedural = false;
            for (int32_t slot = 0; slot < chunk->tiles->GetLength(); ++slot)
            {
                Ref<TileData> tile = chunk->tiles->Get(slot);
                if (tile.IsNull() || tile->flags == 0 || !Object::op_Implicit(tile->brush))
                    continue;
                // Tested before and after the refresh, since the brush may change the tile: a
                // chunk whose last procedural tile turns into another kind still needs its mesh
                // updated.
                procedural = procedural || tile->get_Procedural();
                // Slots run row by row within the chunk. With chunkWidth 4, slot 6 is one row down
                // and two columns across from the chunk's first cell.
                tile->brush->RefreshTile(RefTo(this), chunk->firstRow + slot / chunkWidth, chunk->firstColumn + slot % chunkWidth, refreshFlags);
                procedural = procedural || tile->get_Procedural();
            }
            EditorHook::DisplayProgress(title, chunk->get_name(), static_cast<float>(i) / static_cast<float>(chunkCount));
            // Marked while updates are still suspended, so the release below picks the chunk up.
            // Without either flag, this pass adds no mark of its own.
            if ((refreshFlags & (RefreshFlag::kForce | RefreshFlag::kMarkProcedural)) != 0 && procedural)
                chunk->set_ProceduralDirty(true);
        }
        LowerProceduralDepth();
        EditorHook::ClearProgress();
    }

    // Walks the live chunks, treating each tile as the mode asks, and returns how many were dirty
    // (RefreshDirty) or broken (the other modes). With dirtyOnly, chunks not marked dirty are
    // skipped whole, including any tiles in them that have lost their objects.
    int32_t TileSystem::ScanBrokenTiles(ScanMode mode, bool dirtyOnly)
    {
        if (bulkEditDepth > 0)
        {
            TarvoEngine::Debug::LogErrorWithContext(String::NewFromUTF8(KitTexts::kScanInsideBulkEdit), RefTo(this));
            return 0;
        }
        if (chunks.IsNull())
            return 0;
        Ref<List<TileIndex>> erased = ScanCells();
        erased->Clear();
        ++proceduralSuspendDepth;
        int32_t count = 0;
        for (int32_t i = 0; i < chunks->GetLength(); ++i)
        {
            Ref<Chunk> chunk = LiveChunkAt(i);
            if (chunk.IsNull() || chunk->tiles.IsNull() || (dirtyOnly && !chunk->get_Dirty()))
                continue;
            for (int32_t slot = 0; slot < chunk->tiles->GetLength(); ++slot)
            {
                Ref<TileData> tile = chunk->tiles->Get(slot);
                if (tile.IsNull() || tile->flags == 0)
                    continue;
                const int32_t row = chunk->firstRow + slot / chunkWidth;
                const int32_t column = chunk->firstColumn + slot % chunkWidth;
                // These three are read before the switch because erasing or refreshing can change
                // the record, and the count below needs the state the tile was found in.
                const bool dirty = tile->get_Dirty();
                // Dirty tiles count as broken too, so EraseBroken removes them even when their
                // brush is alive.
                const bool broken = dirty || tile->get_IsGameObjectMissing();
                const bool brushGone = !Object::op_Implicit(tile->brush);
                switch (mode)
                {
                    case ScanMode::Count:
                        break;
                    case ScanMode::EraseBroken:
                        if (broken)
                        {
                            EraseSlot(chunk, row, column, true);
                            // Neighbours are refreshed only after the walk, when all erasures are
                            // done. If (2, 2) and (2, 3) both go, the refresh around (2, 2)
                            // already finds (2, 3) empty.
                            erased->Add(TileIndex(row, column));
                        }
                        break;
                    case ScanMode::RepairBroken:
                        if (!broken)
                            break;
                        if (brushGone)
                        {
                            EraseSlot(chunk, row, column, true);
                            erased->Add(TileIndex(row, column));
                            break;
                        }
                        // A clean tile that merely lost its object is remade alone; its neighbours
                        // are refreshed only when the tile itself was dirty.
                        if (dirty)
                            RefreshSurroundingTiles(row, column, RefreshFlag::kSurroundings);
                        RefreshTile(row, column, RefreshFlag::kForce);
                        break;
                    case ScanMode::RefreshDirty:
                        // A clean tile with a missing object is left as it is in this mode, and is
                        // not counted either.
                        if (!dirty)
                            break;
                        if (brushGone)
                        {
                            EraseSlot(chunk, row, column, true);
                            erased->Add(TileIndex(row, column));
                            break;
                        }
                        RefreshTile(row, column, RefreshFlag::kForce);
                        RefreshSurroundingTiles(row, column, RefreshFlag::kSurroundings);
                        break;
                }
                // The breaks above leave only the switch, so tiles erased for want of a brush are
                // counted as well.
                if (mode == ScanMode::RefreshDirty ? dirty : broken)
                    ++count;
            }
            // Cleared after the slots are done, which also drops marks set on this chunk by the
            // refreshes above. A later dirtyOnly scan skips it until it is marked again.
            chunk->set_Dirty(false);
        }
        for (int32_t i = 0; i < erased->get_Count(); ++i)
            RefreshSurroundingTiles(erased->get_Item(i), RefreshFlag::kSurroundings);
        erased->Clear();
        LowerProceduralDepth();
        return count;
    }

    // Repaints every tile of oldBrush with newBrush, keeping its variation index, or erases it
    // when newBrush is null or destroyed. Returns the number of tiles replaced, not the scan's
    // count.
    int32_t TileSystem::ReplaceBrush(const Ref<Brush>& oldBrush, const Ref<Brush>& newBrush)
    {
        // A missing oldBrush stops here, so tiles whose own brush is gone are never taken as
        // matches.
        if (!Object::op_Implicit(oldBrush) || Object::op_Equality(oldBrush, newBrush))
            return 0;
        BeginBulkEdit();
        int32_t count = 0;
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column)
            {
                Ref<TileData> tile = GetTileOrNull(row, column);
                if (tile.IsNull() || !Object::op_Equality(tile->brush, oldBrush))
                    continue;
                if (Object::op_Implicit(newBrush))
                    newBrush->Paint(RefTo(this), row, column, tile->variationIndex);
                else
                    EraseTile(row, column);
                ++count;
            }
        // Inside a caller's bulk edit this only lowers the depth; the scan then waits for the
        // outermost end.
        EndBulkEdit();
        return count;
    }
}
