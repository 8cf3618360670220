// The tile system's chunk grid: reading, writing and erasing cells, chunk
// creation and removal, initialising and clearing the map.
#include <atomic>
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReductionSettings.h"
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"

namespace TileMapKit
{
    using TarvoEngine::GameObject;
    using TarvoEngine::Object;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    namespace
    {
        // Set by every construction of a tile system; an editor reads it.
        std::atomic<bool> s_TileSystemConstructed{ false };


        // columns / width, plus one when a remainder is left.
        int32_t CeilingDivide(int32_t value, int32_t divisor)
        {
            // 10 / 4 leaves a remainder and gives 3, while 8 / 4 gives 2. Testing the remainder
            // avoids adding to the value, which could overflow.
            return ScriptArithmetic::Divide(value, divisor) + (ScriptArithmetic::Remainder(value, divisor) != 0 ? 1 : 0);
        }
    }

    void TileSystem::Ctor()
    {
        // One entry per rotation; RebuildScaleCache fills this same array again each time.
        scaleCache = Array<Vector3>::New(4);
        s_TileSystemConstructed.store(true);
    }

    void TileSystem::set_TileSize(Vector3 value)
    {
        tileSize = value;
        scaleCacheStale = true;
    }

    Ref<Transform> TileSystem::get_CachedTransform()
    {
        if (transformCache.IsNull())
            transformCache = get_transform();
        return transformCache;
    }

    Ref<ColliderReductionSettings> TileSystem::get_ReducerSettings()
    {
        // Made on the first read and kept, so later reads give the same object and changes to it
        // last.
        if (reducerSettings.IsNull())
            reducerSettings = New<ColliderReductionSettings>();
        return reducerSettings;
    }

