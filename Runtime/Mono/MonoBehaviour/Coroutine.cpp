#include "Runtime/Mono/MonoBehaviour/Coroutine.h"
#include <cmath>
#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Invocation/ScriptVoidInvocation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/MonoBehaviour/CoroutineWWWWait.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/Preload/AsyncOperation.h"

namespace
{
constexpr MemoryLabel kCoroutineLabel = kMemMono;
// The next frame, after Update (and after LateUpdate), on the frame clock.
constexpr uint32_t kNextFrameMode = kDelayedCallFrame | kDelayedCallNextFrameOnly;
// Already due when the end-of-frame pass comes.
constexpr float kEndOfFrameDelay = -1.0f;
// A continuation reached a record that has no owner any more.
constexpr const char* kContinueFailure = "Coroutine continue failure";

int32_t s_LiveCount = 0;
CoroutineWWWWait s_WWWWait = nullptr;

// The first field of a script object (right after the two-word header): the
// seconds of a WaitForSeconds, the record of a Coroutine, the operation of an
// AsyncOperation.
template<class T>
T FirstField(ScriptingObjectPtr object)
{
    T value;
    std::memcpy(&value, ScriptObjectFirstField<const char>(object), sizeof(T));
    return value;
}

bool IsInstanceOf(const ScriptClass* valueClass, const ScriptClass* klass)
{
    return klass != nullptr && Scripting::IsSubclassOf(valueClass, klass);
}

int32_t OwnerInstanceID(const Coroutine& coroutine)
{
    return coroutine.m_Behaviour != nullptr ? coroutine.m_Behaviour->GetInstanceID() : 0;
}
}

Coroutine* Coroutine::Allocate(MonoBehaviour& owner, ScriptingObjectPtr enumerator, ScriptingMethod method, ScriptingMethod moveNext,
    ScriptingMethod current)
{
    Coroutine* coroutine = NewWithLabel<Coroutine>(kCoroutineLabel);
    if (coroutine == nullptr)
        return nullptr;
    ++s_LiveCount;
    coroutine->m_CoroutineEnumerator.AcquireStrong(enumerator);
    coroutine->m_IsCoroutineEnumerator = CoroutineEnumerator::Of(ToScriptObject(enumerator)) != nullptr;
    coroutine->m_CoroutineMethod = method;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = &owner;
    return coroutine;
}

void SetCoroutineWWWWait(CoroutineWWWWait wait) { s_WWWWait = wait; }
CoroutineWWWWait GetCoroutineWWWWait() { return s_WWWWait; }

int32_t Coroutine::GetLiveCount()
{
    return s_LiveCount;
}

void Coroutine::Free()
{
    --s_LiveCount;
    DeleteWithLabel(this, kCoroutineLabel);
}

[[gnu::always_inline]] inline int Coroutine::Step(Coroutine* coroutine, bool* threw, bool* resumeAtOnce)
{
    ++coroutine->m_RefCount;
    bool moveNextThrew = false;
    const bool more = coroutine->InvokeMoveNext(&moveNextThrew);
    const int32_t count = coroutine->m_RefCount;
    Release(coroutine);
    if (count == 1)
        return 0;
    if (threw != nullptr)
        *threw = moveNextThrew;
    if (moveNextThrew)
        return 1;
    if (!more)
    {
        Coroutine* waiter = coroutine->m_ContinueWhenFinished;
        if (waiter == nullptr)
            return 1;
        waiter->m_WaitingFor = nullptr;
        coroutine->m_ContinueWhenFinished = nullptr;
        if (waiter->m_Behaviour != nullptr)
        {
            coroutine->m_DoneRunning = true;
            Run(waiter, nullptr);
        }
        // The hold this coroutine had on its waiter.
        Release(waiter);
        return 1;
    }
    if (coroutine->m_Behaviour != nullptr)
        *resumeAtOnce = coroutine->ProcessCurrent();
    return 1;
}

