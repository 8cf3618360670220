// The controller playable's parameters by id. An operation never logs: it
// returns its status bits and leaves the value as it was unless it
// succeeds; the bindings turn a failed status into warnings.
#include "Runtime/Animation/Controller/Constant/ControllerConstant.h"
#include "Runtime/Animation/Controller/Memory/ControllerMemory.h"
#include "Runtime/Animation/Controller/Parameters/ControllerParameters.h"
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstant.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/ParameterCurves.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

using namespace motus;

namespace
{
// Decides the direction of the copy in AccessParameter and whether the curve check applies.
enum ParameterAccess
{
    kReadParameter,
    kWriteParameter
};

// A bool access also accepts a trigger, as both are stored as bytes in the bool array. Since
// SetTrigger goes through SetBool, it also works on a plain bool. Floats and ints need an exact
// match, with no conversion between them.
bool TypeFits(uint32_t wanted, uint32_t type)
{
    if (wanted == kBoolType)
        return type == kBoolType || type == kTriggerType;
    return type == wanted;
}

// The value's slot in its typed array; null past the array.
template<class T>
T* Slot(const ValueConstant& entry, ValueArray& values);
// m_Index counts within the array of the entry's own type, not within the parameter list. With two
// floats, index 1 gives a slot and index 2 gives null, which AccessParameter reports as a type
// mismatch.
template<>
float* Slot<float>(const ValueConstant& entry, ValueArray& values)
{
    return entry.m_Index < values.m_FloatCount ? values.m_FloatValues.Get() + entry.m_Index : nullptr;
}
template<>
int32_t* Slot<int32_t>(const ValueConstant& entry, ValueArray& values)
{
    return entry.m_Index < values.m_IntCount ? values.m_IntValues.Get() + entry.m_Index : nullptr;
}
// Serves bools and triggers alike; the trigger reset after a state machine step clears these same
// bytes.
template<>
uint8_t* Slot<uint8_t>(const ValueConstant& entry, ValueArray& values)
{
    return entry.m_Index < values.m_BoolCount ? values.m_BoolValues.Get() + entry.m_Index : nullptr;
}

// Reads or writes one parameter after the checks in their order.
template<class T>
uint32_t AccessParameter(const AnimatorControllerPlayable& playable, uint32_t id, uint32_t wanted, ParameterAccess access, T& value)
{
    // The checks run in the order initialized, found, curve-controlled, type, and the first
    // failure is returned alone. Writing a curve-controlled float as an int therefore reports the
    // curve, not the type. FindParameter has already ruled out missing values, which is why the
    // memory can be dereferenced below.
    const ValueConstant* entry = nullptr;
    const uint32_t status = playable.FindParameter(id, entry);
    if (status != kParameterDone)
        return status;
    // Only writes are refused: the animation supplies such a parameter's value, while reading it
    // is still useful.
    if (access == kWriteParameter && playable.IsParameterControlledByCurve(entry->m_ID) == kParameterControlledByCurve)
        return kParameterControlledByCurve;
    // T has to be the storage type that belongs to `wanted`, such as uint8_t for kBoolType,
    // because the slot is chosen by T and the type check by `wanted`.
    T* slot = TypeFits(wanted, entry->m_Type) ? Slot<T>(*entry, *playable.GetRuntime().memory->m_Values.Get()) : nullptr;
    if (slot == nullptr)
        return kParameterTypeMismatch;
    if (access == kWriteParameter)
        *slot = value;
    else
        value = *slot;
    return kParameterDone;
}

// A getter's value: the parameter's, or zero when the call fails.
template<class T>
uint32_t ReadParameter(const AnimatorControllerPlayable& playable, uint32_t id, uint32_t wanted, T& value)
{
    // A failed access leaves the caller's variable untouched, so it is zeroed here and no stale
    // value can pass for a result.
    const uint32_t status = AccessParameter(playable, id, wanted, kReadParameter, value);
    if (status != kParameterDone)
        value = T();
    return status;
}

// Takes the value by copy because AccessParameter needs a modifiable reference for its read
// direction.
template<class T>
uint32_t WriteParameter(const AnimatorControllerPlayable& playable, uint32_t id, uint32_t wanted, T value)
{
    return AccessParameter(playable, id, wanted, kWriteParameter, value);
}
}

// On success, entry points into the constant's own array. IsParameterControlledByCurve depends on
// that to work out the parameter's index, so a copy of the entry would not do.
uint32_t AnimatorControllerPlayable::FindParameter(uint32_t id, const ValueConstant*& entry) const
{
    entry = nullptr;
    if (!IsInitialized() || m_Runtime.memory->m_Values.IsNull())
        return kParameterNotInitialized;
    entry = motus::FindParameter(m_Runtime.constant->m_Values.Get(), id);
    return entry != nullptr ? kParameterDone : kParameterNotFound;
}

