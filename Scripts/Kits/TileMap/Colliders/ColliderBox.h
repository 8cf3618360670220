#pragma once
// "TileMapKit.ColliderBox": an axis-aligned box by its minimum and maximum
// corners, with which collider reduction merges the boxes of neighbouring
// solid tiles. Two boxes merge when four corners coincide (within the
// shared epsilon): a whole shared face, or equal boxes.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    struct ColliderBox
    {
        TARVO_STRUCT_NAMED(ColliderBox, "ColliderBox", "TileMapKit", KitTexts::kGameImage)
        static constexpr int32_t kCornerCount = 8;

        ColliderBox() = default;
        // The box spanned by two points.
        ColliderBox(TarvoEngine::Vector3 a, TarvoEngine::Vector3 b);
        explicit ColliderBox(const TarvoEngine::Bounds& bounds) : ColliderBox(bounds.get_min(), bounds.get_max()) {}
        static ColliderBox FromCenterAndSize(TarvoEngine::Vector3 center, TarvoEngine::Vector3 size);

        TarvoEngine::Vector3 get_Min() const { return min; }
        TarvoEngine::Vector3 get_Max() const { return max; }
        TarvoEngine::Vector3 get_Center() const { return (min + max) * 0.5f; }
        TarvoEngine::Vector3 get_Size() const { return max - min; }
        TarvoEngine::Bounds ToBounds() const { return TarvoEngine::Bounds(get_Center(), get_Size()); }
        // Corners 0-7: (min x, min y, min z), (min, min, max), (min, max,
        // min), (max, min, min), (min, max, max), (max, max, min), (max,
        // min, max), (max, max, max). Other indices raise
        // ArgumentOutOfRangeException.
        TarvoEngine::Vector3 GetCorner(int32_t index) const;
        static bool PointsCoincide(TarvoEngine::Vector3 a, TarvoEngine::Vector3 b, float epsilon);
        // Takes the union when four corners coincide and answers true;
        // otherwise changes nothing.
        bool TryMerge(const ColliderBox& other);

        static float get_Epsilon() { return s_Epsilon; }
        static void set_Epsilon(float value) { s_Epsilon = value; }

        TarvoEngine::Vector3 min;
        TarvoEngine::Vector3 max;

    private:
        static inline float s_Epsilon = 0.01f;
    };
}
