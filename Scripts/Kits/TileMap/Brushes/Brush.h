#pragma once
// "TileMapKit.Brush": the abstract base of every brush kind, a shared asset
// that paints tiles into a tile system. It owns the painting flow (paint,
// paint rotated, refresh, cycle; Brush.cpp), the flags painted tiles receive,
// the placement of tile objects (BrushPlacement.cpp) and the hooks through
// which the kinds differ.
//
// Painting is not re-entrant: every paint call fills one shared context and
// one shared scratch record; the stored record is always the chunk's own.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Kits/TileMap/Brushes/MaterialMappings.h"
#include "Scripts/Kits/TileMap/Brushes/TileContext.h"
#include "Scripts/Kits/TileMap/TileData.h"

class String;

namespace TileMapKit
{
    class TileSystem;

    // How a tile object is scaled; other values behave as DontTouch.
    enum class TileScaleMode : int32_t
    {
        DontTouch = 0,
        UseCellSize = 1,
        Custom = 2
    };

    // A hand-made adjustment of a tile object relative to its computed
    // placement.
    struct ManualOffset
    {
        TarvoEngine::Vector3 position;
        TarvoEngine::Quaternion rotation = TarvoEngine::Quaternion::get_identity();
        TarvoEngine::Vector3 scale{ 1, 1, 1 };
    };

    class Brush : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(Brush, TarvoEngine::ScriptableObject, "Brush", "TileMapKit", KitTexts::kGameImage)
    public:
        // "Pick the variation": random for brushes with weighted variations.
        static constexpr int32_t kChooseVariation = 255;

        // The shared scratch context and record.
        static void StaticCtor();
        void Ctor();

