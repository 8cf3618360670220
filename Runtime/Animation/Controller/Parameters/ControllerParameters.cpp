/*
 * Looks parameters up in two stages: the layout gives an entry for an id, and the entry's type and
 * index then select a slot in the typed value arrays. The readers accept the null of a failed
 * lookup, so the two calls can be chained without a check between them.
 */
#include "Runtime/Animation/Controller/Parameters/ControllerParameters.h"

#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"
#include "Runtime/Animation/Motus/ValueArray/ValueType.h"

namespace motus
{
const ValueConstant* FindParameter(const ValueArrayConstant* constant, uint32_t id)
{
    const int32_t entry = FindValueIndex(constant, id);
    return entry >= 0 ? &constant->m_ValueArray.Get()[entry] : nullptr;
}

bool ReadFloatParameter(const ValueConstant* entry, const ValueArray& values, float& value)
{
    // An index equal to the count is already outside: with 3 floats, index 3 fails and leaves
    // value untouched.
    if (entry == nullptr || entry->m_Type != kFloatType || entry->m_Index >= values.m_FloatCount)
        return false;
    value = values.m_FloatValues.Get()[entry->m_Index];
    return true;
}

bool ReadIntParameter(const ValueConstant* entry, const ValueArray& values, int32_t& value)
{
    if (entry == nullptr || entry->m_Type != kIntType || entry->m_Index >= values.m_IntCount)
        return false;
    value = values.m_IntValues.Get()[entry->m_Index];
    return true;
}

bool ReadBoolParameter(const ValueConstant* entry, const ValueArray& values, bool& value)
{
    // Bools and triggers share one array and one index range.
    if (entry == nullptr || (entry->m_Type != kBoolType && entry->m_Type != kTriggerType) || entry->m_Index >= values.m_BoolCount)
        return false;
    value = values.m_BoolValues.Get()[entry->m_Index] != 0;
    return true;
}

float FloatParameterOr(const ValueArrayConstant* constant, const ValueArray& values, uint32_t id, float fallback)
{
    float value = fallback;
    return ReadFloatParameter(FindParameter(constant, id), values, value) ? value : fallback;
}
}
