#pragma once
// "TileMapKit.TileSystem": one tile map, a grid of rows x columns cells of a
// fixed tile size kept in chunks of chunkWidth x chunkHeight cells, each a
// child object with a Chunk that owns its cells' records. Storage, bulk
// edits and refresh passes are TileSystemStorage.cpp and
// TileSystemEditing.cpp; coordinates, traces and resizing
// TileSystemGeometry.cpp, TileSystemTraces.cpp and TileSystemResize.cpp.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Plane.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Ray.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/TileData.h"
#include "Scripts/Kits/TileMap/TileIndex.h"
#include "Scripts/Kits/TileMap/Utilities/ChunkDivisor.h"

namespace TileMapKit
{
    class Brush;
    class Chunk;
    class ColliderReductionSettings;

    // Refresh flags handed to a brush's RefreshTile: 1 forces the refresh,
    // 4 keeps user flags and Solid, 8 keeps a hand-made offset of the
    // object. The tile system itself reads 1 and 2 in RefreshAllTiles.
    namespace RefreshFlag
    {
        constexpr int32_t kForce = 1;
        constexpr int32_t kMarkProcedural = 2;
        constexpr int32_t kKeepFlags = 4;
        constexpr int32_t kKeepManualOffset = 8;
        // What the scans hand to the surroundings of a changed tile.
        constexpr int32_t kSurroundings = kKeepFlags | kKeepManualOffset;
    }

    // ScanBrokenTiles' modes.
    enum class ScanMode : int32_t
    {
        Count = 0,
        EraseBroken = 1,
        RepairBroken = 2,
        RefreshDirty = 3
    };

