#include "Runtime/Animation/Motus/Names/BuiltinBindingNames.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/CRC32.h"

namespace motus
{
namespace
{
    const char* const kBuiltinMuscleNames[kMuscleSlotCount] = {
        "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right",
        "Chest Front-Back", "Chest Left-Right", "Chest Twist Left-Right",
        "UpperChest Front-Back", "UpperChest Left-Right", "UpperChest Twist Left-Right",
        "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right",
        "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right",
        "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up", "Right Eye In-Out",
        "Jaw Close", "Jaw Left-Right",
        "Left Upper Leg Front-Back", "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out",
        "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out",
        "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down",
        "Right Upper Leg Front-Back", "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out",
        "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out",
        "Right Foot Up-Down", "Right Foot Twist In-Out", "Right Toes Up-Down",
        "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up", "Left Arm Front-Back",
        "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out",
        "Left Hand Down-Up", "Left Hand In-Out",
        "Right Shoulder Down-Up", "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back",
        "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out",
        "Right Hand Down-Up", "Right Hand In-Out"
    };
    const char* const kBuiltinGoalBones[] = { "LeftFoot", "RightFoot", "LeftHand", "RightHand" };
    const char* const kBuiltinHands[] = { "LeftHand.", "RightHand." };
    const char* const kBuiltinFingers[] = { "Thumb", "Index", "Middle", "Ring", "Little" };
    const char* const kBuiltinFingerValues[] = { "1 Stretched", "Spread", "2 Stretched", "3 Stretched" };
    const char* const kBuiltinTDoFBones[] = { "Spine", "Chest", "UpperChest", "Neck", "LeftUpperLeg", "RightUpperLeg", "LeftShoulder", "RightShoulder" };

    struct BuiltinSlotID
    {
        int32_t slot;
        uint32_t id;
    };

    // Names in slot order (strings under the animation label) and the pairs
    // sorted by id.
    struct BuiltinBindingTable
    {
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

    void FillBuiltinBindingNames(BuiltinBindingTable& table)
    {
        AddTransformNames(table, "Motion");
        AddTransformNames(table, "Root");
        for (const char* bone : kBuiltinGoalBones)
            AddTransformNames(table, bone);
        for (const char* muscle : kBuiltinMuscleNames)
            AddBuiltinName(table, { muscle });
        for (const char* hand : kBuiltinHands)
            for (const char* finger : kBuiltinFingers)
                for (const char* value : kBuiltinFingerValues)
                    AddBuiltinName(table, { hand, finger, ".", value });
        for (const char* bone : kBuiltinTDoFBones)
            for (const char* axis : { "TDOF.x", "TDOF.y", "TDOF.z" })
                AddBuiltinName(table, { bone, axis });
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
    table->count = 0;
    FillBuiltinBindingNames(*table);
    std::sort(table->ids, table->ids + table->count, [](const BuiltinSlotID& a, const BuiltinSlotID& b) { return a.id < b.id; });
    s_BuiltinBindings = table;
}

void ReleaseBuiltinBindingNames()
{
    BuiltinBindingTable* table = s_BuiltinBindings;
    if (table == nullptr)
        return;
    s_BuiltinBindings = nullptr;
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
    return first != end && first->id == id ? first->slot : -1;
}

const char* GetBuiltinBindingName(int32_t slot)
{
    const BuiltinBindingTable* table = s_BuiltinBindings;
    if (table == nullptr || slot < 0 || slot >= table->count)
        return nullptr;
    return table->names[slot].c_str();
}

int32_t GetMuscleIndex(uint32_t attributeID)
{
    const int32_t slot = FindBuiltinBindingSlot(attributeID);
    return slot >= kFirstMuscleSlot && slot < kFirstMuscleSlot + kMuscleSlotCount ? slot - kFirstMuscleSlot : -1;
}
}
