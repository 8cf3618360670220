// The orientation brush's orientations: lookup, fallback search, grouping,
// variations, materials and the coalescing storage.
#include "Scripts/Kits/TileMap/Brushes/OrientationBrush.h"
#include <algorithm>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Kits/TileMap/Brushes/CoalescingStorage.h"

namespace TileMapKit
{
    using TarvoEngine::GameObject;
    using TarvoEngine::Material;
    using TarvoEngine::Object;
    using TarvoEngine::Renderer;

    void OrientationBrush::Ctor()
    {
        Brush::Ctor();
        // FindBestMask, AddOrientation and Regroup read this array without a null check, so even a
        // brush with no orientations needs an empty one.
        orientations = Array<Ref<TileOrientation>>::New(0);
    }

    void OrientationBrush::set_DefaultOrientationMask(int32_t value)
    {
        if (value == defaultOrientationMask)
            return;
        defaultOrientationMask = value;
        // Null when nothing is stored at the new mask. The mask is kept all the same, and Regroup
        // fills the cache once such an orientation is added.
        defaultOrientation = FindOrientation(value);
    }

    void OrientationBrush::RebuildLookup()
    {
        if (lookup.IsNull())
            lookup = Array<Ref<TileOrientation>>::New(kMaskCount);
        // The table is reused, so old entries have to go first or a removed orientation would
        // still be found.
        for (int32_t i = 0; i < kMaskCount; ++i)
            lookup->Set(i, Ref<TileOrientation>());
        for (int32_t i = 0; !orientations.IsNull() && i < orientations->GetLength(); ++i)
        {
            Ref<TileOrientation> orientation = (*orientations)[i];
            // Empty slots and masks outside 0..255 are skipped. Of two entries with the same mask
            // the later one wins.
            if (!orientation.IsNull() && orientation->mask >= 0 && orientation->mask < kMaskCount)
                lookup->Set(orientation->mask, orientation);
        }
    }

    Ref<TileOrientation> OrientationBrush::FindOrientation(int32_t mask)
    {
        if (lookup.IsNull())
            RebuildLookup();
        if (mask < 0 || mask >= kMaskCount)
            return nullptr;
        return (*lookup)[mask];
    }

    // Returns the mask itself if it has an orientation, otherwise the best candidate under the
    // fallback mode. The result may still have no orientation, because the default mask is
    // returned unchecked, so callers look it up and test for null.
    int32_t OrientationBrush::FindBestMask(int32_t mask)
    {
        if (!FindOrientation(mask).IsNull())
            return mask;
        if (fallbackMode == OrientationFallback::DefaultOnly)
            return defaultOrientationMask;
        const bool sidesOnly = fallbackMode == OrientationFallback::SidesMatch;
        int32_t result = defaultOrientationMask;
        // The starting scores are the bar a candidate has to beat. SidesMatch demands four sides
        // and accepts any corner count, hence -1. BestMatch takes three sides, or two sides and at
        // least one corner.
        int32_t bestSides = sidesOnly ? 4 : 2;
        int32_t bestCorners = sidesOnly ? -1 : 0;
        for (int32_t i = 0; i < orientations->GetLength(); ++i)
        {
            const int32_t candidate = (*orientations)[i]->mask;
            const int32_t sides = NeighbourMasks::CountSideMatches(static_cast<uint8_t>(candidate), mask);
            const int32_t corners = NeighbourMasks::CountCornerMatches(static_cast<uint8_t>(candidate), mask);
            // Sides outrank corners, and the strict comparisons let the first of equal candidates
            // stay. For mask 0xFF under SidesMatch, 0x5A passes with four sides, then 0xFE
            // replaces it because it shares more corners.
            if (sidesOnly ? (sides == 4 && corners > bestCorners) : (sides > bestSides || (sides == bestSides && corners > bestCorners)))
            {
                result = candidate;
                bestSides = sides;
                bestCorners = corners;
            }
        }
        return result;
    }

