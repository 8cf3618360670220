#pragma once
// "TileMapKit.ColliderReduction": replaces runs and rectangles of
// compatible, face-sharing tile box colliders of one tile system by one box
// collider each, on new children of the tile system, and deletes the tile
// colliders they replace. Solid tiles without a collider can get a
// cell-sized box (the settings' solidTileColliders).
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderBox.h"

namespace TileMapKit
{
    class ColliderReductionSettings;
    class TileData;
    class TileSystem;

    // One examined cell; records come from a shared pool and go back to it.
    class ColliderRecord : public ScriptObject
    {
        TARVO_CLASS_NAMED(ColliderRecord, ScriptObject, "ColliderRecord", "TileMapKit", KitTexts::kGameImage)
    public:
        Ref<TileData> tile;
        int32_t row = 0;
        int32_t column = 0;
        // 0: 2D box, 1: 3D box (or the settings' solid collider kind).
        int32_t kind = 0;
        ColliderBox box;
        bool isTrigger = false;
        Ref<TarvoEngine::Object> material;
        // The tile collider read, or null for a solid-tile box.
        Ref<TarvoEngine::Component> source;
    };

    class ColliderReduction : public ScriptObject
    {
        TARVO_CLASS_NAMED(ColliderReduction, ScriptObject, "ColliderReduction", "TileMapKit", KitTexts::kGameImage)
    public:
        // Runs one reduction over the system's grid. The corner tolerance of
        // ColliderBox is the settings' for the duration, restored (and the
        // records returned) also when the scan raises.
        static void ReduceColliders(const Ref<TileSystem>& system);

        // Not re-entrant: one reduction at a time (the shared pool).
        void Ctor(const Ref<TileSystem>& system);
        // The record of a cell, or null (no brush, brush not static, no
        // box). A null tile raises ArgumentNullException.
        Ref<ColliderRecord> MakeRecord(const Ref<TileData>& tile, int32_t row, int32_t column);
        bool CanMerge(const Ref<ColliderRecord>& a, const Ref<ColliderRecord>& b) const;
        // Answers the last column of the run taken in the cell's row.
        int32_t ReduceFrom(int32_t row, int32_t column);
        bool& Visited(int32_t row, int32_t column) { return (*visited)[static_cast<int64_t>(row) * columns + column]; }
        // Hands every record taken since the last release back to the pool.
        void ReleaseRecords();

        Ref<TileSystem> system;
        Ref<ColliderReductionSettings> settings;
        TarvoEngine::Matrix4x4 worldToLocal;
        TarvoEngine::Matrix4x4 localToWorld;
        int32_t compareFlags = 0;
        // rows x columns, row-major.
        int32_t columns = 0;
        Ref<Array<bool>> visited;
        Ref<List<Ref<TarvoEngine::Component>>> sources;
        int32_t cellCount = 0;
        Ref<List<Ref<TarvoEngine::Component>>> rowSources;
        Ref<List<Ref<ColliderRecord>>> taken;

    private:
        Ref<ColliderRecord> RecordAt(int32_t row, int32_t column);
        void TakeCell(int32_t row, int32_t column, const Ref<ColliderRecord>& record);
        bool WiderRunBelow(const Ref<ColliderRecord>& left, const Ref<ColliderRecord>& right);
        ColliderBox ToSystemSpace(const ColliderBox& box, const Ref<TarvoEngine::Transform>& colliderTransform) const;
        void CreateMergedCollider(const Ref<ColliderRecord>& first, const ColliderBox& box);
        void DeleteSources();
    };
}