int Coroutine::Run(Coroutine* coroutine, bool* threw)
{
    // Every step of every coroutine runs here: the step is inline, and the
    // steps that may follow it at once are a call of their own.
    bool resumeAtOnce = false;
    const int result = Step(coroutine, threw, &resumeAtOnce);
    if (__builtin_expect(resumeAtOnce, 0))
        RunStepsThatFollow(coroutine);
    return result;
}

void Coroutine::RunStepsThatFollow(Coroutine* coroutine)
{
    // A step whose yielded value is already over (an enumerator that ended
    // in its first step, a coroutine that has ended) goes on at once. The
    // steps that follow run in this loop rather than from inside the step
    // before, so the native stack stays flat however many follow each
    // other. The reference taken for each such step keeps the record until
    // that step has run.
    bool resumeAtOnce = true;
    while (resumeAtOnce)
    {
        resumeAtOnce = false;
        if (coroutine->m_Behaviour != nullptr)
            Step(coroutine, nullptr, &resumeAtOnce);
        else
            ErrorString(kContinueFailure);
        Release(coroutine);
    }
}

// A C++ coroutine's MoveNext and Current are all that the script helper and
// the getter would run, and every step of every such coroutine would pay for
// the invoker's argument unpacking and checks: they are called directly.
// MoveNext still runs as the helper's invocation (frame scope, the helper's
// shadow frame, whatever it throws caught), so a logged exception reads the
// same. Under the collector's stress mode every step takes the invoker, which
// collects on each return.
[[gnu::always_inline]] inline CoroutineEnumerator* Coroutine::DirectEnumerator() const
{
    if (!m_IsCoroutineEnumerator || ScriptRuntime::IsStressMode())
        return nullptr;
    return static_cast<CoroutineEnumerator*>(ToScriptObject(GetEnumerator()));
}

// Both calls run for every step of every coroutine: straight to the
// runtime, with no argument record to build, and inside Step.
[[gnu::always_inline]] inline bool Coroutine::InvokeMoveNext(bool* threw)
{
    const ScriptMethodInfo* const helper = GetEngineScriptClasses().Method(kEngineScript_SetupCoroutine_InvokeMoveNext);
    bool result = false;
    ScriptObject* exception = nullptr;
    CoroutineEnumerator* const direct = DirectEnumerator();
    if (direct != nullptr && helper != nullptr)
    {
        exception = ScriptRuntime::RunAsInvocation(helper, [&]() __attribute__((always_inline)) {
            CheckScriptAccess("touched a script object");
#if TARVO_REF_ACCESS_CHECKS_FREED
            ScriptRefChecks::CheckNotFreed(direct);
#endif
            result = direct->MoveNext();
        });
    }
    else
    {
        intptr_t resultAddress = reinterpret_cast<intptr_t>(&result);
        void* arguments[] = { GetEnumerator(), &resultAddress };
        // Straight to the runtime's invoker, as the arguments need no
        // converting, and inline, as neither result needs a box.
        ScriptRuntime::InvokeMethodInline(helper, nullptr, arguments, &exception);
    }
    *threw = exception != nullptr;
    if (exception == nullptr)
        return result;
    Scripting::LogException(ToScriptingObject(exception), OwnerInstanceID(*this));
    return false;
}

[[gnu::always_inline]] inline bool Coroutine::ProcessCurrent()
{
    ScriptObject* exception = nullptr;
    const CoroutineEnumerator* const direct = DirectEnumerator();
    const ScriptingObjectPtr value = ToScriptingObject(direct != nullptr ? direct->PeekCurrent()
                                                                         : ScriptRuntime::InvokeMethodInline(m_Current.method, GetEnumerator(), nullptr, &exception));
    if (exception != nullptr)
    {
        Scripting::LogException(ToScriptingObject(exception), OwnerInstanceID(*this));
        return false;
    }
    if (value == nullptr)
    {
        ++m_RefCount;
        Schedule(kNextFrameMode, 0.0f);
        return false;
    }
    return ProcessYieldValue(value);
}