    void TileSystem::CheckCell(int32_t row, int32_t column, bool rowFirst) const
    {
        // When both indices are outside, rowFirst decides which one the exception names: for (-1,
        // -1) it is "row" if true and "column" if false.
        const bool rowOutside = row < 0 || row >= rows;
        const bool columnOutside = column < 0 || column >= columns;
        const char* parameter = nullptr;
        if (rowFirst)
            parameter = rowOutside ? "row" : (columnOutside ? "column" : nullptr);
        else
            parameter = columnOutside ? "column" : (rowOutside ? "row" : nullptr);
        if (parameter != nullptr)
            Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8(KitTexts::kCellOutOfRange), String::NewFromUTF8(parameter)));
    }

    Ref<Chunk> TileSystem::LiveChunkAt(int32_t index) const
    {
        Ref<Chunk> chunk = chunks->Get(index);
        // A chunk that the comparison takes for null is passed on as an empty reference, so
        // callers get by with IsNull or a plain if. The caller must make sure that the chunk array
        // exists.
        return chunk == nullptr ? Ref<Chunk>() : chunk;
    }

    Ref<TileData> TileSystem::GetTile(int32_t row, int32_t column)
    {
        CheckCell(row, column, false);
        return GetTileOrNull(row, column);
    }

    Ref<Chunk> TileSystem::GetChunk(int32_t chunkRow, int32_t chunkColumn)
    {
        // Chunk indices outside the grid give null here, whereas GetChunkFromTile raises for a
        // cell outside it.
        if (chunks.IsNull() || chunkRow < 0 || chunkRow >= chunkRows || chunkColumn < 0 || chunkColumn >= chunkColumns)
            return nullptr;
        return LiveChunkAt(chunkColumn + chunkRow * chunkColumns);
    }

    Ref<Chunk> TileSystem::GetChunkFromTile(int32_t row, int32_t column)
    {
        // Worked out before the null test, so a cell outside the grid raises even when there is no
        // chunk array.
        const int32_t index = ChunkIndexFromTile(row, column);
        return chunks.IsNull() ? Ref<Chunk>() : LiveChunkAt(index);
    }

    int32_t TileSystem::ChunkIndexFromTile(int32_t row, int32_t column)
    {
        CheckCell(row, column, true);
        // With 4 x 4 chunks and 12 columns there are 3 chunk columns, so cell (6, 9) lies in chunk
        // 2 + 1 * 3 = 5.
        return ScriptArithmetic::Divide(column, chunkWidth) + ScriptArithmetic::Divide(row, chunkHeight) * chunkColumns;
    }

    int32_t TileSystem::LocalIndexInChunk(int32_t row, int32_t column) const
    {
        // For the same cell (6, 9) the slot is 1 + 4 * 2 = 9. Rows and columns aren't checked
        // here.
        return ScriptArithmetic::Remainder(column, chunkWidth) + chunkWidth * ScriptArithmetic::Remainder(row, chunkHeight);
    }

    int32_t TileSystem::CountTiles()
    {
        if (chunks.IsNull())
            return 0;
        int32_t count = 0;
        for (int32_t i = 0; i < chunks->GetLength(); ++i)
            if (Ref<Chunk> chunk = LiveChunkAt(i))
                count += chunk->CountTiles();
        return count;
    }

    bool TileSystem::IsTileSolid(int32_t row, int32_t column)
    {
        Ref<TileData> tile = GetTileOrNull(row, column);
        return !tile.IsNull() && tile->get_Solid();
    }

    Ref<Chunk> TileSystem::GetOrCreateChunk(int32_t row, int32_t column)
    {
        // Checks the cell before anything is created. Initialize must have made the chunk array by
        // now.
        const int32_t index = ChunkIndexFromTile(row, column);
        if (Ref<Chunk> live = LiveChunkAt(index))
            return live;
        // The name holds the chunk's row and column: index 5 with 3 chunk columns gives 1 and 2.
        Ref<String> name = Strings::Concat(String::NewFromUTF8(KitTexts::kChunkNamePrefix), Int32::ToString(index / chunkColumns), String::NewFromUTF8(KitTexts::kChunkNameSeparator),
            Int32::ToString(index % chunkColumns));
        Ref<GameObject> gameObject = New<GameObject>(name);
        gameObject->get_transform()->SetParent(get_CachedTransform(), false);
        Ref<Chunk> chunk = gameObject->AddComponent<Chunk>();
        chunks->Set(index, chunk);
        chunk->tiles = Array<Ref<TileData>>::New(chunkWidth * chunkHeight);
        // Rounds down to the chunk's first cell: row 6 with height 4 gives 4. RemoveChunkIfEmpty
        // finds the chunk's place in the grid from these two fields.
        chunk->firstRow = chunkHeight * (row / chunkHeight);
        chunk->firstColumn = chunkWidth * (column / chunkWidth);
        // Raised last, so handlers find the chunk in the grid with its slots and first cell set.
        PaintTools::RaiseChunkCreated(ChunkCreatedEventArgs(RefTo(this), chunk, TileIndex(row, column)));
        return chunk;
    }

    void TileSystem::SetTile(int32_t row, int32_t column, const Ref<TileData>& tile)
    {
        Ref<Chunk> chunk = GetOrCreateChunk(row, column);
        // The old tile's object and its erase event are dealt with before the slot is overwritten.
        // Passing false keeps the chunk alive even if it is empty for a moment, as the next line
        // writes into it.
        EraseSlot(chunk, row, column, false);
        chunk->tiles->Set(LocalIndexInChunk(row, column), tile);
    }

    Ref<TileData> TileSystem::SetTileFrom(int32_t row, int32_t column, const Ref<TileData>& source)
    {
        Ref<Chunk> chunk = GetOrCreateChunk(row, column);
        const int32_t slot = LocalIndexInChunk(row, column);
        // Unlike SetTile, this keeps the slot's own record and fills it from the source. The
        // source must be a different record, because outside a bulk edit the slot's one is cleared
        // first.
        Ref<TileData> record = chunk->tiles->Get(slot);
        if (record.IsNull())
        {
            record = New<TileData>();
            chunk->tiles->Set(slot, record);
        }
        else
            EraseSlot(chunk, row, column, false);
        record->SetFrom(source);
        return record;
    }

    bool TileSystem::EraseTile(int32_t row, int32_t column)
    {
        Ref<Chunk> chunk = GetChunkFromTile(row, column);
        if (chunk.IsNull())
            return false;
        Ref<TileData> tile = chunk->tiles->Get(LocalIndexInChunk(row, column));
        // Read before the erase, which may clear the record and the flag with it.
        const bool wasProcedural = !tile.IsNull() && tile->get_Procedural();
        const bool erased = EraseSlot(chunk, row, column, true);
        if (erased && wasProcedural)
            UpdateProceduralTiles(false);
        return erased;
    }

    bool TileSystem::EraseSlot(const Ref<Chunk>& chunk, int32_t row, int32_t column, bool removeEmptyChunk)
    {
        Ref<TileData> tile = chunk->tiles->Get(LocalIndexInChunk(row, column));
        if (tile.IsNull())
            return false;
        // A tile already marked dirty, for example by an earlier erase in the same bulk edit,
        // isn't announced again. Handlers run before anything is cleared and still see the tile's
        // data.
        if (!tile->get_Dirty() && tile->flags != 0)
            PaintTools::RaiseWillEraseTile(WillEraseTileEventArgs(RefTo(this), TileIndex(row, column), tile));
        // Has to come before the brush reference is dropped below, since the tile is handed to
        // Brush to have its object destroyed.
        if (Object::op_Implicit(tile->gameObject))
            Brush::DestroyTileObject(tile, RefTo(this));
        // A procedural-dirty mark set earlier stays.
        chunk->set_ProceduralDirty(chunk->get_ProceduralDirty() || tile->get_Procedural());
        // Returns before the empty-chunk check, so within a bulk edit the chunk stays even when
        // removeEmptyChunk is true, and the closing scan can still reach the marked tile.
        if (bulkEditDepth > 0)
        {
            // The closing scan of the bulk edit erases it for good.
            tile->set_Dirty(true);
            tile->brush = nullptr;
            chunk->set_Dirty(true);
            return true;
        }
        tile->Clear();
        if (removeEmptyChunk)
            RemoveChunkIfEmpty(chunk);
        return true;
    }

    void TileSystem::RemoveChunkIfEmpty(const Ref<Chunk>& chunk)
    {
        // All three must agree: the hook's setting, no tiles left, and nothing foreign attached to
        // the chunk.
        if (!EditorHook::ShouldEraseEmptyChunks(RefTo(this)) || !chunk->get_IsEmpty() || !MayRemoveChunk(chunk))
            return;
        // The grid lets go of the chunk before its object is destroyed, so no later lookup finds
        // it.
        chunks->Set(ChunkIndexUnchecked(chunk->firstRow, chunk->firstColumn), nullptr);
        TileKitMath::DestroyPlayAware(chunk->get_gameObject());
    }

    bool TileSystem::MayRemoveChunk(const Ref<Chunk>& chunk)
    {
        // Objects others put on or under the chunk keep it: any child but
        // the procedural mesh object, any component but Transform and Chunk.
        const int32_t childCount = chunk->get_transform()->get_childCount();
        // A single child is accepted only when the chunk has a procedural mesh; a second child
        // always keeps the chunk.
        if (childCount > 1 || (childCount == 1 && !chunk->HasProceduralMesh()))
            return false;
        // An added collider, for instance, would make the count 3 and keep the chunk.
        return chunk->get_gameObject()->GetComponents<TarvoEngine::Component>()->GetLength() == 2;
    }

    void TileSystem::Initialize(int32_t newRows, int32_t newColumns, int32_t newChunkWidth, int32_t newChunkHeight, Vector3 newTileSize)
    {
        version = String::NewFromUTF8(KitTexts::kTileSystemVersion);
        set_TileSize(newTileSize);
        rows = newRows;
        columns = newColumns;
        isInitialized = true;
        chunkWidth = newChunkWidth;
        chunkHeight = newChunkHeight;
        // The chunk sizes must be set by now and not be zero. Partly filled chunks count: 10 rows
        // in chunks of height 4 need 3 chunk rows, with slots left over beyond the grid.
        chunkColumns = CeilingDivide(columns, chunkWidth);
        chunkRows = CeilingDivide(rows, chunkHeight);
        // Replaces the array without touching the old chunks' objects, so callers deal with those
        // first: Reset through ClearMap, Resize by destroying them.
        chunks = Array<Ref<Chunk>>::New(chunkColumns * chunkRows);
    }

    void TileSystem::Reset(int32_t newRows, int32_t newColumns, int32_t newChunkWidth, int32_t newChunkHeight, Vector3 newTileSize)
    {
        // Must run first, while the old chunk array and chunk width still belong together.
        ClearMap();
        Initialize(newRows, newColumns, newChunkWidth, newChunkHeight, newTileSize);
    }

    void TileSystem::ClearMap()
    {
        lastPaintedObject = nullptr;
        // Nothing to clear before the first Initialize.
        if (chunks.IsNull())
            return;
        BeginBulkEdit();
        for (int32_t i = 0; i < chunks->GetLength(); ++i)
        {
            Ref<Chunk> chunk = LiveChunkAt(i);
            if (chunk.IsNull())
                continue;
            // Turns the slot back into a cell, the reverse of LocalIndexInChunk: slot 9 with width
            // 4 is 2 rows and 1 column into the chunk. Slots beyond the grid's edge are visited
            // too, which works because EraseSlot doesn't check the cell.
            for (int32_t slot = 0; slot < chunk->tiles->GetLength(); ++slot)
                EraseSlot(chunk, chunk->firstRow + slot / chunkWidth, chunk->firstColumn + slot % chunkWidth, false);
            if (EditorHook::ShouldEraseEmptyChunks(RefTo(this)))
            {
                chunks->Set(i, nullptr);
                TileKitMath::DestroyPlayAware(chunk->get_gameObject());
            }
        }
        // In chunks that were kept, the closing scan now clears the tiles the loop only marked.
        EndBulkEdit();
    }

    void TileSystem::set_SortingLayerID(int32_t value)
    {
        // An unchanged value skips the walk over all chunks.
        if (value == sortingLayerID)
            return;
        sortingLayerID = value;
        ApplySortingToChunkMeshes();
    }

    void TileSystem::set_SortingOrder(int32_t value)
    {
        if (value == sortingOrder)
            return;
        sortingOrder = value;
        ApplySortingToChunkMeshes();
    }

    void TileSystem::ApplySortingToChunkMeshes()
    {
        // The null test sits in the loop condition, so sorting can be set before the grid exists;
        // the fields then just hold the value.
        for (int32_t i = 0; !chunks.IsNull() && i < chunks->GetLength(); ++i)
        {
            Ref<Chunk> chunk = LiveChunkAt(i);
            if (chunk.IsNull() || !chunk->HasProceduralMesh())
                continue;
            Ref<TarvoEngine::MeshRenderer> renderer = chunk->GetProceduralMesh(false)->meshRenderer;
            if (!Object::op_Implicit(renderer))
                continue;
            // Writes both values whichever setter was called, so the renderer matches the two
            // fields afterwards.
            renderer->set_sortingLayerID(sortingLayerID);
            renderer->set_sortingOrder(sortingOrder);
        }
    }
}