    class TileSystem : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TileSystem, TarvoEngine::MonoBehaviour, "TileSystem", "TileMapKit", KitTexts::kGameImage)
    public:
        // Allocates the scale cache and notes that a tile system was made.
        void Ctor();

        // Reading.
        int32_t get_Rows() const { return rows; }
        int32_t get_Columns() const { return columns; }
        int32_t get_ChunkWidth() const { return chunkWidth; }
        int32_t get_ChunkHeight() const { return chunkHeight; }
        int32_t get_ChunkRows() const { return chunkRows; }
        int32_t get_ChunkColumns() const { return chunkColumns; }
        Ref<Array<Ref<Chunk>>> get_Chunks() const { return chunks; }
        TarvoEngine::Vector3 get_TileSize() const { return tileSize; }
        void set_TileSize(TarvoEngine::Vector3 value);
        int32_t get_Facing() const { return facing; }
        bool get_EditorFlag() const { return editorFlag; }
        void set_EditorFlag(bool value) { editorFlag = value; }
        bool get_IsInitialized() const { return isInitialized; }
        int32_t get_BulkEditDepth() const { return bulkEditDepth; }
        bool get_IsEndingBulkEdit() const { return isEndingBulkEdit; }
        int32_t get_ProceduralSuspendDepth() const { return proceduralSuspendDepth; }
        Ref<TarvoEngine::Transform> get_CachedTransform();
        // The collider reduction's settings, made with defaults on first use.
        Ref<ColliderReductionSettings> get_ReducerSettings();

        bool InBounds(TileIndex index) const { return InBounds(index.row, index.column); }
        bool InBounds(int32_t row, int32_t column) const { return row >= 0 && row < rows && column >= 0 && column < columns; }
        // Column tested first; out of range raises naming the parameter.
        Ref<TileData> GetTile(int32_t row, int32_t column);
        Ref<TileData> GetTile(TileIndex index) { return GetTile(index.row, index.column); }
        // Inline: the form the game and the traces read every cell with.
        Ref<TileData> GetTileOrNull(int32_t row, int32_t column);
        Ref<TileData> GetTileOrNull(TileIndex index) { return GetTileOrNull(index.row, index.column); }
        Ref<Chunk> GetChunk(int32_t chunkRow, int32_t chunkColumn);
        Ref<Chunk> GetChunkFromTile(int32_t row, int32_t column);
        Ref<Chunk> GetChunkFromTile(TileIndex index) { return GetChunkFromTile(index.row, index.column); }
        // Row tested first.
        int32_t ChunkIndexFromTile(int32_t row, int32_t column);
        int32_t ChunkIndexFromTile(TileIndex index) { return ChunkIndexFromTile(index.row, index.column); }
        int32_t LocalIndexInChunk(int32_t row, int32_t column) const;
        int32_t LocalIndexInChunk(TileIndex index) const { return LocalIndexInChunk(index.row, index.column); }
        int32_t CountTiles();
        bool IsTileSolid(int32_t row, int32_t column);
        bool IsTileSolid(TileIndex index) { return IsTileSolid(index.row, index.column); }

        // Writing.
        Ref<Chunk> GetOrCreateChunk(int32_t row, int32_t column);
        void SetTile(int32_t row, int32_t column, const Ref<TileData>& tile);
        void SetTile(TileIndex index, const Ref<TileData>& tile) { SetTile(index.row, index.column, tile); }
        Ref<TileData> SetTileFrom(int32_t row, int32_t column, const Ref<TileData>& source);
        bool EraseTile(int32_t row, int32_t column);
        bool EraseTile(TileIndex index) { return EraseTile(index.row, index.column); }
        void BeginBulkEdit();
        int32_t EndBulkEdit();
        void BeginProceduralEditing() { ++proceduralSuspendDepth; }
        void EndProceduralEditing() { LowerProceduralDepth(); }
        void UpdateProceduralTiles(bool force);
        Ref<TileData> RefreshTile(int32_t row, int32_t column, int32_t refreshFlags);
        Ref<TileData> RefreshTile(TileIndex index, int32_t refreshFlags) { return RefreshTile(index.row, index.column, refreshFlags); }
        void RefreshSurroundingTiles(int32_t row, int32_t column, int32_t refreshFlags = 0);
        void RefreshSurroundingTiles(TileIndex index, int32_t refreshFlags = 0) { RefreshSurroundingTiles(index.row, index.column, refreshFlags); }
        void RefreshAllTiles(int32_t refreshFlags);
        int32_t ScanBrokenTiles(ScanMode mode, bool dirtyOnly);
        int32_t ReplaceBrush(const Ref<Brush>& oldBrush, const Ref<Brush>& newBrush);
        void Initialize(int32_t newRows, int32_t newColumns, int32_t newChunkWidth, int32_t newChunkHeight, TarvoEngine::Vector3 newTileSize);
        void Reset(int32_t newRows, int32_t newColumns, int32_t newChunkWidth, int32_t newChunkHeight, TarvoEngine::Vector3 newTileSize);
        int32_t get_SortingLayerID() const { return sortingLayerID; }
        void set_SortingLayerID(int32_t value);
        int32_t get_SortingOrder() const { return sortingOrder; }
        void set_SortingOrder(int32_t value);

        // Geometry.
        TarvoEngine::Vector3 LocalPositionFromTileIndex(int32_t row, int32_t column, bool centre) const;
        TarvoEngine::Vector3 LocalPositionFromTileIndex(TileIndex index, bool centre) const { return LocalPositionFromTileIndex(index.row, index.column, centre); }
        TarvoEngine::Vector3 WorldPositionFromTileIndex(int32_t row, int32_t column, bool centre);
        TarvoEngine::Vector3 WorldPositionFromTileIndex(TileIndex index, bool centre) { return WorldPositionFromTileIndex(index.row, index.column, centre); }
        TarvoEngine::Plane GetTilePlane();
        TileIndex ClosestTileIndexFromRay(TarvoEngine::Ray ray);
        TileIndex ClosestTileIndexFromWorld(TarvoEngine::Vector3 point);
        static TarvoEngine::Quaternion GetRotation(int32_t facing, int32_t rotation);
        static TarvoEngine::Matrix4x4 GetRotationMatrix(int32_t facing, int32_t rotation);
        TarvoEngine::Quaternion GetRotation(int32_t rotation) const { return GetRotation(facing, rotation); }
        TarvoEngine::Matrix4x4 GetCellMatrix(int32_t row, int32_t column, int32_t cellFacing, int32_t rotation, bool centre) const;
        TarvoEngine::Matrix4x4 GetCellMatrix(int32_t row, int32_t column, int32_t rotation, bool centre) const { return GetCellMatrix(row, column, facing, rotation, centre); }
        TarvoEngine::Matrix4x4 GetCellMatrix(int32_t rotation) const { return GetRotationMatrix(facing, rotation); }
        TarvoEngine::Vector3 GetTileScale(int32_t rotation);
        Ref<Array<TarvoEngine::Vector3>> get_TileScales();
        // Only mark the scale cache stale.
        void MarkScaleCacheStale() { scaleCacheStale = true; }
        void OnValidate() { scaleCacheStale = true; }
        // The start-up pass: chunk meshes not built yet are built, unless
        // both isBuilt and pregenerateProcedural are set; then a pending
        // runtime stripping runs once.
        void Start();

        // Stripping options (TileSystemStripping.cpp): the effective word
        // (the preset's, or the custom word under the custom preset), the
        // presets, and the options each option brings.
        enum : int32_t { kCustomStrippingPreset = 6 };
        int32_t get_StrippingOptions() const;
        // Only under the custom preset (else an error, nothing changes):
        // stored with the options it brings.
        void set_StrippingOptions(int32_t value);
        static int32_t GetPresetOptions(int32_t preset);
        static int32_t ApplyImplications(int32_t options);
        int32_t get_StrippingPreset() const { return strippingPreset; }
        // Choosing the custom preset starts it from the word in force.
        void set_StrippingPreset(int32_t value);
        bool GetStrippingOption(int32_t bit) const { return (get_StrippingOptions() & (1 << bit)) != 0; }
        // Only under the custom preset (else an error, nothing changes): on
        // also sets what the option brings, off clears its own bit.
        void SetStrippingOption(int32_t bit, bool value);

        // Traces (TileSystemTraces.cpp). No test: a Solid tile; a mask:
        // every bit set; a brush: that brush (null: the first empty cell);
        // a predicate over the tile, which may be null.
        bool TraceDirection(int32_t direction, TileIndex from, TileTraceHit& hit);
        bool TraceDirection(int32_t direction, TileIndex from, int32_t flagMask, TileTraceHit& hit);
        bool TraceDirection(int32_t direction, TileIndex from, const Ref<Brush>& brush, TileTraceHit& hit);
        bool TraceDirection(int32_t direction, TileIndex from, const Ref<Predicate<Ref<TileData>>>& test, TileTraceHit& hit);
        bool TraceLine(TileIndex from, TileIndex to, TileTraceHit& hit);
        bool TraceLine(TileIndex from, TileIndex to, int32_t flagMask, TileTraceHit& hit);
        bool TraceLine(TileIndex from, TileIndex to, const Ref<Brush>& brush, TileTraceHit& hit);
        bool TraceLine(TileIndex from, TileIndex to, const Ref<Predicate<Ref<TileData>>>& test, TileTraceHit& hit);
        bool GetPaintedBounds(TileIndex& minimum, TileIndex& maximum);
        // Row-major: entry row x columns + column (null where empty).
        Ref<Array<Ref<TileData>>> GetAllTiles();

        // Resizing (TileSystemResize.cpp).
        bool WouldLoseTiles(int32_t newRows, int32_t newColumns, int32_t rowOffset, int32_t columnOffset);
        void Resize(int32_t newRows, int32_t newColumns, int32_t rowOffset, int32_t columnOffset, int32_t newChunkWidth, int32_t newChunkHeight,
            bool keepWorldPositions);

        // Serialized fields, in order.
        Ref<String> version;
        bool isInitialized = false;
        bool isBuilt = false;
        bool editorFlag = false;
        TarvoEngine::Vector3 tileSize{ 1, 1, 1 };
        int32_t facing = 0;
        int32_t rows = 100;
        int32_t columns = 100;
        Ref<TarvoEngine::Transform> transformCache;
        int32_t strippingPreset = 0;
        int32_t strippingOptions = 0;
        bool runtimeStrippingPending = false;
        bool updateProceduralAtStart = true;
        // Build options: carried and serialized only.
        int32_t combineMethod = 1;
        int32_t combineChunkWidth = 30;
        int32_t combineChunkHeight = 30;
        bool combineBuildOption = true;
        bool vertexSnapBuildOption = false;
        float vertexSnapThreshold = 0.001f;
        int32_t buildOptionFlags = 0;
        float hardAngle = 88.0f;
        float packMargin = 0.00390625f;
        float angleError = 0.08f;
        float areaError = 0.15f;
        bool pregenerateProcedural = false;
        Ref<ColliderReductionSettings> reducerSettings;
        // Editor references: the first is cleared by Reset and by a full
        // refresh with flag bit 0.
        Ref<TarvoEngine::Object> lastPaintedObject;
        Ref<TarvoEngine::Object> editorReferenceA;
        Ref<TarvoEngine::Object> editorReferenceB;
        int32_t editorRevision = 0;
        int32_t chunkColumns = 0;
        int32_t chunkRows = 0;
        int32_t chunkWidth = 0;
        int32_t chunkHeight = 0;
        Ref<Array<Ref<Chunk>>> chunks;
        bool eraseEmptyChunks = true;
        bool scaleCacheStale = true;
        Ref<Array<TarvoEngine::Vector3>> scaleCache;
        int32_t bulkEditDepth = 0;
        bool isEndingBulkEdit = false;
        int32_t sortingLayerID = 0;
        int32_t sortingOrder = 0;
        bool chunkMeshNormals = false;
        bool dynamicChunkMeshes = true;
        int32_t proceduralSuspendDepth = 0;

        // The chunk at that index of the chunk array when it is alive.
        Ref<Chunk> LiveChunkAt(int32_t index) const;

        // Not serialized: GetTileOrNull's division by the chunk sizes,
        // made afresh there whenever a size differs from the one they hold.
        ChunkDivisor rowDivisor;
        ChunkDivisor columnDivisor;

    private:
        // Raises naming the row or the column; the row first or not.
        void CheckCell(int32_t row, int32_t column, bool rowFirst) const;
        int32_t ChunkIndexUnchecked(int32_t row, int32_t column) const { return column / chunkWidth + (row / chunkHeight) * chunkColumns; }
        // Erases the record in the cell's slot; see TileSystemStorage.cpp.
        bool EraseSlot(const Ref<Chunk>& chunk, int32_t row, int32_t column, bool removeEmptyChunk);
        void RemoveChunkIfEmpty(const Ref<Chunk>& chunk);
        bool MayRemoveChunk(const Ref<Chunk>& chunk);
        void LowerProceduralDepth();
        void ApplySortingToChunkMeshes();
        void ClearMap();
        void RebuildScaleCache();
        bool Trace(int32_t direction, TileIndex from, const Ref<Predicate<Ref<TileData>>>& test, TileTraceHit& hit);
        bool TraceLineWith(TileIndex from, TileIndex to, const Ref<Predicate<Ref<TileData>>>& test, TileTraceHit& hit);
        void ResizeSteps(int32_t newRows, int32_t newColumns, int32_t rowOffset, int32_t columnOffset, int32_t newChunkWidth, int32_t newChunkHeight,
            bool keepWorldPositions);
    };

    inline Ref<TileData> TileSystem::GetTileOrNull(int32_t row, int32_t column)
    {
        if (!InBounds(row, column) || chunks.IsNull())
            return nullptr;
        // The chunk array exists only once Initialize has divided by the
        // chunk sizes, so these divisions cannot fail. One a side gives the
        // chunk and the slot both.
        const ChunkDivision rowSplit = rowDivisor.Divide(row, chunkHeight);
        const ChunkDivision columnSplit = columnDivisor.Divide(column, chunkWidth);
        // Objects, not Refs, on the way to the record: this runs for every
        // cell the game and the traces read, and every Ref made would note
        // its stack slot. Only the record handed back becomes a Ref. The
        // chunk still follows the null rule; a chunk without its tile array
        // still raises. Running in this object's method already checked
        // the thread, and the chunk array was just found to be there.
        const ScriptObject* chunk = chunks.AccessOnCheckedThread()->GetObjectAt(columnSplit.quotient + rowSplit.quotient * chunkColumns);
        if (chunk == nullptr)
            return nullptr;
        // A chunk's null rule is the engine objects' own unless its class
        // was given another (a freed object's trap): that one is tested in
        // place, saving the call through the class on every read. That
        // case is marked the likely one so that it is the straight-line
        // path: a read is short enough that its taken branches, not its
        // instructions, bound how fast a walk over the map runs.
        if (__builtin_expect(chunk->GetClass()->isAlive == &TarvoEngine::WrapsLiveObject, 1) ? !TarvoEngine::WrapsLiveObject(chunk) : IsNullByRule(chunk))
            return nullptr;
        const Array<Ref<TileData>>* tiles = static_cast<const Chunk*>(chunk)->tiles.AccessOnCheckedThread();
        ScriptObject* tile = tiles->GetObjectAt(columnSplit.remainder + chunkWidth * rowSplit.remainder);
        if (tile == nullptr)
            return nullptr;
#if TARVO_REF_ACCESS_CHECKS_FREED
        ScriptRefChecks::CheckNotFreed(tile);
#endif
        // A record with no flags left reads as no tile; it is the rare
        // case, so the record handed back is the straight-line path too.
        if (__builtin_expect(static_cast<const TileData*>(tile)->flags == 0, 0))
            return nullptr;
        return Ref<TileData>::FromObject(tile);
    }
}