bool Coroutine::ProcessYieldValue(ScriptingObjectPtr value)
{
    const EngineScriptClasses& engine = GetEngineScriptClasses();
    const ScriptClass* valueClass = Scripting::GetObjectClass(value);
    if (IsInstanceOf(valueClass, engine.Class(kEngineScript_WaitForSeconds)))
    {
        ++m_RefCount;
        const float seconds = FirstField<float>(value);
        if (std::isnan(seconds))
            ErrorString("float.NaN has been passed into WaitForSeconds which will result in an infinite wait time.", OwnerInstanceID(*this));
        Schedule(kNextFrameMode, seconds);
        return false;
    }
    if (IsInstanceOf(valueClass, engine.Class(kEngineScript_WaitForFixedUpdate)))
    {
        ++m_RefCount;
        Schedule(kDelayedCallFixedStep, 0.0f);
        return false;
    }
    if (IsInstanceOf(valueClass, engine.Class(kEngineScript_WaitForEndOfFrame)))
    {
        ++m_RefCount;
        Schedule(kDelayedCallEndOfFrame, kEndOfFrameDelay);
        return false;
    }
    if (IsInstanceOf(valueClass, GetCorlibScriptClasses().iEnumerator))
    {
        // The nested coroutine's hold on this one.
        ++m_RefCount;
        Coroutine* nested = nullptr;
        if (m_Behaviour == nullptr || !m_Behaviour->CreateCoroutine(value, ScriptingMethod(), &nested))
        {
            // Not resumed: the hold goes too, so the record ends rather than
            // staying linked for ever. The caller's reference keeps it now.
            Release(this);
            return false;
        }
        if (nested == nullptr)
        {
            // Finished in its first step (a polled wait that is already
            // over): this coroutine goes on in the same step, the hold
            // keeping the record for that step.
            if (m_Behaviour != nullptr)
                return true;
            Release(this);
            return false;
        }
        m_IsNestedChain = true;
        nested->m_IsNestedChain = true;
        nested->m_ContinueWhenFinished = this;
        m_WaitingFor = nested;
        return false;
    }
    if (IsInstanceOf(valueClass, engine.Class(kEngineScript_Coroutine)))
    {
        if (Coroutine* awaited = FirstField<Coroutine*>(value))
            return AwaitCoroutine(*awaited);
    }
    else if (IsInstanceOf(valueClass, engine.Class(kEngineScript_WWW)))
    {
        // The wait's hold on this record; without a request nothing resumes
        // it, and the hold goes at once.
        ++m_RefCount;
        const CoroutineWWWWait wait = GetCoroutineWWWWait();
        if (wait == nullptr || !wait(value, &ContinueCoroutine, m_Behaviour, this, &ReleaseCallback))
            Release(this);
        return false;
    }
    else if (IsInstanceOf(valueClass, engine.Class(kEngineScript_AsyncOperation)))
    {
        if (AsyncOperation* operation = FirstField<AsyncOperation*>(value))
        {
            AwaitAsyncOperation(*operation);
            return false;
        }
    }
    ++m_RefCount;
    Schedule(kNextFrameMode, 0.0f);
    return false;
}

bool Coroutine::AwaitCoroutine(Coroutine& awaited)
{
    if (awaited.m_DoneRunning)
    {
        // Continues at once, with a hold for that step.
        ++m_RefCount;
        return true;
    }
    if (awaited.m_ContinueWhenFinished != nullptr)
    {
        LogString("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!",
            OwnerInstanceID(*this));
        return false;
    }
    ++m_RefCount;
    awaited.m_ContinueWhenFinished = this;
    m_WaitingFor = &awaited;
    return false;
}

void Coroutine::AwaitAsyncOperation(AsyncOperation& operation)
{
    ++m_RefCount;
    if (!operation.IsDone() && !operation.HasCompletionCallback())
    {
        operation.SetCompletionCallback(&OnAsyncOperationDone, m_Behaviour, this, &OnAsyncOperationCleanup);
        if (m_AsyncOperation != nullptr)
            m_AsyncOperation->Release();
        m_AsyncOperation = &operation;
        m_WaitsForAsyncOperation = true;
        operation.Retain();
        return;
    }
    if (operation.HasCompletionCallback())
        ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be yielded once.",
            OwnerInstanceID(*this));
    Schedule(kNextFrameMode, 0.0f);
}

