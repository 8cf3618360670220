// A behaviour's coroutines: starting, stopping and cleaning up the records
// of its list.
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"

namespace
{
// The implementation of the IEnumerator method on the object's class.
ScriptingMethod FindEnumeratorMethod(const ScriptClass* klass, const ScriptMethodInfo* interfaceMethod)
{
    // A null class or a null interface method gives a null method here, so callers can pass on
    // what they have and test the result with IsNull alone.
    const ScriptMethodInfo* method = klass != nullptr && interfaceMethod != nullptr ? Scripting::GetClassVirtualMethod(klass, interfaceMethod) : nullptr;
    return method != nullptr ? ScriptingMethod{ method, 1 } : ScriptingMethod();
}

// The oldest record of the list that the matcher accepts; null for none.
Coroutine* FindOldest(IntrusiveList<Coroutine>& list, bool (*matches)(void*, void*), void* matcherData)
{
    Coroutine* oldest = nullptr;
    // New records enter the list at the front, so the walk goes from newest to oldest and the last
    // match wins. With C, B, A in the list and both C and A matching, A is returned.
    for (Coroutine& coroutine : list)
        if (matches(&coroutine, matcherData))
            oldest = &coroutine;
    return oldest;
}
}

// Sets *coroutine only when the record is still held after its first step. A routine that ends
// within that step without throwing returns true with *coroutine null, so callers must not take
// null for failure.
bool MonoBehaviour::CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethod method, Coroutine** coroutine)
{
    *coroutine = nullptr;
    const ScriptClass* klass = enumerator != nullptr ? Scripting::GetObjectClass(enumerator) : nullptr;
    const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
    const ScriptingMethod moveNext = FindEnumeratorMethod(klass, corlib.iEnumeratorMoveNext);
    const ScriptingMethod current = FindEnumeratorMethod(klass, corlib.iEnumeratorGetCurrent);
    // A null enumerator ends up here too: its class is null, so both lookups come back empty.
    if (moveNext.IsNull() || current.IsNull())
    {
        if (!method.IsNull())
            LogString(Format("Coroutine '%s' couldn't be started!", Scripting::GetMethodName(method.method)).c_str(), GetInstanceID());
        else
            LogString("Coroutine couldn't be started!", GetInstanceID());
        return false;
    }
    Coroutine* created = Coroutine::Allocate(*this, enumerator, method, moveNext, current);
    if (created == nullptr)
        return false;
    // The record joins the list before its first step runs, so a stop call made by the routine's
    // own code can already find it.
    m_ActiveCoroutines.push_front(*created);
    bool threw = false;
    Coroutine::Run(m_ActiveCoroutines.front(), &threw);
    // Read before the creation reference goes: above 1 means something still
    // holds the record, so it waits for its next step.
    const int32_t count = created->m_RefCount;
    // This may free the record, so from here on created may be used only if the count read above
    // shows another holder. A count of 2 leaves one holder and the record is handed out; a count
    // of 1 leaves none.
    Coroutine::Release(created);
    if (count > 1)
    {
        *coroutine = created;
        return true;
    }
    return !threw;
}

