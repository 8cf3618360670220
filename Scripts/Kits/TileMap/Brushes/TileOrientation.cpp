// An orientation's variations, their weights and the weighted pick.
#include "Scripts/Kits/TileMap/Brushes/TileOrientation.h"
#include <algorithm>
#include <type_traits>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"

namespace TileMapKit
{
    using TarvoEngine::Object;

    namespace
    {
        constexpr int32_t kOrientationMaxWeight = 100;

        // A copy of the array with length elements, the first kept items
        // from it and fill after them.
        template<class T>
        Ref<Array<T>> ResizedOrientationArray(const Ref<Array<T>>& source, int32_t length, int32_t kept, const T& fill)
        {
            // The source is read only below kept, so it may be null when kept is 0; otherwise kept
            // must not exceed its length.
            Ref<Array<T>> result = Array<T>::New(length);
            for (int32_t i = 0; i < length; ++i)
            {
                if constexpr (std::is_arithmetic_v<T>)
                    (*result)[i] = i < kept ? (*source)[i] : fill;
                else
                    result->Set(i, i < kept ? (*source)[i] : fill);
            }
            return result;
        }

        template<class T>
        void CheckOrientationIndex(const Ref<Array<T>>& array, int32_t index, int32_t limit)
        {
            // The limit comes from the caller and can differ from the array's own length, so it
            // must not be larger. A null array raises the same exception as a bad index.
            if (index < 0 || index >= limit || array.IsNull())
                RaiseIndexOutOfRangeException();
        }
    }

    void TileOrientation::Ctor(int32_t orientationMask)
    {
        mask = orientationMask;
        variationObjects = Array<Ref<Object>>::New(0);
        weights = Array<int32_t>::New(0);
    }

    Ref<Object> TileOrientation::AsStoredVariation(const Ref<Object>& variation)
    {
        // Anything that is not a component passes through unchanged, null included. Storing and
        // looking up both use this conversion, so a component and its game object find the same
        // entry.
        Ref<TarvoEngine::Component> component = As<TarvoEngine::Component>(variation);
        if (Object::op_Implicit(component))
            return component->get_gameObject();
        return variation;
    }

    Ref<Object> TileOrientation::GetVariation(int32_t index)
    {
        CheckOrientationIndex(variationObjects, index, get_VariationCount());
        return (*variationObjects)[index];
    }

    void TileOrientation::SetVariation(int32_t index, const Ref<Object>& variation)
    {
        CheckOrientationIndex(variationObjects, index, get_VariationCount());
        variationObjects->Set(index, AsStoredVariation(variation));
    }

    int32_t TileOrientation::IndexOfVariation(const Ref<Object>& variation)
    {
        const Ref<Object> stored = AsStoredVariation(variation);
        for (int32_t i = 0; i < get_VariationCount(); ++i)
        {
            // Compares identity, not content. With duplicates the lowest index wins.
            if ((*variationObjects)[i].GetObject() == stored.GetObject())
                return i;
        }
        return -1;
    }

    void TileOrientation::InsertVariation(int32_t index, const Ref<Object>& variation, int32_t weight)
    {
        const int32_t count = get_VariationCount();
        // An index equal to the count is valid here and appends, unlike in the other index checks.
        if (index < 0 || index > count)
            RaiseIndexOutOfRangeException();
        // Fetched through the getter so that the weights are as long as the variations; the raw
        // field may be null or shorter, and the loop would then read past its end.
        Ref<Array<int32_t>> oldWeights = get_Weights();
        Ref<Array<Ref<Object>>> newVariations = Array<Ref<Object>>::New(count + 1);
        Ref<Array<int32_t>> newWeights = Array<int32_t>::New(count + 1);
        for (int32_t i = 0; i <= count; ++i)
        {
            // Entries from the index on move up by one. With 3 entries and index 1, new slots 0, 2
            // and 3 take old 0, 1 and 2, and slot 1 takes the new variation.
            const int32_t from = i < index ? i : i - 1;
            newVariations->Set(i, i == index ? AsStoredVariation(variation) : (*variationObjects)[from]);
            (*newWeights)[i] = i == index ? weight : (*oldWeights)[from];
        }
        // Both fields are replaced only after both arrays are complete, so they stay matched, and
        // an array obtained earlier keeps its old content.
        variationObjects = newVariations;
        weights = newWeights;
    }

    void TileOrientation::AddVariation(const Ref<Object>& variation, int32_t weight) { InsertVariation(get_VariationCount(), variation, weight); }

