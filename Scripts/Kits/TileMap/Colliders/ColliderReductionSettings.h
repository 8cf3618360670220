#pragma once
// "TileMapKit.ColliderReductionSettings": how a tile system's collider
// reduction compares and merges tile boxes; one per tile system, made on
// first use.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class ColliderReductionSettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(ColliderReductionSettings, ScriptObject, "ColliderReductionSettings", "TileMapKit", KitTexts::kGameImage)
    public:
        // Compare bits: equal tags, equal layers (the merged object takes them).
        enum : int32_t { kCompareTag = 1, kCompareLayer = 2 };

        bool get_Enabled() const { return enabled; }
        void set_Enabled(bool value) { enabled = value; }
        float get_Tolerance() const { return tolerance; }
        void set_Tolerance(float value) { tolerance = value; }
        int32_t get_CompareFlags() const { return compareFlags; }
        void set_CompareFlags(int32_t value) { compareFlags = value; }
        bool get_SolidTileColliders() const { return solidTileColliders; }
        void set_SolidTileColliders(bool value) { solidTileColliders = value; }
        int32_t get_SolidColliderKind() const { return solidColliderKind; }
        void set_SolidColliderKind(int32_t value) { solidColliderKind = value; }
        void CopyFrom(const Ref<ColliderReductionSettings>& other)
        {
            enabled = other->enabled;
            tolerance = other->tolerance;
            compareFlags = other->compareFlags;
            solidTileColliders = other->solidTileColliders;
            solidColliderKind = other->solidColliderKind;
        }

        // Serialized fields, in order. enabled is carried, not read.
        bool enabled = true;
        float tolerance = 0.01f;
        int32_t compareFlags = kCompareTag | kCompareLayer;
        bool solidTileColliders = false;
        int32_t solidColliderKind = 1;
    };
}
