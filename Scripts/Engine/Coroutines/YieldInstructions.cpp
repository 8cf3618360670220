/*
 * Implements the real-time wait, the release of Coroutine objects and MonoBehaviour's starting and
 * stopping of coroutines, and registers these classes with the script runtime. The wait is
 * computed here from a stored end time, while starting, stopping and releasing each go through an
 * internal call with the object as receiver. The overloads of StartCoroutine and StopCoroutine
 * share a script name but reach differently named engine calls, depending on whether a routine, a
 * method name or a Coroutine is given. The two functions at the end only describe members to the
 * registry and run no coroutine code.
 */
#include "Scripts/Engine/Coroutines/YieldInstructions.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoEngine
{
    // Fixes the deadline at construction, not at the yield. Built at 10.0 with 2 seconds, the
    // object stores 12.0, and time spent before yielding it counts towards the wait.
    void WaitForRealTime::Ctor(float seconds) { m_EndTime = Time::get_realtimeSinceStartup() + seconds; }

    // The comparison is strict, so with a deadline of 12.0 it still waits at 11.9 and is finished
    // at exactly 12.0. Zero or negative seconds therefore give a wait that is already over at its
    // first check.
    bool WaitForRealTime::get_IsStillWaiting() { return Time::get_realtimeSinceStartup() < m_EndTime; }

    // Lets the engine release the coroutine's record before the base finalizer runs; the base
    // finalizer runs even if the release raises, and the exception then passes on.
    void Coroutine::Finalize()
    {
        FinalizeAfter<Super>([this] { ReleaseCoroutine(); });
    }

    void Coroutine::ReleaseCoroutine()
    {
        static ICall<void(Ref<Coroutine>)> s_Call{ "TarvoEngine.Coroutine::ReleaseCoroutine()" };
        s_Call(RefTo(this));
    }

    // Only forwards, so both script-visible names start a routine by the same path.
    Ref<Coroutine> MonoBehaviour::StartCoroutine(const Ref<IEnumerator>& routine) { return StartCoroutine_Auto(routine); }

    Ref<Coroutine> MonoBehaviour::StartCoroutine_Auto(const Ref<IEnumerator>& routine)
    {
        // The engine's name for this call ends in _Auto_Internal, unlike the method's own name, so
        // the two must not be aligned by a rename.
        static ICall<Ref<Coroutine>(Ref<MonoBehaviour>, Ref<IEnumerator>)> s_Call{
            "TarvoEngine.MonoBehaviour::StartCoroutine_Auto_Internal(System.Collections.IEnumerator)" };
        return s_Call(RefTo(this), routine);
    }

    // Starts by method name with one argument; the overload without a value also ends up here.
    Ref<Coroutine> MonoBehaviour::StartCoroutine(const Ref<String>& methodName, const Ref<ScriptObject>& value)
    {
        static ICall<Ref<Coroutine>(Ref<MonoBehaviour>, Ref<String>, Ref<ScriptObject>)> s_Call{
            "TarvoEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)" };
        return s_Call(RefTo(this), methodName, value);
    }

    // Passes a null reference as the value, so the engine sees one form of start by name.
    Ref<Coroutine> MonoBehaviour::StartCoroutine(const Ref<String>& methodName) { return StartCoroutine(methodName, Ref<ScriptObject>()); }

    void MonoBehaviour::StopCoroutine(const Ref<String>& methodName)
    {
        static ICall<void(Ref<MonoBehaviour>, Ref<String>)> s_Call{ "TarvoEngine.MonoBehaviour::StopCoroutine(System.String)" };
        s_Call(RefTo(this), methodName);
    }

    void MonoBehaviour::StopCoroutine(const Ref<IEnumerator>& routine)
    {
        // A routine and a Coroutine object are stopped through different engine calls, and this is
        // the one that takes the enumerator.
        static ICall<void(Ref<MonoBehaviour>, Ref<IEnumerator>)> s_Call{
            "TarvoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)" };
        s_Call(RefTo(this), routine);
    }

    void MonoBehaviour::StopCoroutine(const Ref<Coroutine>& routine)
    {
        static ICall<void(Ref<MonoBehaviour>, Ref<Coroutine>)> s_Call{ "TarvoEngine.MonoBehaviour::StopCoroutine_Auto(TarvoEngine.Coroutine)" };
        s_Call(RefTo(this), routine);
    }

    void MonoBehaviour::StopAllCoroutines()
    {
        static ICall<void(Ref<MonoBehaviour>)> s_Call{ "TarvoEngine.MonoBehaviour::StopAllCoroutines()" };
        s_Call(RefTo(this));
    }
}

