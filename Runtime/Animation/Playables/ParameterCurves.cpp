/*
 * Moves animator parameters in and out of a pose's float values through a per-parameter index map.
 * The map is built from the parameter layout, the pose layout and the float bindings, and both
 * exchange directions walk it with the same visitor, so they agree on which parameters take part.
 * Its entries are positions in the pose layout, not float slots, so each exchange resolves the
 * slot again. The map carries no length: it must be used with the parameter layout it was built
 * from.
 */
#include "Runtime/Animation/Playables/ParameterCurves.h"

#include <cmath>
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstant.h"
#include "Runtime/Animation/Motus/ValueArray/ValueType.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/Types/ClassTable.h"

using namespace motus;

namespace
{
// The pose layout's entry of float slot, -1 when none.
int32_t FloatEntryOf(const ValueArrayConstant& layout, uint32_t slot)
{
    // A slot is numbered among floats only, so its position in the mixed layout has to be searched
    // for. With entries int 0, float 0, float 1, slot 1 is found at position 2.
    const ValueConstant* entries = layout.m_ValueArray.Get();
    for (uint32_t k = 0; k < layout.m_Count; ++k)
        if (entries[k].m_Type == kFloatType && entries[k].m_Index == slot)
            return int32_t(k);
    return -1;
}

// The float slot of the mapped entry, -1 when the entry or the values do
// not hold it.
int32_t MappedFloatSlot(const ValueArrayConstant& layout, const ValueArray& values, int32_t entry)
{
    // An unmapped parameter's -1 ends here. The entry's type is not tested again, because
    // FloatEntryOf hands out float entries only.
    if (entry < 0 || uint32_t(entry) >= layout.m_Count)
        return -1;
    const uint32_t slot = layout.m_ValueArray.Get()[entry].m_Index;
    return slot < values.m_FloatCount ? int32_t(slot) : -1;
}

// exchange(parameter entry, the pose's float) for every mapped parameter
// whose float the values hold.
template<class Values, class Exchange>
void ForEachMappedParameter(const ValueArrayConstant& parameters, const ValueArrayConstant& layout, Values& values, const int32_t* map, Exchange exchange)
{
    const ValueConstant* entries = parameters.m_ValueArray.Get();
    // A null map runs the loop zero times, so the null that CreateParameterCurveMap can return is
    // accepted by both exchanges.
    for (uint32_t p = 0; map != nullptr && p < parameters.m_Count; ++p)
        if (const int32_t slot = MappedFloatSlot(layout, values, map[p]); slot >= 0)
            exchange(entries[p], values.m_FloatValues.Get()[slot]);
}
}

int32_t* CreateParameterCurveMap(const ValueArrayConstant& parameters, const ValueArrayConstant& layout, const GenericBinding* floatBindings,
    uint32_t floatBindingCount, memory::Allocator& allocator)
{
    if (parameters.m_Count == 0)
        return nullptr;
    int32_t* map = memory::NewArray<int32_t>(allocator, parameters.m_Count);
    if (map == nullptr)
        return nullptr;
    const ValueConstant* entries = parameters.m_ValueArray.Get();
    for (uint32_t p = 0; p < parameters.m_Count; ++p)
    {
        map[p] = -1;
        // A binding's position in the array is its float slot. The search stops at the first
        // Animator binding with the parameter's id that also has a float entry in the layout; a
        // match without one leaves -1 and the search goes on.
        for (uint32_t slot = 0; slot < floatBindingCount && map[p] == -1; ++slot)
            if (floatBindings[slot].typeID == TypeRecords::Animator.classID && floatBindings[slot].attribute == entries[p].m_ID)
                map[p] = FloatEntryOf(layout, slot);
    }
    return map;
}

void DestroyParameterCurveMap(int32_t*& map, memory::Allocator& allocator)
{
    if (map != nullptr)
        allocator.Deallocate(map);
    map = nullptr;
}

bool IsParameterMapped(const int32_t* map, const ValueArrayConstant& parameters, uint32_t index)
{
    // True means a curve was found when the map was built; an exchange still skips the parameter
    // if the values hold too few floats.
    return map != nullptr && index < parameters.m_Count && map[index] != -1;
}

void WriteParametersToValues(const ValueArrayConstant& parameters, const ValueArray& parameterValues, const ValueArrayConstant& layout, ValueArray& values,
    const int32_t* map)
{
    // An index past its type's count leaves the pose float as it was. An int 3 is written as 3.0,
    // a set bool or trigger as 1.0.
    ForEachMappedParameter(parameters, layout, values, map, [&parameterValues](const ValueConstant& entry, float& pose) {
        const uint32_t index = entry.m_Index;
        if (entry.m_Type == kFloatType && index < parameterValues.m_FloatCount)
            pose = parameterValues.m_FloatValues.Get()[index];
        else if (entry.m_Type == kIntType && index < parameterValues.m_IntCount)
            pose = float(parameterValues.m_IntValues.Get()[index]);
        else if ((entry.m_Type == kBoolType || entry.m_Type == kTriggerType) && index < parameterValues.m_BoolCount)
            pose = parameterValues.m_BoolValues.Get()[index] != 0 ? 1.0f : 0.0f;
    });
}

void ReadParametersFromValues(const ValueArrayConstant& layout, const ValueArray& values, const ValueArrayConstant& parameters, ValueArray& parameterValues,
    const int32_t* map)
{
    ForEachMappedParameter(parameters, layout, values, map, [&parameterValues](const ValueConstant& entry, float pose) {
        const uint32_t index = entry.m_Index;
        // Triggers share the bool storage. lround takes halves away from zero, so 2.5 is stored as
        // 3 and -2.5 as -3, while 0.25 sets a bool.
        if (entry.m_Type == kFloatType && index < parameterValues.m_FloatCount)
            parameterValues.m_FloatValues.Get()[index] = pose;
        else if (entry.m_Type == kIntType && index < parameterValues.m_IntCount)
            parameterValues.m_IntValues.Get()[index] = int32_t(std::lround(pose));
        else if ((entry.m_Type == kBoolType || entry.m_Type == kTriggerType) && index < parameterValues.m_BoolCount)
            parameterValues.m_BoolValues.Get()[index] = pose != 0.0f ? 1 : 0;
    });
}
