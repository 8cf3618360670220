/*
 * Connects the script Animator's calls to the native one: each bound function resolves its script
 * object with NativeOrRaise and forwards to the Animator it gets. Writes by name go through
 * WriteByName, which hashes the name to an id; writes by id skip that step. Either way the status
 * the write returns ends in ReportParameter, which warns or stays silent. RegisterAnimatorBindings
 * ties the functions to the names scripts reach them by.
 */
#include "Runtime/Animation/Animator/AnimatorParameters.h"

#include <cstring>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrRaise;

namespace
{
// The switch compares the whole status, so a combination such as 16 + 4 = 20 reaches the default,
// where null tells ReportParameter to stay silent. Each text serves as a format string and must
// hold exactly one %s.
const char* ParameterMessage(int32_t status)
{
    switch (status)
    {
        case Animator::kParameterDrivenByCurve:
            return "Parameter '%s' is controlled by a curve.";
        case Animator::kParameterMissing:
            return "Parameter '%s' does not exist.";
        case Animator::kParameterTypeMismatch:
            return "Parameter type '%s' does not match.";
        default:
            return nullptr;
    }
}

void ReportParameter(int32_t status, const char* name, int32_t instanceID)
{
    if (const char* message = ParameterMessage(status))
        WarningString(FormatString(message, name).c_str(), instanceID);
}

// The id of a parameter name: the CRC-32 of its UTF-8 bytes up to the
// first NUL, as "StringToHash" gives it.
uint32_t HashName(const core::string& name)
{
    // Measured with strlen, not the string's own length, so the hash covers the same bytes that %s
    // prints in a warning.
    return CRCDone(CRCFeed(CRCBegin(), name.c_str(), std::strlen(name.c_str())));
}

template<class Write>
void WriteByName(ScriptObject* self, ScriptObject* name, Write write)
{
    Animator& animator = *NativeOrRaise<Animator>(self);
    // A null name becomes an empty one and still goes through the write and its status check.
    const core::string text = name != nullptr ? Bindings::ToUTF8(name) : core::string();
    ReportParameterError(write(animator, HashName(text)), text.c_str(), animator);
}

void SetFloatString(ScriptObject* self, ScriptObject* name, float value)
{
    WriteByName(self, name, [value](Animator& animator, uint32_t id) { return animator.SetFloat(id, value); });
}

void SetBoolString(ScriptObject* self, ScriptObject* name, bool value)
{
    WriteByName(self, name, [value](Animator& animator, uint32_t id) { return animator.SetBool(id, value); });
}

void SetTriggerString(ScriptObject* self, ScriptObject* name)
{
    WriteByName(self, name, [](Animator& animator, uint32_t id) { return animator.SetTrigger(id); });
}

void ResetTriggerString(ScriptObject* self, ScriptObject* name)
{
    WriteByName(self, name, [](Animator& animator, uint32_t id) { return animator.ResetTrigger(id); });
}

// The cast keeps the bits of the id, so -1 is written as id 4294967295, while the warning prints
// the signed number the script passed.
void SetBoolID(ScriptObject* self, int32_t id, bool value)
{
    ReportParameterErrorById(NativeOrRaise<Animator>(self)->SetBool(uint32_t(id), value), id);
}

void SetTriggerID(ScriptObject* self, int32_t id)
{
    ReportParameterErrorById(NativeOrRaise<Animator>(self)->SetTrigger(uint32_t(id)), id);
}

bool GetHasBoundPlayables(ScriptObject* self)
{
    return NativeOrRaise<Animator>(self)->HasBoundPlayables();
}

void SetIKPosition(ScriptObject* self, int32_t goal, Vector3f* position)
{
    NativeOrRaise<Animator>(self)->SetIKPosition(goal, *position);
}

void SetIKPositionWeight(ScriptObject* self, int32_t goal, float weight)
{
    NativeOrRaise<Animator>(self)->SetIKPositionWeight(goal, weight);
}
}

void ReportParameterError(int32_t status, const char* name, const Animator& animator)
{
    ReportParameter(status, name, animator.GetInstanceID());
}

void ReportParameterErrorById(int32_t status, int32_t id)
{
    // The text is built before the status is looked at, so a write that earns no warning formats
    // it too.
    ReportParameter(status, FormatString("Hash %d", id).c_str(), 0);
}

void RegisterAnimatorBindings()
{
    RegisterInternalCall("TarvoEngine.Animator::get_hasBoundPlayables", &GetHasBoundPlayables);
    RegisterInternalCall("TarvoEngine.Animator::SetFloatString", &SetFloatString);
    RegisterInternalCall("TarvoEngine.Animator::SetBoolString", &SetBoolString);
    RegisterInternalCall("TarvoEngine.Animator::SetBoolID", &SetBoolID);
    RegisterInternalCall("TarvoEngine.Animator::SetTriggerString", &SetTriggerString);
    RegisterInternalCall("TarvoEngine.Animator::SetTriggerID", &SetTriggerID);
    RegisterInternalCall("TarvoEngine.Animator::ResetTriggerString", &ResetTriggerString);
    // The vector arrives by pointer, unlike the plain values of the other calls, and must not be
    // null.
    RegisterInternalCall("TarvoEngine.Animator::INTERNAL_CALL_SetIKPosition", &SetIKPosition);
    RegisterInternalCall("TarvoEngine.Animator::SetIKPositionWeight", &SetIKPositionWeight);
}