// A null record gives a null wrapper, so a script gets null for a routine that failed to start or
// ended in its first step.
ScriptingObjectPtr MonoBehaviour::CreateCoroutineWrapper(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = Scripting::NewObject(GetEngineScriptClasses().Class(kEngineScript_Coroutine));
    if (wrapper == nullptr)
        return nullptr;
    // Set after the wrapper exists, so a failed allocation leaves the record unmarked. The
    // wrapper's finalizer hands the same pointer to Coroutine::ReleaseFromScript.
    coroutine->m_IsReferencedByScript = 1;
    *ScriptObjectFirstField<Coroutine*>(wrapper) = coroutine;
    return wrapper;
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineFromScript(ScriptingObjectPtr enumerator)
{
    if (!HasActiveGameObject())
    {
        ErrorString(Format("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()).c_str(), GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = nullptr;
    // The empty method means there is no name to report, so a failure logs the message without
    // one.
    CreateCoroutine(enumerator, ScriptingMethod(), &coroutine);
    return CreateCoroutineWrapper(coroutine);
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObjectPtr value)
{
    Coroutine* coroutine = nullptr;
    if (HasActiveGameObject())
    {
        // The name lookup happens after the active check, so an inactive object reports its
        // inactivity even when the method does not exist either.
        const ScriptingMethod method = FindMethod(name);
        if (!method.IsNull())
            coroutine = CallMethodOrStartCoroutine(method, value);
        else
            ErrorString(Format("Coroutine '%s' couldn't be started!", name).c_str(), GetInstanceID());
    }
    else
        ErrorString(Format("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name, GetName()).c_str(), GetInstanceID());
    return CreateCoroutineWrapper(coroutine);
}

Coroutine* MonoBehaviour::TryStartCoroutineFromResult(ScriptingMethod method, ScriptingObjectPtr result)
{
    // The declared return type has to be IEnumerator itself: a method declared to return object
    // starts nothing, even if the value is an enumerator. The null test comes first, so
    // method.method is not read when an empty method produced no result.
    if (result == nullptr || Scripting::GetMethodReturnType(method.method) != GetCorlibScriptClasses().iEnumerator)
        return nullptr;
    Coroutine* coroutine = nullptr;
    CreateCoroutine(result, method, &coroutine);
    return coroutine;
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    // Pending continuations are cancelled before the list is searched, so the search sees the list
    // as the cancel left it. The const_cast just fits the name to the void* matcher data.
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::ContinueCoroutine, &Coroutine::MatchesMethodName, const_cast<char*>(name));
    // One record is cleaned up per call. If two running coroutines share the name, the later one
    // stays in the list.
    if (Coroutine* coroutine = FindOldest(m_ActiveCoroutines, &Coroutine::MatchesMethodName, const_cast<char*>(name)))
        CleanupCoroutine(coroutine);
}

void MonoBehaviour::StopCoroutineByEnumerator(ScriptingObjectPtr enumerator)
{
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::ContinueCoroutine, &Coroutine::MatchesEnumerator, enumerator);
    // Compares object identity: a second enumerator made by the same method does not match.
    const auto runs = [](void* coroutine, void* running) { return static_cast<Coroutine*>(coroutine)->GetEnumerator() == running; };
    if (Coroutine* coroutine = FindOldest(m_ActiveCoroutines, runs, enumerator))
        CleanupCoroutine(coroutine);
}

void MonoBehaviour::StopCoroutineByObject(Coroutine* coroutine)
{
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::ContinueCoroutine, &Coroutine::MatchesCoroutine, coroutine);
    CleanupCoroutine(coroutine);
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_ActiveCoroutines.empty())
        return;
    // With a null matcher, the call is narrowed by instance ID and callback alone.
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::ContinueCoroutine, nullptr, nullptr);
    // CleanupCoroutine unlinks the record it is given, which is what moves this loop forward; it
    // ends when back() gives null for the empty list.
    while (Coroutine* oldest = m_ActiveCoroutines.back())
        CleanupCoroutine(oldest);
}

// Unlinks the record from its behaviour and from whatever it waits for, and drops the reference
// tied to that wait. Release comes last in both branches because it may free the record.
void MonoBehaviour::CleanupCoroutine(Coroutine* coroutine)
{
    coroutine->RemoveFromList();
    coroutine->m_Behaviour = nullptr;
    if (Coroutine* awaited = coroutine->m_WaitingFor)
    {
        // Both directions of the link are cut, so the awaited coroutine no longer points at this
        // one when it finishes. The awaited coroutine itself is not stopped.
        awaited->m_ContinueWhenFinished = nullptr;
        coroutine->m_WaitingFor = nullptr;
        Coroutine::Release(coroutine);
    }
    else if (coroutine->m_WaitsForAsyncOperation)
    {
        coroutine->DetachFromAsyncOperation();
        Coroutine::Release(coroutine);
    }
}

void MonoBehaviour::Deactivate(DeactivateMode mode)
{
    // Coroutines stop before the base class does its own deactivation.
    StopAllCoroutines();
    Behaviour::Deactivate(mode);
}
