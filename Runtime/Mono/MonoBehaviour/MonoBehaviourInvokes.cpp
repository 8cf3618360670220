// The delayed invokes of a script behaviour and the awake of one made by
// code.
#include <cstdlib>
#include <cstring>
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"

namespace
{
    // Compares text, not addresses: the stored name is a strdup copy, so its pointer differs from
    // the one a caller passes in to cancel or to ask.
    bool NameMatches(void* userData, void* name) { return std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(name)) == 0; }
}

void MonoBehaviour::ResetAndAwake()
{
    // Reset comes first, so the awake, told that the object was made by code, meets the fields as
    // Reset left them.
    Reset();
    AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

// Besides running the call, this function's address is the key by which the cancel and query
// methods below pick out invokes. The cast holds because InvokeDelayed registers it under a
// MonoBehaviour's instance ID.
int MonoBehaviour::DelayedInvokeCallback(Object* object, void* userData)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    // The script object can be gone by the time the call comes due; the name is then dropped
    // without a call.
    if (behaviour->GetInstance() != nullptr)
        behaviour->CallMethodByName(static_cast<const char*>(userData));
    return 1;
}

void MonoBehaviour::InvokeDelayed(const char* methodName, float time, float repeatRate)
{
    // Zero means no repeat and passes. The negated comparison also catches NaN and negative rates:
    // 0.000005 and -1 raise, 0.02 passes.
    if (repeatRate != 0.0f && !(repeatRate > 0.00001f))
        Scripting::RaiseTarvoException("Invoke repeat rate has to be larger than 0.00001F)");
    DelayedCallManager* calls = GetDelayedCallManager();
    if (calls == nullptr)
        return;
    // The call owns its copy of the name; free is its clean-up.
    char* name = strdup(methodName);
    if (name == nullptr)
        return;
    calls->CallDelayed(&DelayedInvokeCallback, GetInstanceID(), name, &free, kDelayedCallFixedStep | kDelayedCallFrame, time, repeatRate);
}

void MonoBehaviour::CancelInvoke(const char* methodName)
{
    // The const_cast only satisfies the void* parameter; NameMatches reads the name and does not
    // write it.
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &DelayedInvokeCallback, &NameMatches, const_cast<char*>(methodName));
}

void MonoBehaviour::CancelAllInvokes()
{
    // No matcher and no name are handed over, which leaves the instance ID and the callback as the
    // criteria.
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &DelayedInvokeCallback, nullptr, nullptr);
}

bool MonoBehaviour::IsInvoking(const char* methodName) const
{
    const DelayedCallManager* calls = GetDelayedCallManager();
    return calls != nullptr && calls->HasDelayedCall(GetInstanceID(), &DelayedInvokeCallback, &NameMatches, const_cast<char*>(methodName));
}

bool MonoBehaviour::IsInvokingAny() const
{
    const DelayedCallManager* calls = GetDelayedCallManager();
    return calls != nullptr && calls->HasDelayedCall(GetInstanceID(), &DelayedInvokeCallback, nullptr, nullptr);
}
