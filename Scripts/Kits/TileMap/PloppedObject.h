#pragma once
// "TileMapKit.PloppedObject": the component of an object a brush placed
// freely, outside the cells of a tile system. It remembers the system
// active then, the brush, the point it was placed at, and in one packed
// word the variation (bits 0-7), the painted rotation (bits 8-9) and the
// visual rotation (bits 10-11), so that tools can repaint it as a cell.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class Brush;
    class TileData;
    class TileSystem;

    class PloppedObject : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PloppedObject, TarvoEngine::MonoBehaviour, "PloppedObject", "TileMapKit", KitTexts::kGameImage)
    public:
        Ref<TileSystem> get_Owner() const { return owner; }
        void set_Owner(const Ref<TileSystem>& value) { owner = value; }
        TarvoEngine::Vector3 get_PlopPoint() const { return plopPoint; }
        void set_PlopPoint(TarvoEngine::Vector3 value) { plopPoint = value; }
        Ref<Brush> get_Brush() const { return brush; }
        void set_Brush(const Ref<Brush>& value) { brush = value; }
        int32_t get_PackedState() const { return packedState; }
        void set_PackedState(int32_t value) { packedState = value; }

        // (word >> shift) & mask; setting replaces the bits under
        // mask << shift by (value & mask) << shift.
        int32_t GetPackedBits(int32_t shift, int32_t mask) const;
        void SetPackedBits(int32_t shift, int32_t mask, int32_t value);
        int32_t get_VariationIndex() const { return GetPackedBits(kVariationShift, kVariationMask); }
        void set_VariationIndex(int32_t value) { SetPackedBits(kVariationShift, kVariationMask, value); }
        int32_t get_PaintedRotation() const { return GetPackedBits(kPaintedRotationShift, kRotationMask); }
        void set_PaintedRotation(int32_t value) { SetPackedBits(kPaintedRotationShift, kRotationMask, value); }
        int32_t get_Rotation() const { return GetPackedBits(kRotationShift, kRotationMask); }
        void set_Rotation(int32_t value) { SetPackedBits(kRotationShift, kRotationMask, value); }

        // The object's local position minus the plop point.
        TarvoEngine::Vector3 GetOffsetFromPlopPoint();
        // A new record of the brush, variation and both rotations (atlas
        // tile -1, everything else empty).
        Ref<TileData> ToTileData() const;

        // Fields, in order.
        Ref<TileSystem> owner;
        TarvoEngine::Vector3 plopPoint;
        Ref<Brush> brush;
        int32_t packedState = 0;

    private:
        static constexpr int32_t kVariationShift = 0;
        static constexpr int32_t kVariationMask = 0xFF;
        static constexpr int32_t kPaintedRotationShift = 8;
        static constexpr int32_t kRotationShift = 10;
        static constexpr int32_t kRotationMask = 3;
    };
}
