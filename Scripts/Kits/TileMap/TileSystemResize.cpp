// Resizing the grid while keeping the painted tiles: the new grid's cell
// (r + rowOffset, c + columnOffset) receives the old cell (r, c).
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"

namespace TileMapKit
{
    using TarvoEngine::Object;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    namespace
    {
        // Whether old cell (row, column) falls outside the resized grid.
        bool FallsOutside(int32_t row, int32_t column, int32_t newRows, int32_t newColumns, int32_t rowOffset, int32_t columnOffset)
        {
            // An old cell stays when 0 <= row + rowOffset < newRows, and likewise for columns.
            // With rowOffset -3, old row 2 is below the limit of 3 and falls outside.
            return column >= newColumns - columnOffset || row < -rowOffset || row >= newRows - rowOffset || column < -columnOffset;
        }
    }

    bool TileSystem::WouldLoseTiles(int32_t newRows, int32_t newColumns, int32_t rowOffset, int32_t columnOffset)
    {
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column)
                if (!GetTileOrNull(row, column).IsNull() && FallsOutside(row, column, newRows, newColumns, rowOffset, columnOffset))
                    return true;
        return false;
    }

    void TileSystem::Resize(int32_t newRows, int32_t newColumns, int32_t rowOffset, int32_t columnOffset, int32_t newChunkWidth, int32_t newChunkHeight,
        bool keepWorldPositions)
    {
        // Declared outside the try block, so the switch is still in force when the report is
        // closed on either path, and goes back to its old value only on leaving the function.
        ShowProgressScope progress(KitPlayMode::IsEditor() && !KitPlayMode::IsPlaying());
        try
        {
            ResizeSteps(newRows, newColumns, rowOffset, columnOffset, newChunkWidth, newChunkHeight, keepWorldPositions);
        }
        catch (...)
        {
            // Closes the report, then passes the same exception on to the caller.
            EditorHook::ClearProgress();
            throw;
        }
        EditorHook::ClearProgress();
    }

    void TileSystem::ResizeSteps(int32_t newRows, int32_t newColumns, int32_t rowOffset, int32_t columnOffset, int32_t newChunkWidth, int32_t newChunkHeight,
        bool keepWorldPositions)
    {
        const Ref<String> title = String::NewFromUTF8(KitTexts::kResizeProgressTitle);
        EditorHook::DisplayProgress(title, String::NewFromUTF8(KitTexts::kResizeEraseProgress), 0.0f);
        // Within a bulk edit EraseTile only marks tiles, and the closing scan clears them. This
        // step has to end before the tiles move, as the erasing and refreshing use the old grid's
        // coordinates.
        BeginBulkEdit();
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column)
                if (!GetTileOrNull(row, column).IsNull() && FallsOutside(row, column, newRows, newColumns, rowOffset, columnOffset))
                {
                    EraseTile(row, column);
                    RefreshSurroundingTiles(row, column);
                }
        EndBulkEdit();

        EditorHook::DisplayProgress(title, String::NewFromUTF8(KitTexts::kResizeMoveProgress), 0.5f);
        Ref<Array<Ref<TileData>>> moved = Array<Ref<TileData>>::New(newRows * newColumns);
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column)
            {
                // The record itself is carried over, not a copy. It is stored row by row in the
                // new grid: old (3, 6) with offsets (1, 1) and 12 columns goes to 4 * 12 + 7 = 55.
                Ref<TileData> tile = GetTileOrNull(row, column);
                if (!tile.IsNull() && !FallsOutside(row, column, newRows, newColumns, rowOffset, columnOffset))
                    moved->Set((row + rowOffset) * newColumns + column + columnOffset, tile);
            }
        // Tile objects leave their chunks with their world place kept. Otherwise the next loop
        // would hang them under the tile system, and they would shift when its transform is moved.
        for (int32_t i = 0; i < moved->GetLength(); ++i)
            if (Ref<TileData> tile = moved->Get(i); !tile.IsNull() && Object::op_Implicit(tile->gameObject))
                tile->gameObject->get_transform()->SetParent(nullptr, true);

        // The chunks go; whatever else hangs under them stays in place under
        // the tile system.
        Ref<Transform> own = get_CachedTransform();
        if (!chunks.IsNull())
            for (int32_t i = 0; i < chunks->GetLength(); ++i)
                if (Ref<Chunk> chunk = LiveChunkAt(i))
                {
                    Ref<Transform> chunkTransform = chunk->get_transform();
                    // Each pass takes child 0 away and the rest move up; counting an index upwards
                    // would skip every second child.
                    while (chunkTransform->get_childCount() > 0)
                        chunkTransform->GetChild(0)->SetParent(own, true);
                    Object::DestroyImmediate(chunk->get_gameObject());
                }

        // The new cell (0, 0) lies where the old (-rowOffset, -columnOffset) lay.
        const Vector3 oldCorner = WorldPositionFromTileIndex(-rowOffset, -columnOffset, false);
        Initialize(newRows, newColumns, newChunkWidth, newChunkHeight, tileSize);
        // Kept so that the transform can be put back when world positions needn't hold.
        const Vector3 localPosition = own->get_localPosition();
        own->set_position(oldCorner);

        BeginBulkEdit();
        for (int32_t i = 0; i < moved->GetLength(); ++i)
        {
            Ref<TileData> tile = moved->Get(i);
            if (tile.IsNull() || tile->flags == 0)
                continue;
            // Reverses the index from above: 55 with 12 columns is cell (4, 7).
            const int32_t row = i / newColumns;
            const int32_t column = i % newColumns;
            if (tile->get_Procedural())
                tile->set_Dirty(true);
            // Creates the chunk if the cell has none yet, so the lookup that follows finds one.
            SetTile(row, column, tile);
            Ref<Chunk> chunk = GetChunkFromTile(row, column);
            chunk->set_Dirty(true);
            if (Object::op_Implicit(tile->gameObject))
                tile->gameObject->get_transform()->SetParent(chunk->get_transform(), true);
        }
        EndBulkEdit();
        // Comes last, once the objects hang under the new chunks, so that they move along with the
        // transform. Done earlier, the world-keeping SetParent would leave them behind.
        if (!keepWorldPositions)
            own->set_localPosition(localPosition);
    }
}