    void TileOrientation::RemoveVariationAt(int32_t index)
    {
        const int32_t count = get_VariationCount();
        CheckOrientationIndex(variationObjects, index, count);
        Ref<Array<int32_t>> oldWeights = get_Weights();
        Ref<Array<Ref<Object>>> newVariations = Array<Ref<Object>>::New(count - 1);
        Ref<Array<int32_t>> newWeights = Array<int32_t>::New(count - 1);
        for (int32_t i = 0; i < count - 1; ++i)
        {
            // Skips the removed entry: with 3 entries and index 1, new slots 0 and 1 take old 0
            // and 2.
            const int32_t from = i < index ? i : i + 1;
            newVariations->Set(i, (*variationObjects)[from]);
            (*newWeights)[i] = (*oldWeights)[from];
        }
        variationObjects = newVariations;
        weights = newWeights;
    }

    void TileOrientation::ClearVariations()
    {
        // Returns with the weights untouched, even if they are null or too long; get_Weights evens
        // them out on the next use.
        if (get_VariationCount() == 0)
            return;
        variationObjects = Array<Ref<Object>>::New(0);
        weights = Array<int32_t>::New(0);
    }

    Ref<Array<int32_t>> TileOrientation::get_Weights()
    {
        const int32_t count = get_VariationCount();
        // Repairs the field itself, not just the result. Weights 10, 20, 30 become 10, 20, 30, 50,
        // 50 for five variations and 10, 20 for two. The returned array is the live one, which is
        // why SetWeight can write through it.
        if (weights.IsNull() || weights->GetLength() != count)
            weights = ResizedOrientationArray<int32_t>(weights, count, weights.IsNull() ? 0 : std::min(count, weights->GetLength()), kDefaultWeight);
        return weights;
    }

    int32_t TileOrientation::GetWeight(int32_t index)
    {
        Ref<Array<int32_t>> current = get_Weights();
        CheckOrientationIndex(current, index, current->GetLength());
        return (*current)[index];
    }

    void TileOrientation::SetWeight(int32_t index, int32_t weight)
    {
        Ref<Array<int32_t>> current = get_Weights();
        CheckOrientationIndex(current, index, current->GetLength());
        (*current)[index] = std::clamp(weight, 0, kOrientationMaxWeight);
    }

    int32_t TileOrientation::PickWeightedVariation()
    {
        Ref<Array<int32_t>> current = get_Weights();
        const int32_t count = current->GetLength();
        // The sum is 64-bit because inserted weights are not clamped and may be large; it is then
        // capped, since Range takes 32-bit bounds.
        int64_t sum = 0;
        for (int32_t i = 0; i < count; ++i)
            sum += (*current)[i];
        const int32_t draw = sum > 0 ? TarvoEngine::Random::Range(0, static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX))) : 0;
        int64_t running = 0;
        int32_t lastPositive = -1;
        for (int32_t i = 0; i < count; ++i)
        {
            // Walks the running total until it passes the draw. Weights 50, 0, 30 sum to 80: a
            // draw of 49 gives index 0, and a draw of 50 gives index 2. Entries of zero or less
            // are skipped, so they are not picked while a positive one exists.
            const int32_t weight = (*current)[i];
            if (weight <= 0)
                continue;
            running += weight;
            lastPositive = i;
            if (running > draw)
                return i;
        }
        // Zero is also the answer for an entry without variations, where GetVariation(0) would
        // raise, so check the count before using the index.
        return lastPositive >= 0 ? lastPositive : 0;
    }

    void TileOrientation::CopyVariationsFrom(const Ref<TileOrientation>& other)
    {
        if (other.GetObject() == this)
            return;
        const int32_t count = other->get_VariationCount();
        // This getter may repair the other entry's weights, so the source can change too. The
        // arrays are new but the variation objects in them are shared, and the mask and the
        // rotation fields are not copied.
        Ref<Array<int32_t>> otherWeights = other->get_Weights();
        variationObjects = ResizedOrientationArray<Ref<Object>>(other->variationObjects, count, count, nullptr);
        weights = ResizedOrientationArray<int32_t>(otherWeights, count, count, kDefaultWeight);
    }

    Ref<Array<int32_t>> TileOrientation::GetGroupMasks()
    {
        // Only the low eight bits of the mask reach the rotation lookup, while a plain entry
        // returns its mask whole.
        if (rotational)
            return NeighbourMasks::GetRotatedMasks(static_cast<uint8_t>(mask));
        Ref<Array<int32_t>> single = Array<int32_t>::New(1);
        (*single)[0] = mask;
        return single;
    }
}
