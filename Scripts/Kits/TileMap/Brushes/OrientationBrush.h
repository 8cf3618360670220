#pragma once
// "TileMapKit.OrientationBrush": joins runs of tiles by their neighbours.
// Each cell's orientation mask picks a TileOrientation (exactly, or the
// closest by the fallback rule), one of its variations (a prefab or a nested
// brush) and the tile's visual turn. Orientations are kept grouped by
// rotation and sorted; a 256-entry lookup finds them by mask.
#include <cstdint>
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Brushes/TileOrientation.h"
#include "Scripts/Kits/TileMap/Brushes/CoalescingStorage.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"

namespace TileMapKit
{
    // What a mask without orientation uses.
    enum class OrientationFallback : int32_t
    {
        BestMatch = 0,
        SidesMatch = 1,
        DefaultOnly = 2
    };

    class OrientationBrush : public Brush, public CoalescingSettings, public MaterialMappings, public TarvoEngine::ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(OrientationBrush, Brush, "OrientationBrush", "TileMapKit", KitTexts::kGameImage, CoalescingSettings, MaterialMappings,
            TarvoEngine::ISerializationCallbackReceiver)
    public:
        static constexpr int32_t kMaskCount = 256;

        void Ctor();

        int32_t get_DefaultOrientationMask() { return defaultOrientationMask; }
        // Looks up and caches the default orientation.
        void set_DefaultOrientationMask(int32_t value);
        Ref<TileOrientation> get_DefaultOrientation() { return defaultOrientation; }
        OrientationFallback get_FallbackMode() { return fallbackMode; }
        void set_FallbackMode(OrientationFallback value) { fallbackMode = value; }
        Ref<Array<Ref<TileOrientation>>> get_Orientations() { return orientations; }

        // Null for masks outside 0..255 or without orientation.
        Ref<TileOrientation> FindOrientation(int32_t mask);
        int32_t FindBestMask(int32_t mask);
        Ref<TileOrientation> FindClosestOrientation(int32_t mask) { return FindOrientation(FindBestMask(mask)); }
        // The group's first entry; a mask (or rotation) already present
        // raises InvalidOperationException and changes nothing.
        Ref<TileOrientation> AddOrientation(int32_t mask, bool rotational = false);
        // Removes the orientation with its whole group.
        bool RemoveOrientation(int32_t mask);
        // The group's other entries get copies of this one's variations; a
        // mask without orientation raises ArgumentException.
        void SyncRotatedVariations(int32_t mask);
        int32_t CountVariations(int32_t orientationMask) override;
        int32_t PickRandomVariation(int32_t orientationMask) override;
        // The distinct shared materials of the default orientation's prefab
        // variations, in order of first appearance; null past them.
        Ref<TarvoEngine::Material> GetNthMaterial(int32_t index) override;

        // Painting (OrientationBrushPainting.cpp).
        void PrepareTileData(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t variationIndex) override;
        void CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile) override;
        void ApplyObjectTransforms(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush) override;
        bool CalculateManualOffset(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Transform>& existingTransform,
            TarvoEngine::Vector3& positionOffset, TarvoEngine::Quaternion& rotationOffset, TarvoEngine::Vector3& scaleFactor,
            const Ref<Brush>& transformBrush) override;
        void DrawPreview(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Material>& previewMaterial,
            const Ref<Brush>& transformBrush) override;
        static Ref<String> get_DisplayText();

        Ref<Array<Ref<TarvoEngine::Material>>> get_SourceMaterials() override { return materialSources; }
        Ref<Array<Ref<TarvoEngine::Material>>> get_TargetMaterials() override { return materialTargets; }
        void OnAfterDeserialize() override;
        void OnBeforeSerialize() override;

        // Fields, in order.
        int32_t defaultOrientationMask = 0;
        Ref<TileOrientation> defaultOrientation;
        OrientationFallback fallbackMode = OrientationFallback::BestMatch;
        bool keepOwnFlags = false;
        Ref<Array<Ref<TileOrientation>>> orientations;
        Ref<Array<Ref<TileOrientation>>> lookup;
        Ref<Array<Ref<TarvoEngine::Material>>> materialSources;
        Ref<Array<Ref<TarvoEngine::Material>>> materialTargets;
        TARVO_COALESCING_STORAGE_MEMBERS();

    private:
        void RebuildLookup();
        // Groups by rotation, each largest mask first, groups by their first
        // mask; then the lookup and the default orientation again.
        void Regroup();
        // The variation a tile's index picks (0 past the end), or null.
        Ref<TarvoEngine::Object> ChosenVariation(const Ref<TileOrientation>& orientation, int32_t variationIndex);
        // The orientation of the tile's mask, or null with a warning when
        // there is none or it has no variations.
        Ref<TileOrientation> OrientationWithVariationsOrWarn(const Ref<TileData>& tile);
        void WarnAboutMask(const char* format, int32_t mask);
    };
}
