#pragma once
// A running coroutine of a behaviour: a script enumerator stepped once per
// resumption. The record is linked into its owner's list, reference counted
// (creation, a running step, each pending continuation, a waiter's link, an
// awaited operation) and freed with its last reference, unless a script
// Coroutine object still points at it; then that object's finalizer frees
// it. Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class AsyncOperation;
class CoroutineEnumerator;
class MonoBehaviour;
class Object;

struct Coroutine : public IntrusiveListNode
{
    // A record holding the enumerator, with the creation reference, owned by
    // the behaviour but not yet linked.
    static Coroutine* Allocate(MonoBehaviour& owner, ScriptingObjectPtr enumerator, ScriptingMethod method, ScriptingMethod moveNext,
        ScriptingMethod current);
    // Records allocated and not yet freed.
    static int32_t GetLiveCount();

    // One step, and the steps that follow it at once (a yielded value
    // that is already over): 0 when the record's own step reference was its
    // last (the record must not be touched any more), else 1. threw
    // (optional) tells whether the first MoveNext threw, which ends the
    // coroutine.
    static int Run(Coroutine* coroutine, bool* threw);
    // The continuation callback of every scheduled resumption: runs the next
    // step when the object is still the owner, else logs and returns 1 so
    // that the caller's clean-up releases the record.
    static int ContinueCoroutine(Object* object, void* userData);
    // Drops one reference; 0 when the record was freed.
    static int Release(Coroutine* coroutine);
    // The clean-up form of Release for the delayed-call manager.
    static void ReleaseCallback(void* userData);
    // The script Coroutine object pointing at the record was finalized.
    static void ReleaseFromScript(Coroutine* coroutine);

    // Continuation matchers of the stopping forms (user data: the record).
    static bool MatchesMethodName(void* userData, void* methodName);
    static bool MatchesEnumerator(void* userData, void* enumerator);
    static bool MatchesCoroutine(void* userData, void* coroutine);

    ScriptingObjectPtr GetEnumerator() const { return m_CoroutineEnumerator.GetTarget(); }
    // Gives an awaited operation's continuation back without its clean-up
    // and forgets that the record waits for it.
    void DetachFromAsyncOperation();

    ScriptingObjectHandle m_CoroutineEnumerator;
    // Null when started from an enumerator directly.
    ScriptingMethod m_CoroutineMethod;
    ScriptingMethod m_MoveNext;
    ScriptingMethod m_Current;
    // Null once the coroutine is stopped.
    MonoBehaviour* m_Behaviour = nullptr;
    int32_t m_RefCount = 1;
    int32_t m_IsReferencedByScript = 0;
    bool m_DoneRunning = false;
    bool m_IsNestedChain = false;
    // The operation's completion continuation is pending for this record.
    bool m_WaitsForAsyncOperation = false;
    // The enumerator is a C++ coroutine's (see DirectEnumerator).
    bool m_IsCoroutineEnumerator = false;
    Coroutine* m_ContinueWhenFinished = nullptr;
    Coroutine* m_WaitingFor = nullptr;
    // Holds one operation reference.
    AsyncOperation* m_AsyncOperation = nullptr;

private:
    // Run's single step; resumeAtOnce is set, with a reference taken for
    // the next step, when the coroutine goes on in the same step.
    static int Step(Coroutine* coroutine, bool* threw, bool* resumeAtOnce);
    // Run's steps after the first, while each goes on at once.
    [[gnu::noinline]] static void RunStepsThatFollow(Coroutine* coroutine);
    // The enumerator when it is a C++ coroutine's and the collector is not
    // in stress mode, else null: its steps then skip the runtime's invoker.
    CoroutineEnumerator* DirectEnumerator() const;
    // MoveNext through the script side's stepping helper; false after an
    // exception (threw set) or at the end.
    bool InvokeMoveNext(bool* threw);
    // Both true when the coroutine goes on at once (see Step).
    bool ProcessCurrent();
    bool ProcessYieldValue(ScriptingObjectPtr value);
    // With the reference the caller took for it.
    void Schedule(uint32_t mode, float delay);
    bool AwaitCoroutine(Coroutine& awaited);
    void AwaitAsyncOperation(AsyncOperation& operation);
    // Release's part once the last reference has gone.
    [[gnu::noinline]] static int ReleaseLast(Coroutine* coroutine);
    void Free();
    static void OnAsyncOperationDone(Object* owner, void* userData);
    static void OnAsyncOperationCleanup(void* userData);
};
