#pragma once
// Once-only class initialisation: a class's statics sit behind its guard,
// which runs the static constructor T::StaticCtor() before the first use.
// Other threads wait for it; the initialising thread itself passes (re-entry
// from the constructor sees the statics as they are). When it throws, this
// and every later use raise one TypeInitializationException "The type
// initializer for '<full name>' threw an exception." with the original as
// inner exception.
#include <atomic>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Core/Threads/Mutex.h"

class ScriptClassInitGuard
{
public:
    ScriptClassInitGuard() : m_State(kNotRun) {}

    // The class is asked for only on the slow path, which names it in a
    // failure: the check every use of a class's statics makes stays a load
    // and a branch, without a call for the class.
    void Ensure(const ScriptClass* (*classOf)(), void (*staticConstructor)())
    {
        if (m_State.load(std::memory_order_acquire) != kDone)
            EnsureSlow(classOf, staticConstructor);
    }
    // Whether the static constructor has run to its end: false while it
    // runs further up this thread's stack.
    bool IsDone() const { return m_State.load(std::memory_order_acquire) == kDone; }

private:
    enum State { kNotRun, kRunning, kDone, kFailed };

    void EnsureSlow(const ScriptClass* (*classOf)(), void (*staticConstructor)());

    std::atomic<int> m_State;
    // Recursive: the initialising thread passes, others wait.
    Mutex m_Mutex;
    StaticRef<TypeInitializationException> m_Failure;
};

// The guard's side of EnsureClassInitialized: sets `done` once the class is
// initialised, and leaves it clear while the constructor runs or failed.
template<class T>
[[gnu::noinline]] void EnsureClassInitializedByGuard(std::atomic<bool>& done)
{
    static ScriptClassInitGuard s_Guard;
    s_Guard.Ensure([]() -> const ScriptClass* { return T::StaticClass(); }, &T::StaticCtor);
    if (s_Guard.IsDone())
        done.store(true, std::memory_order_release);
}

// Call before every use of T's statics. Hot loops use statics (pools): once
// the class is initialised the check is one load and a branch, inline, of a
// constant-initialised flag with no first-use guard of its own (the guard
// object's is behind it, on the slow path).
template<class T>
inline void EnsureClassInitialized()
{
    static constinit std::atomic<bool> s_Done{ false };
    if (__builtin_expect(!s_Done.load(std::memory_order_acquire), 0))
        EnsureClassInitializedByGuard<T>(s_Done);
}
