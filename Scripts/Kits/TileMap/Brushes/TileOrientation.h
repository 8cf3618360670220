#pragma once
// "TileMapKit.TileOrientation": one orientation mask of an orientation brush
// with its variations (prefab game objects or nested brushes) and their
// weights (0 to 100, 50 when not given). A rotational entry belongs to a
// group covering the mask's quarter turns; its rotation offset is its turns
// from the group's first entry.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class TileOrientation : public ScriptObject
    {
        TARVO_CLASS_NAMED(TileOrientation, ScriptObject, "TileOrientation", "TileMapKit", KitTexts::kGameImage)
    public:
        static constexpr int32_t kDefaultWeight = 50;

        void Ctor() { Ctor(0); }
        // Empty variations and weights.
        void Ctor(int32_t orientationMask);

        int32_t get_VariationCount() const { return variationObjects.IsNull() ? 0 : variationObjects->GetLength(); }
        Ref<TarvoEngine::Object> GetVariation(int32_t index);
        // A component is stored as its game object.
        void SetVariation(int32_t index, const Ref<TarvoEngine::Object>& variation);
        // -1 when absent; a component is looked up as its game object.
        int32_t IndexOfVariation(const Ref<TarvoEngine::Object>& variation);
        // The weight is stored as given.
        void InsertVariation(int32_t index, const Ref<TarvoEngine::Object>& variation, int32_t weight = kDefaultWeight);
        void AddVariation(const Ref<TarvoEngine::Object>& variation, int32_t weight = kDefaultWeight);
        void RemoveVariationAt(int32_t index);
        void ClearVariations();
        int32_t GetWeight(int32_t index);
        // Clamped to 0..100.
        void SetWeight(int32_t index, int32_t weight);
        // A random index by weight (Random.Range); 0 when all weights are 0.
        int32_t PickWeightedVariation();
        // Copies of the other's variations and weights; nothing from itself.
        void CopyVariationsFrom(const Ref<TileOrientation>& other);
        // The masks of the entry's group: its rotations when rotational.
        Ref<Array<int32_t>> GetGroupMasks();
        // The weights made as long as the variations, new ones 50.
        Ref<Array<int32_t>> get_Weights();

        // Fields, in order.
        int32_t mask = 0;
        bool rotational = false;
        int32_t rotationOffset = 0;
        Ref<Array<Ref<TarvoEngine::Object>>> variationObjects;
        Ref<Array<int32_t>> weights;

    private:
        static Ref<TarvoEngine::Object> AsStoredVariation(const Ref<TarvoEngine::Object>& variation);
    };
}
