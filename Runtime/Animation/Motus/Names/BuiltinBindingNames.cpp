/*
 * Builds the ordered list of channel names, hashes each one and answers lookups from id to slot
 * and from slot to name. FillBuiltinBindingNames appends the names one by one, and the order of
 * its steps alone decides the slot numbers; the id pairs are then sorted while the names stay in
 * slot order. The table hangs on one static pointer, and the lookups take null to mean not built.
 */
#include "Runtime/Animation/Motus/Names/BuiltinBindingNames.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>
#include "Runtime/Animation/Motus/Avatar/HumanNames.h"
#include "Runtime/Animation/Motus/Avatar/HumanPoseOps.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/CRC32.h"

namespace motus
{
namespace
{
    const HumanBone kBuiltinGoalBones[] = { kLeftFoot, kRightFoot, kLeftHand, kRightHand };
    const char* const kBuiltinHands[] = { "LeftHand.", "RightHand." };

    struct BuiltinSlotID
    {
        int32_t slot;
        uint32_t id;
    };

    // Names in slot order (strings under the animation label) and the pairs
    // sorted by id.
    struct BuiltinBindingTable
    {
        // Raw storage for kBuiltinBindingCount strings, of which the first count are constructed.
        core::string* names;
        BuiltinSlotID ids[kBuiltinBindingCount];
        int32_t count;
    };

    BuiltinBindingTable* s_BuiltinBindings = nullptr;

    // Composed under the temporary label; the table keeps its own copy.
    void AddBuiltinName(BuiltinBindingTable& table, std::initializer_list<const char*> parts)
    {
        core::string name(kMemTempAlloc);
        for (const char* part : parts)
            name.append(part);
        // Placement new, since there is no string here yet to assign to. The fill may add no more
        // than kBuiltinBindingCount names, the size of both arrays.
        new (&table.names[table.count]) core::string(name, kMemAnimation);
        table.ids[table.count] = BuiltinSlotID{ table.count, CRCDone(CRCFeed(CRCBegin(), name.c_str(), name.size())) };
        ++table.count;
    }

    // prefix "T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w".
    void AddTransformNames(BuiltinBindingTable& table, const char* prefix)
    {
        for (const char* component : { "T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w" })
            AddBuiltinName(table, { prefix, component });
    }

    // The groups start at slots 0, 7, 14, 42, 97 and 137; adding or moving one shifts the later
    // slots, and kFirstMuscleSlot has to follow.
    void FillBuiltinBindingNames(BuiltinBindingTable& table)
    {
        AddTransformNames(table, "Motion");
        AddTransformNames(table, "Root");
        for (HumanBone bone : kBuiltinGoalBones)
            AddTransformNames(table, GetHumanBoneName(bone));
        for (int32_t muscle = 0; muscle < kHumanMuscleCount; ++muscle)
            AddBuiltinName(table, { GetMuscleName(muscle) });
        // Finger 1, value 1 of the right hand is 97 + 20 + 4 + 1 = slot 122.
        for (const char* hand : kBuiltinHands)
            for (int32_t finger = 0; finger < kFingerCount; ++finger)
                for (int32_t value = 0; value < kFingerMuscleCount; ++value)
                    AddBuiltinName(table, { hand, GetFingerName(finger), ".", GetFingerMuscleName(value) });
        for (int32_t offset = 0; offset < kHumanTDoFCount; ++offset)
            for (const char* axis : { "TDOF.x", "TDOF.y", "TDOF.z" })
                AddBuiltinName(table, { GetHumanBoneName(GetTDoFBone(offset)), axis });
    }
}

void BuildBuiltinBindingNames()
{
    if (s_BuiltinBindings != nullptr)
        return;
    BuiltinBindingTable* table = NewWithLabel<BuiltinBindingTable>(kMemAnimation);
    if (table == nullptr)
        return;
    table->names = static_cast<core::string*>(MallocWithLabel(sizeof(core::string) * kBuiltinBindingCount, alignof(core::string), kMemAnimation, kAllocateOptionNone, __FILE__, __LINE__));
    if (table->names == nullptr)
    {
        DeleteWithLabel(table, kMemAnimation);
        return;
    }
    // AddBuiltinName takes count as the next free slot, so it must be zero before the fill.
    table->count = 0;
    FillBuiltinBindingNames(*table);
    std::sort(table->ids, table->ids + table->count, [](const BuiltinSlotID& a, const BuiltinSlotID& b) { return a.id < b.id; });
    // Published last, so a failed allocation above leaves the lookups answering as unbuilt.
    s_BuiltinBindings = table;
}

void ReleaseBuiltinBindingNames()
{
    BuiltinBindingTable* table = s_BuiltinBindings;
    if (table == nullptr)
        return;
    s_BuiltinBindings = nullptr;
    // The strings were constructed in raw memory, so their destructors run by hand before it is
    // freed.
    for (int32_t i = 0; i < table->count; ++i)
        std::destroy_at(&table->names[i]);
    FreeWithLabel(table->names, kMemAnimation);
    DeleteWithLabel(table, kMemAnimation);
}

int32_t FindBuiltinBindingSlot(uint32_t id)
{
    const BuiltinBindingTable* table = s_BuiltinBindings;
    if (table == nullptr)
        return -1;
    const BuiltinSlotID* end = table->ids + table->count;
    const BuiltinSlotID* first = std::lower_bound(table->ids, end, id, [](const BuiltinSlotID& pair, uint32_t value) { return pair.id < value; });
    // lower_bound gives the first id not below the one sought, which may be another id or the end.
    return first != end && first->id == id ? first->slot : -1;
}

const char* GetBuiltinBindingName(int32_t slot)
{
    const BuiltinBindingTable* table = s_BuiltinBindings;
    if (table == nullptr || slot < 0 || slot >= table->count)
        return nullptr;
    // Points into the table, so it is valid only until ReleaseBuiltinBindingNames.
    return table->names[slot].c_str();
}

int32_t GetMuscleIndex(uint32_t attributeID)
{
    const int32_t slot = FindBuiltinBindingSlot(attributeID);
    // Slot 57 gives muscle 15, finger slot 97 gives -1, and a failed lookup's -1 lies below the
    // first muscle slot.
    return slot >= kFirstMuscleSlot && slot < kFirstMuscleSlot + kMuscleSlotCount ? slot - kFirstMuscleSlot : -1;
}
}
