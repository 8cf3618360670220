#pragma once
// The group rules shared by every brush kind that stores coalescing settings
// (mode, with-rotated, with-border, legacy group, stored groups and the
// groups set built from them). Each kind keeps the fields itself, so that
// they serialize under its own class; these functions act on them.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"

namespace TileMapKit
{
    namespace CoalescingStorage
    {
        // Modes Groups and OwnAndGroups read the groups.
        inline bool NeedsGroups(CoalesceMode mode) { return (static_cast<int32_t>(mode) >> 1) == 2; }
        // The set, made on first use from the stored groups (empty when none
        // are stored).
        Ref<HashSet<int32_t>> GetGroups(Ref<HashSet<int32_t>>& groups, const Ref<Array<int32_t>>& storedGroups);
        // Data saved before groups were stored names one legacy group.
        void AfterLoad(CoalesceMode mode, int32_t legacyGroup, Ref<Array<int32_t>>& storedGroups);
        // The set goes into the stored groups; modes without groups store
        // none.
        void BeforeSave(CoalesceMode mode, const Ref<HashSet<int32_t>>& groups, Ref<Array<int32_t>>& storedGroups);
    }
}

// The coalescing settings' accessors and fields of a brush kind, declared in
// its public part where its fields' order puts them (kept together so that
// every kind stores them alike).
#define TARVO_COALESCING_STORAGE_MEMBERS()                                                                                                          \
    CoalesceMode get_Coalesce() override { return coalescing; }                                                                                     \
    void set_Coalesce(CoalesceMode value) override { coalescing = value; }                                                                          \
    bool get_CoalesceWithRotated() override { return coalescingWithRotated; }                                                                       \
    void set_CoalesceWithRotated(bool value) override { coalescingWithRotated = value; }                                                            \
    bool get_CoalesceWithBorder() override { return coalescingWithBorder; }                                                                         \
    void set_CoalesceWithBorder(bool value) override { coalescingWithBorder = value; }                                                              \
    Ref<HashSet<int32_t>> get_CoalescingGroups() override { return TileMapKit::CoalescingStorage::GetGroups(coalescingGroupSet, coalescingGroups); } \
    CoalesceMode coalescing = CoalesceMode::Own;                                                                                                    \
    bool coalescingWithRotated = false;                                                                                                             \
    bool coalescingWithBorder = false;                                                                                                              \
    int32_t legacyCoalescingGroup = 0;                                                                                                              \
    Ref<Array<int32_t>> coalescingGroups;                                                                                                           \
    /* Built from coalescingGroups on first use; not serialized. */                                                                                 \
    Ref<HashSet<int32_t>> coalescingGroupSet