        virtual int32_t get_TileFlags() { return tileFlags; }
        virtual void set_TileFlags(int32_t value) { tileFlags = value; }
        // Each kind fills the tile's mask, variation, atlas tile, tileset and
        // flags; clearing the flag word cancels the paint.
        virtual void PrepareTileData(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t variationIndex) = 0;
        // Each kind creates the tile's object (or none) into gameObject.
        virtual void CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile) = 0;
        // Parents the object to its chunk and places and scales it.
        virtual void ApplyObjectTransforms(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush);
        // The offset of an existing object from its computed placement.
        virtual bool CalculateManualOffset(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Transform>& existingTransform,
            TarvoEngine::Vector3& positionOffset, TarvoEngine::Quaternion& rotationOffset, TarvoEngine::Vector3& scaleFactor, const Ref<Brush>& transformBrush);
        // Tag and layer overrides, then the editor hook hears of the object.
        virtual void PostProcessTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile);
        virtual int32_t CountVariations(int32_t orientationMask);
        virtual int32_t PickRandomVariation(int32_t orientationMask);
        // A material the brush's objects use, for previews; the base has
        // none.
        virtual Ref<TarvoEngine::Material> GetNthMaterial(int32_t index);
        // Draws an immediate preview of the tile; the base draws nothing.
        virtual void DrawPreview(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Material>& previewMaterial,
            const Ref<Brush>& transformBrush);

        // Painting (Brush.cpp). Each returns the stored record, or null when
        // nothing changed.
        Ref<TileData> Paint(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t variationIndex = kChooseVariation);
        Ref<TileData> Paint(const Ref<TileSystem>& system, TileIndex index, int32_t variationIndex = kChooseVariation);
        Ref<TileData> PaintRotated(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t rotation, int32_t variationIndex = kChooseVariation);
        Ref<TileData> PaintRotated(const Ref<TileSystem>& system, TileIndex index, int32_t rotation, int32_t variationIndex = kChooseVariation);
        Ref<TileData> PaintTile(const Ref<TileSystem>& system, int32_t row, int32_t column, const Ref<TileData>& tile, int32_t variationIndex);
        virtual Ref<TileData> RefreshTile(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t refreshFlags);
        Ref<TileData> RefreshTile(const Ref<TileSystem>& system, TileIndex index, int32_t refreshFlags);
        Ref<TileData> CycleTile(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t rotation, int32_t variationIndex);
        // Keeps the tile's painted rotation.
        Ref<TileData> CycleTile(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t variationIndex);
        static int32_t NormalizeVariationIndex(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t index);
        void FinishTile(const Ref<ITileContext>& context, const Ref<TileData>& tile);

        // User flags 1 to 16 of TileFlags; other numbers raise.
        bool GetUserFlag(int32_t number);
        void SetUserFlag(int32_t number, bool value);
        bool get_IsSolid() { return (get_TileFlags() & TileFlag::kSolid) != 0; }
        void set_IsSolid(bool value);
        // Always 16 labels.
        Ref<Array<Ref<String>>> GetUserFlagLabels();
        static bool IsValid(const Ref<Brush>& brush) { return TarvoEngine::Object::op_Implicit(brush); }

        // Placement (BrushPlacement.cpp): cell matrix, prefab transform,
        // scale, half turn; in that order.
        static TarvoEngine::Matrix4x4 CalculatePlacement(const Ref<Brush>& transformBrush, const Ref<TileSystem>& system, int32_t row, int32_t column,
            int32_t rotation, const Ref<TarvoEngine::Transform>& prefabTransform);
        static TarvoEngine::Matrix4x4 CalculatePlacement(const Ref<Brush>& transformBrush, const Ref<TileSystem>& system, TileIndex index, int32_t rotation,
            const Ref<TarvoEngine::Transform>& prefabTransform)
        {
            return CalculatePlacement(transformBrush, system, index.row, index.column, rotation, prefabTransform);
        }
        // The inverse of CalculatePlacement without the prefab part.
        static void CalculateLocalOffset(const Ref<Brush>& brush, const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t rotation,
            TarvoEngine::Matrix4x4 matrix, TarvoEngine::Vector3& position, TarvoEngine::Quaternion& rotationOut, TarvoEngine::Vector3& scale);
        // Writes the neutral offset and answers false.
        static bool NeutralOffset(TarvoEngine::Vector3& position, TarvoEngine::Quaternion& rotation, TarvoEngine::Vector3& scale);
        static Ref<TarvoEngine::GameObject> InstantiateTileObject(const Ref<TarvoEngine::GameObject>& prefab, const Ref<TileData>& tile,
            const Ref<TileSystem>& system);
        static void DestroyTileObject(const Ref<TileData>& tile, const Ref<TileSystem>& system);
        // Replaces, pair by pair in order, every source material of the
        // object's and its active children's renderers by its target
        // (pairs chain: A to B then B to C turns A into C).
        static void RemapMaterials(const Ref<TarvoEngine::GameObject>& object, const Ref<MaterialMappings>& mappings);

        // Collider kinds of the brushes that add one (and of collider
        // reduction): 1 a 3D box
        // collider, 0 a 2D box collider, any other value none.
        enum : int32_t { kBoxCollider2D = 0, kBoxCollider3D = 1 };

        // Settings, in order.
        Ref<String> category;
        bool showInPalette = true;
        bool isStatic = false;
        bool hideFromPreview = false;
        int32_t displayOrder = 1;
        int32_t userSetting = 0;
        int32_t group = 0;
        bool overrideLayer = false;
        int32_t layer = 0;
        bool overrideTag = false;
        Ref<String> tag;
        bool alignToFacing = true;
        bool overrideTransforms = false;
        TileScaleMode scaleMode = TileScaleMode::DontTouch;
        bool applyPrefabTransform = false;
        TarvoEngine::Vector3 customScale{ 1, 1, 1 };
        int32_t tileFlags = 0;
        Ref<String> userFlagLabels;

    protected:
        // The offset of an existing object from the placement computed with
        // the prefab's transform (none: the cell's placement alone).
        static bool OffsetFromPlacement(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Transform>& existingTransform,
            TarvoEngine::Vector3& positionOffset, TarvoEngine::Quaternion& rotationOffset, TarvoEngine::Vector3& scaleFactor,
            const Ref<Brush>& transformBrush, const Ref<TarvoEngine::Transform>& prefabTransform);
        static void AddBoxCollider(const Ref<TarvoEngine::GameObject>& object, int32_t colliderKind);
        static Ref<TileContext> SharedContext();
        static Ref<TileData> SharedScratchTile();
        // The renderer list material remapping fills and empties.
        static Ref<List<Ref<TarvoEngine::Renderer>>> SharedRenderers();

    private:
        // The context and record every paint call reuses.
        static inline StaticRef<TileContext> s_Context;
        static inline StaticRef<TileData> s_ScratchTile;
        static inline StaticRef<List<Ref<TarvoEngine::Renderer>>> s_Renderers;

        // Stores the new record into the cell, finishes it and re-applies the
        // hand-made offset and the kept flags as refreshFlags ask.
        void ReplaceTile(const Ref<TileContext>& context, const Ref<TileData>& existing, const Ref<TileData>& replacement, int32_t refreshFlags);
        // The shared context set to this brush and the cell, and the shared
        // record cleared with brush = this.
        Ref<TileData> BeginPaint(const Ref<TileSystem>& system, int32_t row, int32_t column);
        static void CheckUserFlagNumber(int32_t number);
    };
}