    // Adds one entry, or one for each distinct turn of the mask. The returned entry is the first
    // turn made, which need not be the mask asked for: 0x02 with rotational set returns 0x40.
    Ref<TileOrientation> OrientationBrush::AddOrientation(int32_t mask, bool rotational)
    {
        Ref<Array<int32_t>> masks;
        if (rotational)
            masks = NeighbourMasks::GetRotatedMasks(static_cast<uint8_t>(mask));
        else
        {
            masks = Array<int32_t>::New(1);
            (*masks)[0] = mask;
        }
        const int32_t count = masks->GetLength();
        for (int32_t i = 0; i < count; ++i)
        {
            // Every mask is checked before anything is stored, so a clash on a later turn leaves
            // the brush unchanged. Adding 0x42 with its turns fails when 0x18 exists.
            if (!FindOrientation((*masks)[i]).IsNull())
                Raise(New<InvalidOperationException>(String::NewFromUTF8(KitTexts::kOrientationExists)));
        }
        const int32_t existing = orientations->GetLength();
        Ref<Array<Ref<TileOrientation>>> grown = Array<Ref<TileOrientation>>::New(existing + count);
        for (int32_t i = 0; i < existing; ++i)
            grown->Set(i, (*orientations)[i]);
        Ref<TileOrientation> first;
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<TileOrientation> orientation = New<TileOrientation>((*masks)[i]);
            // A mask that looks the same in every turn, such as 0xFF, yields a single entry and is
            // not marked rotational.
            orientation->rotational = rotational && count > 1;
            // The place in turn order is the number of turns PrepareTileData adds to the painted
            // rotation. For 0x40, 0x08, 0x02, 0x10 the offsets are 0 to 3.
            orientation->rotationOffset = i;
            grown->Set(existing + i, orientation);
            if (i == 0)
                first = orientation;
        }
        orientations = grown;
        Regroup();
        return first;
    }

    bool OrientationBrush::RemoveOrientation(int32_t mask)
    {
        Ref<TileOrientation> found = FindOrientation(mask);
        if (found.IsNull())
            return false;
        Ref<Array<int32_t>> groupMasks = found->GetGroupMasks();
        std::vector<ScriptObject*> kept;
        for (int32_t i = 0; i < orientations->GetLength(); ++i)
        {
            Ref<TileOrientation> orientation = (*orientations)[i];
            bool inGroup = orientation.GetObject() == found.GetObject();
            for (int32_t g = 0; g < groupMasks->GetLength() && !inGroup; ++g)
                inGroup = orientation->mask == (*groupMasks)[g];
            if (!inGroup)
                kept.push_back(orientation.GetObject());
        }
        // The raw pointers in kept are still backed by the old array, which is replaced only after
        // this copy is complete.
        Ref<Array<Ref<TileOrientation>>> remaining = Array<Ref<TileOrientation>>::New(static_cast<int64_t>(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i)
            remaining->Set(static_cast<int64_t>(i), Ref<TileOrientation>::FromObject(kept[i]));
        orientations = remaining;
        Regroup();
        return true;
    }

    void OrientationBrush::Regroup()
    {
        // The orientations stay reachable from the brush's array meanwhile.
        std::vector<std::vector<TileOrientation*>> groups;
        for (int32_t i = 0; i < orientations->GetLength(); ++i)
        {
            TileOrientation* orientation = static_cast<TileOrientation*>((*orientations)[i].GetObject());
            auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<TileOrientation*>& g) {
                // Comparing with the first member is enough, since being a turn of one mask
                // carries over to the whole group.
                return NeighbourMasks::IsSameUpToRotation(static_cast<uint8_t>(g.front()->mask), static_cast<uint8_t>(orientation->mask));
            });
            if (group == groups.end())
                groups.push_back({ orientation });
            else
                group->push_back(orientation);
        }
        // Members are sorted before groups because the second sort compares front masks, which are
        // the largest of their group only after this step. For 0xFF, 0x18 and the four turns of
        // 0x02 the result is 0x18, 0x40, 0x10, 0x08, 0x02, 0xFF.
        for (std::vector<TileOrientation*>& group : groups)
            std::stable_sort(group.begin(), group.end(), [](TileOrientation* a, TileOrientation* b) { return a->mask > b->mask; });
        std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.front()->mask < b.front()->mask; });
        Ref<Array<Ref<TileOrientation>>> sorted = Array<Ref<TileOrientation>>::New(orientations->GetLength());
        int32_t next = 0;
        for (const std::vector<TileOrientation*>& group : groups)
        {
            for (TileOrientation* orientation : group)
                sorted->Set(next++, Ref<TileOrientation>::FromObject(orientation));
        }
        orientations = sorted;
        // The default orientation is looked up through the table, so the table has to be rebuilt
        // first.
        RebuildLookup();
        defaultOrientation = FindOrientation(defaultOrientationMask);
    }

    void OrientationBrush::SyncRotatedVariations(int32_t mask)
    {
        Ref<TileOrientation> source = FindOrientation(mask);
        if (source.IsNull())
            Raise(New<ArgumentException>(String::NewFromUTF8(KitTexts::kOrientationToSyncMissing), String::NewFromUTF8("mask")));
        Ref<Array<int32_t>> groupMasks = source->GetGroupMasks();
        for (int32_t i = 0; i < groupMasks->GetLength(); ++i)
        {
            Ref<TileOrientation> target = FindOrientation((*groupMasks)[i]);
            if (!target.IsNull() && target.GetObject() != source.GetObject())
                target->CopyVariationsFrom(source);
        }
    }

    int32_t OrientationBrush::CountVariations(int32_t orientationMask)
    {
        Ref<TileOrientation> orientation = FindClosestOrientation(orientationMask);
        // Without an orientation the answer is 1, while one that exists but is empty gives 0.
        return orientation.IsNull() ? 1 : orientation->get_VariationCount();
    }

    int32_t OrientationBrush::PickRandomVariation(int32_t orientationMask)
    {
        Ref<TileOrientation> orientation = FindClosestOrientation(orientationMask);
        // A missing and an empty orientation both answer -1, so the weighted pick runs only with
        // something to choose from.
        if (orientation.IsNull() || orientation->get_VariationCount() == 0)
            return -1;
        return orientation->PickWeightedVariation();
    }

    Ref<Material> OrientationBrush::GetNthMaterial(int32_t index)
    {
        // The first variation decides whether there is a list at all: if it is missing the answer
        // is null, even when later prefabs have materials.
        if (index < 0 || defaultOrientation.IsNull() || defaultOrientation->get_VariationCount() == 0 ||
            !Object::op_Implicit(defaultOrientation->GetVariation(0)))
            return nullptr;
        int32_t seen = 0;
        std::vector<ScriptObject*> distinct;
        for (int32_t v = 0; v < defaultOrientation->get_VariationCount(); ++v)
        {
            Ref<GameObject> prefab = As<GameObject>(defaultOrientation->GetVariation(v));
            if (!Object::op_Implicit(prefab))
                continue;
            Ref<Array<Ref<Renderer>>> renderers = prefab->GetComponentsInChildren<Renderer>(true);
            for (int32_t r = 0; r < renderers->GetLength(); ++r)
            {
                Ref<Array<Ref<Material>>> materials = (*renderers)[r]->get_sharedMaterials();
                for (int32_t m = 0; !materials.IsNull() && m < materials->GetLength(); ++m)
                {
                    Ref<Material> material = (*materials)[m];
                    if (std::find(distinct.begin(), distinct.end(), material.GetObject()) != distinct.end())
                        continue;
                    // Only materials not met before advance the count. Renderers with m1, m2, then
                    // m2, m3, then m1, m4 give m1, m2, m3, m4 for the indices 0 to 3.
                    if (seen++ == index)
                        return material;
                    distinct.push_back(material.GetObject());
                }
            }
        }
        return nullptr;
    }

    void OrientationBrush::OnAfterDeserialize()
    {
        // A table built before the load may hold entries that are no longer in the array. Without
        // a table there is nothing to refresh, as FindOrientation builds it on first use.
        if (!lookup.IsNull())
            RebuildLookup();
        CoalescingStorage::AfterLoad(coalescing, legacyCoalescingGroup, coalescingGroups);
    }

    void OrientationBrush::OnBeforeSerialize() { CoalescingStorage::BeforeSave(coalescing, coalescingGroupSet, coalescingGroups); }

    Ref<String> OrientationBrush::get_DisplayText() { return String::NewFromUTF8(KitTexts::kOrientationBrushText); }
}