uint32_t AnimatorControllerPlayable::GetFloat(uint32_t id, float& value) const { return ReadParameter(*this, id, kFloatType, value); }
uint32_t AnimatorControllerPlayable::SetFloat(uint32_t id, const float& value) { return WriteParameter(*this, id, kFloatType, value); }
uint32_t AnimatorControllerPlayable::GetInteger(uint32_t id, int32_t& value) const { return ReadParameter(*this, id, kIntType, value); }
uint32_t AnimatorControllerPlayable::SetInteger(uint32_t id, const int32_t& value) { return WriteParameter(*this, id, kIntType, value); }

uint32_t AnimatorControllerPlayable::GetBool(uint32_t id, bool& value) const
{
    // The stored form is a byte, so it is read into one and converted; a failed read leaves 0 and
    // yields false.
    uint8_t read = 0;
    const uint32_t status = ReadParameter(*this, id, kBoolType, read);
    value = read != 0;
    return status;
}

uint32_t AnimatorControllerPlayable::SetBool(uint32_t id, const bool& value)
{
    return WriteParameter(*this, id, kBoolType, uint8_t(value ? 1 : 0));
}

// The value stays set until a state machine step marks the trigger as consumed, after which
// EvaluateStateMachines puts it back to false.
uint32_t AnimatorControllerPlayable::SetTrigger(uint32_t id)
{
    return SetBool(id, true);
}

uint32_t AnimatorControllerPlayable::ResetTrigger(uint32_t id)
{
    return SetBool(id, false);
}

// Has three kinds of result: the lookup's failure status, kParameterControlledByCurve, or
// kParameterDone for a parameter that exists and is free to be written.
uint32_t AnimatorControllerPlayable::IsParameterControlledByCurve(uint32_t id) const
{
    const ValueConstant* entry = nullptr;
    const uint32_t status = FindParameter(id, entry);
    if (status != kParameterDone)
        return status;
    const ValueArrayConstant& parameters = *m_Runtime.constant->m_Values.Get();
    // The distance from the start of the array is the index: an entry three places in gives 3.
    const uint32_t index = uint32_t(entry - parameters.m_ValueArray.Get());
    return IsParameterMapped(m_CurveMap, parameters, index) ? kParameterControlledByCurve : kParameterDone;
}

// Describes the parameters with their defaults from the controller constant, not their current
// values. Without a layout the list is empty.
dynamic_array<AnimatorParameterRecord> AnimatorControllerPlayable::GetParameters() const
{
    dynamic_array<AnimatorParameterRecord> records(kMemTempAlloc);
    const ValueArrayConstant* layout = IsInitialized() ? m_Runtime.constant->m_Values.Get() : nullptr;
    if (layout == nullptr)
        return records;
    const ValueArray* defaults = m_Runtime.constant->m_DefaultValues.Get();
    for (uint32_t i = 0; i < layout->m_Count; ++i)
    {
        const ValueConstant& entry = layout->m_ValueArray.Get()[i];
        AnimatorParameterRecord record;
        // The record holds the address of the controller's string, so it must not be used after
        // that string is gone.
        record.name = &m_Controller->StringFromID(entry.m_ID);
        record.type = int32_t(entry.m_Type);
        if (defaults != nullptr)
        {
            // An index past its array leaves the record's initial default in place instead of
            // reading out of bounds.
            if (entry.m_Type == kFloatType && entry.m_Index < defaults->m_FloatCount)
                record.floatDefault = defaults->m_FloatValues.Get()[entry.m_Index];
            else if (entry.m_Type == kIntType && entry.m_Index < defaults->m_IntCount)
                record.intDefault = defaults->m_IntValues.Get()[entry.m_Index];
            else if (entry.m_Type == kBoolType && entry.m_Index < defaults->m_BoolCount)
                record.boolDefault = defaults->m_BoolValues.Get()[entry.m_Index] != 0;
        }
        records.push_back(record);
    }
    return records;
}

void AnimatorControllerPlayable::ReportParameterError(uint32_t status, const char* name) const
{
    // The id links the warning to the controller asset; 0 is passed when there is none.
    const int32_t instanceID = m_Controller != nullptr ? m_Controller->GetInstanceID() : 0;
    // The status is tested bit by bit, so a combined status produces one warning for each bit that
    // is set.
    if ((status & kParameterTypeMismatch) != 0)
        WarningString(FormatString("Parameter type '%s' does not match.", name).c_str(), instanceID);
    if ((status & kParameterNotFound) != 0)
        WarningString(FormatString("Parameter '%s' does not exist.", name).c_str(), instanceID);
    if ((status & kParameterNotInitialized) != 0)
        WarningString("Animator has not been initialized.", instanceID);
    if ((status & kParameterControlledByCurve) != 0)
        WarningString(FormatString("Parameter '%s' is controlled by a curve.", name).c_str(), instanceID);
}

void AnimatorControllerPlayable::ReportParameterErrorById(uint32_t status, uint32_t id) const
{
    // The id is printed as a signed number, so 4294967295 appears as "Hash -1".
    ReportParameterError(status, FormatString("Hash %d", int32_t(id)).c_str());
}
