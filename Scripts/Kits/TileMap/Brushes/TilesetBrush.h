#pragma once
// "TileMapKit.TilesetBrush": paints one tile of a tileset's atlas. A painted
// tile is procedural (a quad of its chunk's mesh) or gets its own object
// showing the tile's cached quad with the atlas material; either way the
// brush can add a box collider and attach a copy of a prefab.
#include <cstdint>
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"

namespace TileMapKit
{
    class TilesetBrush : public Brush
    {
        TARVO_CLASS_NAMED(TilesetBrush, Brush, "TilesetBrush", "TileMapKit", KitTexts::kGameImage)
    public:
        // proceduralMode: 0 as the tileset says, 1 procedural, 2 not; others
        // as 0.
        enum : int32_t { kFollowTileset = 0, kProcedural = 1, kNotProcedural = 2 };
        // colliderKind: 1 a box collider, 0 a 2D box collider, others none.
        enum : int32_t { kCollider2D = kBoxCollider2D, kCollider3D = kBoxCollider3D };

        virtual bool IsProcedural();
        void PrepareTileData(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t variationIndex) override;
        void CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile) override;
        void ApplyObjectTransforms(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush) override;
        bool CalculateManualOffset(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Transform>& existingTransform,
            TarvoEngine::Vector3& positionOffset, TarvoEngine::Quaternion& rotationOffset, TarvoEngine::Vector3& scaleFactor,
            const Ref<Brush>& transformBrush) override;
        // Tag and layer always, then the editor hook hears of the object.
        void PostProcessTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile) override;
        void DrawPreview(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Material>& previewMaterial,
            const Ref<Brush>& transformBrush) override;

        // The two creation steps, with an add-collider argument of the
        // caller's own.
        void CreateProceduralTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile, bool withCollider);
        void CreateNonProceduralTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile, bool withCollider);

        Ref<Tileset> get_Tileset() { return tileset; }
        void set_Tileset(const Ref<Tileset>& value) { tileset = value; }
        static Ref<String> get_DisplayText();

        Ref<Tileset> tileset;
        int32_t tileIndex = 0;
        int32_t proceduralMode = kFollowTileset;
        bool addCollider = false;
        int32_t colliderKind = kCollider3D;
        Ref<TarvoEngine::GameObject> attachPrefab;
        bool applyPaintedRotation = false;
        bool alwaysAddContainer = false;

    private:
        Ref<TarvoEngine::GameObject> MakeTileObject(const Ref<TileData>& tile);
        void AddColliderAndPrefab(const Ref<ITileContext>& context, const Ref<TileData>& tile, bool withCollider);
        // The cell placement of a tile object: centre, rotation, scale.
        static void CellPlacement(const Ref<ITileContext>& context, int32_t rotation, TarvoEngine::Vector3& position, TarvoEngine::Quaternion& turn,
            TarvoEngine::Vector3& scale);
        // The prefab's placement in tile-system space.
        TarvoEngine::Matrix4x4 PrefabPlacement(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush);
    };
}
