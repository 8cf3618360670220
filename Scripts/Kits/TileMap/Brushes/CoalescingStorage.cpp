/*
 * Moves a brush's coalescing groups between the array it serializes and the hash set used at run
 * time, both held in the caller's fields. Loading fills in a missing array, and the first read
 * builds the set from it. Saving writes the set back.
 */
#include "Scripts/Kits/TileMap/Brushes/CoalescingStorage.h"

namespace TileMapKit
{
    namespace CoalescingStorage
    {
        Ref<HashSet<int32_t>> GetGroups(Ref<HashSet<int32_t>>& groups, const Ref<Array<int32_t>>& storedGroups)
        {
            if (!groups.IsNull())
                return groups;
            groups = New<HashSet<int32_t>>();
            if (!storedGroups.IsNull())
            {
                for (int32_t i = 0; i < storedGroups->GetLength(); ++i)
                    groups->Add((*storedGroups)[i]);
            }
            return groups;
        }

        void AfterLoad(CoalesceMode mode, int32_t legacyGroup, Ref<Array<int32_t>>& storedGroups)
        {
            // Stored groups win over the legacy one, which is used only when there is no array at
            // all.
            if (!storedGroups.IsNull() || !NeedsGroups(mode))
                return;
            storedGroups = Array<int32_t>::New(1);
            (*storedGroups)[0] = legacyGroup;
        }

        void BeforeSave(CoalesceMode mode, const Ref<HashSet<int32_t>>& groups, Ref<Array<int32_t>>& storedGroups)
        {
            if (!NeedsGroups(mode))
            {
                storedGroups = nullptr;
                return;
            }
            // A null set was never built, so the stored groups are still current and stay as they
            // are.
            if (groups.IsNull())
                return;
            const int32_t count = groups->get_Count();
            // An array of matching length is overwritten in place.
            if (storedGroups.IsNull() || storedGroups->GetLength() != count)
                storedGroups = Array<int32_t>::New(count);
            int32_t cursor = 0;
            int32_t group = 0;
            for (int32_t i = 0; i < count && groups->Advance(cursor, group); ++i)
                (*storedGroups)[i] = group;
        }
    }
}