void Coroutine::Schedule(uint32_t mode, float delay)
{
    DelayedCallManager* calls = GetDelayedCallManager();
    if (calls == nullptr || m_Behaviour == nullptr)
    {
        // Nothing can resume it: the reference taken for the call goes.
        Release(this);
        return;
    }
    calls->CallDelayedOn(*m_Behaviour, &ContinueCoroutine, this, &ReleaseCallback, mode, delay, 0.0f);
}

void Coroutine::OnAsyncOperationDone(Object* owner, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // No longer waiting: stopping it from now on must not give back the
    // reference the operation's clean-up is about to release.
    coroutine->m_WaitsForAsyncOperation = false;
    ContinueCoroutine(owner, coroutine);
}

void Coroutine::OnAsyncOperationCleanup(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    coroutine->m_WaitsForAsyncOperation = false;
    Release(coroutine);
}

void Coroutine::DetachFromAsyncOperation()
{
    if (m_WaitsForAsyncOperation && m_AsyncOperation != nullptr)
        m_AsyncOperation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
    m_WaitsForAsyncOperation = false;
}

int Coroutine::ContinueCoroutine(Object* object, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (object != nullptr && object == coroutine->m_Behaviour)
        return Run(coroutine, nullptr);
    ErrorString(kContinueFailure);
    return 1;
}

int Coroutine::Release(Coroutine* coroutine)
{
    // Twice a step (the step's own reference and the continuation's): most
    // releases leave others.
    if (--coroutine->m_RefCount > 0)
        return 1;
    return ReleaseLast(coroutine);
}

int Coroutine::ReleaseLast(Coroutine* coroutine)
{
    coroutine->m_DoneRunning = true;
    if (Coroutine* waiter = coroutine->m_ContinueWhenFinished)
    {
        coroutine->m_ContinueWhenFinished = nullptr;
        waiter->m_WaitingFor = nullptr;
        Release(waiter);
    }
    if (Coroutine* awaited = coroutine->m_WaitingFor)
    {
        awaited->m_ContinueWhenFinished = nullptr;
        coroutine->m_WaitingFor = nullptr;
    }
    coroutine->RemoveFromList();
    if (coroutine->m_AsyncOperation != nullptr)
    {
        coroutine->DetachFromAsyncOperation();
        coroutine->m_AsyncOperation->Release();
        coroutine->m_AsyncOperation = nullptr;
    }
    coroutine->m_CoroutineEnumerator.Release();
    if (coroutine->m_IsReferencedByScript != 0)
        return 1;
    coroutine->Free();
    return 0;
}

void Coroutine::ReleaseCallback(void* userData)
{
    Release(static_cast<Coroutine*>(userData));
}

void Coroutine::ReleaseFromScript(Coroutine* coroutine)
{
    if (coroutine == nullptr || coroutine->m_IsReferencedByScript == 0)
        return;
    if (coroutine->m_RefCount != 0)
    {
        coroutine->m_IsReferencedByScript = 0;
        return;
    }
    if (coroutine->IsInList())
    {
        // Freed while linked, the owner's list would keep a dangling node.
        ErrorString("coroutine->IsInList()");
        coroutine->RemoveFromList();
    }
    coroutine->Free();
}

bool Coroutine::MatchesMethodName(void* userData, void* methodName)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(userData);
    return !coroutine->m_CoroutineMethod.IsNull() &&
        std::strcmp(Scripting::GetMethodName(coroutine->m_CoroutineMethod.method), static_cast<const char*>(methodName)) == 0;
}

bool Coroutine::MatchesEnumerator(void* userData, void* enumerator)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(userData);
    if (coroutine->GetEnumerator() == enumerator)
        return true;
    return coroutine->m_IsNestedChain && coroutine->m_ContinueWhenFinished != nullptr &&
        coroutine->m_ContinueWhenFinished->GetEnumerator() == enumerator;
}

bool Coroutine::MatchesCoroutine(void* userData, void* other)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(userData);
    return coroutine == other || (coroutine->m_IsNestedChain && coroutine->m_ContinueWhenFinished == other);
}
