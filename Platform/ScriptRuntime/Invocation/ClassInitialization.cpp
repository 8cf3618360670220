/*
 * Runs a class's static constructor under the guard's mutex and moves its state from kNotRun
 * through kRunning to kDone or kFailed. What the constructor throws is wrapped once and kept in
 * m_Failure, and later callers raise that same object again. The end states are stored with
 * release, so that the lock-free acquire load in Ensure also sees the statics written before them.
 */
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"

#include "Platform/ScriptRuntime/Exceptions/CaughtExceptions.h"

namespace
{
    Ref<TypeInitializationException> NewTypeInitializationException(const ScriptClass* klass, Exception* inner)
    {
        core::string fullName = klass->nameSpace;
        // A class with an empty namespace is named without a leading dot.
        if (!fullName.empty())
            fullName += ".";
        fullName += klass->name;
        const core::string message = "The type initializer for '" + fullName + "' threw an exception.";
        return New<TypeInitializationException>(String::NewFromUTF8(message.c_str()), RefTo(inner));
    }
}

void ScriptClassInitGuard::EnsureSlow(const ScriptClass* (*classOf)(), void (*staticConstructor)())
{
    {
        ScopedMutexLock lock(m_Mutex);
        if (m_State.load(std::memory_order_relaxed) != kNotRun)
        {
            // Done, failed, or running further up this thread's stack.
            if (m_State.load(std::memory_order_relaxed) != kFailed)
                return;
        }
        else
        {
            // Set before the constructor runs: a nested call on this thread gets through the
            // recursive mutex, finds kRunning and returns instead of running it again.
            m_State.store(kRunning, std::memory_order_relaxed);
            Exception* inner = nullptr;
            try
            {
                staticConstructor();
            }
            catch (...)
            {
                inner = ToScriptException();
            }
            if (inner == nullptr)
            {
                m_State.store(kDone, std::memory_order_release);
                return;
            }
            // Pinned while the wrapper is made: it is no longer in flight.
            ScriptPin pinned(RefTo(inner));
            try
            {
                m_Failure = NewTypeInitializationException(classOf(), inner);
            }
            catch (...)
            {
                // No memory for the wrapper: the next use runs it again.
                m_State.store(kNotRun, std::memory_order_relaxed);
                throw;
            }
            m_State.store(kFailed, std::memory_order_release);
        }
    }
    // Reached only in state kFailed and with the lock released; m_Failure is not written again
    // once that state is set.
    Raise(m_Failure.Get());
}