// Base classes are registered ahead of the classes that derive from them; keep that order when
// adding one.
void RegisterYieldInstructionScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<YieldInstruction>("TarvoEngine", "YieldInstruction");
    r.Class<WaitForEndOfFrame>("TarvoEngine", "WaitForEndOfFrame");
    r.Class<WaitForFixedUpdate>("TarvoEngine", "WaitForFixedUpdate");
    // The field is public in C++ so that its member pointer can be taken here, yet the flags
    // present it to scripts as private and not serialized.
    r.Class<WaitForSeconds>("TarvoEngine", "WaitForSeconds").Field("m_Seconds", &WaitForSeconds::m_Seconds, kFieldPrivate | kFieldNotSerialized);
    // MoveNext, get_Current and Reset are registered on this base class alone; WaitForRealTime
    // inherits them and registers just its override of get_IsStillWaiting.
    r.Class<PollingYieldInstruction>("TarvoEngine", "PollingYieldInstruction")
        .Method<&PollingYieldInstruction::get_IsStillWaiting>("get_IsStillWaiting")
        .Method<&PollingYieldInstruction::MoveNext>("MoveNext")
        .Method<&PollingYieldInstruction::get_Current>("get_Current")
        .Method<&PollingYieldInstruction::Reset>("Reset");
    r.Class<WaitForRealTime>("TarvoEngine", "WaitForRealTime").Method<&WaitForRealTime::get_IsStillWaiting>("get_IsStillWaiting");
    r.Class<Coroutine>("TarvoEngine", "Coroutine").Field("m_Ptr", &Coroutine::m_Ptr, kFieldPrivate | kFieldNotSerialized);
    r.Class<AsyncOperation>("TarvoEngine", "AsyncOperation")
        .Field("m_Ptr", &AsyncOperation::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .Method<&AsyncOperation::get_isDone>("get_isDone")
        .Method<&AsyncOperation::get_progress>("get_progress")
        .Method<&AsyncOperation::get_priority>("get_priority")
        .Method<&AsyncOperation::set_priority>("set_priority")
        .Method<&AsyncOperation::get_allowSceneActivation>("get_allowSceneActivation")
        .Method<&AsyncOperation::set_allowSceneActivation>("set_allowSceneActivation");
    r.Class<AssetBundleCreateRequest>("TarvoEngine", "AssetBundleCreateRequest")
        .Method<&AssetBundleCreateRequest::get_assetBundle>("get_assetBundle")
        .Method<&AssetBundleCreateRequest::DisableCompatibilityChecks>("DisableCompatibilityChecks");
    r.Class<AssetBundleRequest>("TarvoEngine", "AssetBundleRequest")
        .Method<&AssetBundleRequest::get_asset>("get_asset")
        .Method<&AssetBundleRequest::get_allAssets>("get_allAssets");
}

// Adds the members to a builder the caller supplies, so MonoBehaviour itself is not registered
// here. The aliases spell out one overload each, since the address of an overloaded method is
// ambiguous without a target type.
void RegisterMonoBehaviourCoroutineMethods(ScriptClassBuilder<TarvoEngine::MonoBehaviour>& monoBehaviour)
{
    using TarvoEngine::MonoBehaviour;
    using StartByRoutine = Ref<TarvoEngine::Coroutine> (MonoBehaviour::*)(const Ref<IEnumerator>&);
    using StartByName = Ref<TarvoEngine::Coroutine> (MonoBehaviour::*)(const Ref<String>&);
    using StartByNameWithValue = Ref<TarvoEngine::Coroutine> (MonoBehaviour::*)(const Ref<String>&, const Ref<ScriptObject>&);
    using StopByName = void (MonoBehaviour::*)(const Ref<String>&);
    using StopByRoutine = void (MonoBehaviour::*)(const Ref<IEnumerator>&);
    using StopByObject = void (MonoBehaviour::*)(const Ref<TarvoEngine::Coroutine>&);
    // Overloads are registered under the same script name and differ only in their parameter
    // types. StartCoroutine_Auto and StopAllCoroutines have no overloads and need no cast.
    monoBehaviour.Method<static_cast<StartByRoutine>(&MonoBehaviour::StartCoroutine)>("StartCoroutine")
        .Method<static_cast<StartByNameWithValue>(&MonoBehaviour::StartCoroutine)>("StartCoroutine")
        .Method<static_cast<StartByName>(&MonoBehaviour::StartCoroutine)>("StartCoroutine")
        .Method<&MonoBehaviour::StartCoroutine_Auto>("StartCoroutine_Auto")
        .Method<static_cast<StopByName>(&MonoBehaviour::StopCoroutine)>("StopCoroutine")
        .Method<static_cast<StopByRoutine>(&MonoBehaviour::StopCoroutine)>("StopCoroutine")
        .Method<static_cast<StopByObject>(&MonoBehaviour::StopCoroutine)>("StopCoroutine")
        .Method<&MonoBehaviour::StopAllCoroutines>("StopAllCoroutines");
}
