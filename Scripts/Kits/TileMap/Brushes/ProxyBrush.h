#pragma once
// "TileMapKit.ProxyBrush": stands for another brush (its target). Painting
// with it makes the target's tiles and objects, recorded with the proxy as
// their brush, while the proxy may carry its own flags, tag, layer, material
// replacements and coalescing rules. A target whose proxy chain leads back
// to the proxy is refused; such a chain loaded from data counts as no
// target (one error names the proxy).
#include <cstdint>
#include "Scripts/Engine/SerializationCallbackReceiver.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Brushes/CoalescingStorage.h"

namespace TileMapKit
{
    class ProxyBrush : public Brush, public CoalescingSettings, public MaterialMappings, public TarvoEngine::ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(ProxyBrush, Brush, "ProxyBrush", "TileMapKit", KitTexts::kGameImage, CoalescingSettings, MaterialMappings,
            TarvoEngine::ISerializationCallbackReceiver)
    public:
        Ref<Brush> get_Target() { return target; }
        // Refuses (ArgumentException, target unchanged) a brush whose proxy
        // chain reaches this proxy.
        void set_Target(const Ref<Brush>& value);

        // Own flags with override flags, else the target's (0 without one);
        // setting is ignored unless override flags.
        int32_t get_TileFlags() override;
        void set_TileFlags(int32_t value) override;

        // Forwarded to the target; without one each raises
        // NullReferenceException. Placement hooks pass the target as
        // transform brush when handed the proxy, unless overrideTransforms.
        void PrepareTileData(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t variationIndex) override;
        void CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile) override;
        void ApplyObjectTransforms(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush) override;
        bool CalculateManualOffset(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Transform>& existingTransform,
            TarvoEngine::Vector3& positionOffset, TarvoEngine::Quaternion& rotationOffset, TarvoEngine::Vector3& scaleFactor,
            const Ref<Brush>& transformBrush) override;
        // The target's, then the proxy's own mappings, tag and layer.
        void PostProcessTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile) override;
        int32_t CountVariations(int32_t orientationMask) override;
        int32_t PickRandomVariation(int32_t orientationMask) override;
        // Null without a target.
        Ref<TarvoEngine::Material> GetNthMaterial(int32_t index) override;
        void DrawPreview(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<TarvoEngine::Material>& previewMaterial,
            const Ref<Brush>& transformBrush) override;

        // Takes the target's settings back (not tag, layer, facing, flags,
        // flag labels or material arrays).
        void RevertToTarget();
        void CopyCoalescingFromTarget();
        static Ref<String> get_DisplayText();

        Ref<Array<Ref<TarvoEngine::Material>>> get_SourceMaterials() override { return materialSources; }
        void set_SourceMaterials(const Ref<Array<Ref<TarvoEngine::Material>>>& value) { materialSources = value; }
        Ref<Array<Ref<TarvoEngine::Material>>> get_TargetMaterials() override { return materialTargets; }
        void set_TargetMaterials(const Ref<Array<Ref<TarvoEngine::Material>>>& value) { materialTargets = value; }
        void OnAfterDeserialize() override;
        void OnBeforeSerialize() override;

        // Fields, in order.
        Ref<Brush> target;
        bool overrideFlags = false;
        Ref<Array<Ref<TarvoEngine::Material>>> materialSources;
        Ref<Array<Ref<TarvoEngine::Material>>> materialTargets;
        TARVO_COALESCING_STORAGE_MEMBERS();
        // Whether a looping chain has been reported; not serialized.
        bool loopReported = false;

    private:
        // The target, or null (with the error, once) when the chain loops.
        Ref<Brush> ForwardTarget();
        // The target in place of the proxy as transform brush, unless the
        // proxy's transforms override.
        Ref<Brush> PassedTransformBrush(const Ref<Brush>& transformBrush);
    };
}
