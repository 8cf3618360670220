/*
 * Keeps a linked list of per-thread records that lets a collection find roots on threads other
 * than its own. A thread attaches, opens access scopes that hold the shared side of the safepoint
 * lock, and on leaving the outermost one copies its registers and stack into its record. The
 * collector then walks the list for those copies and for exceptions in flight. The list mutex
 * guards the links, while the safepoint lock keeps a copy from being read as it is written.
 */
#include "Platform/ScriptRuntime/ScriptThreads.h"

#include <csetjmp>
#include <cstdlib>
#include <pthread.h>
#include "Platform/ScriptRuntime/RefChecks.h"
#include "Platform/ScriptRuntime/SafepointLock.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    struct ThreadList
    {
        Mutex mutex;
        ScriptThread* head = nullptr;
    };

    // Created on first use and not deleted here, so thread-local destructors such as
    // DetachedRecord's can still unlink their records late in the process.
    ThreadList& Threads()
    {
        static ThreadList* s_List = NewWithLabel<ThreadList>(kMemScriptingNativeRuntime);
        return *s_List;
    }

    thread_local ScriptThread* t_Thread = nullptr;

    void Unlink(ScriptThread* thread)
    {
        ThreadList& list = Threads();
        ScopedMutexLock lock(list.mutex);
        // A record without a previous one is the head, so the head must move on instead.
        if (thread->previous != nullptr)
            thread->previous->next = thread->next;
        else
            list.head = thread->next;
        if (thread->next != nullptr)
            thread->next->previous = thread->previous;
    }

    void Release(ScriptThread* thread)
    {
        // Unlink comes first: once it returns, no list walk can reach the record or its kept
        // words, and both can be freed.
        Unlink(thread);
        FreeWithLabel(thread->keptStack, kMemScriptingNativeRuntime);
        DeleteWithLabel(thread, kMemScriptingNativeRuntime);
    }

    // A thread that detached while its stack held words: its record stays
    // listed, so those words remain roots, until it attaches again (and
    // takes the record back) or ends.
    struct DetachedRecord
    {
        ScriptThread* thread = nullptr;
        ~DetachedRecord()
        {
            if (thread != nullptr)
                Release(thread);
        }
    };
    thread_local DetachedRecord t_Detached;
    // Scopes nest; only the outermost takes the lock, since a waiting
    // collection keeps new shared holders out.
    thread_local int t_AccessDepth = 0;

    // Room for words more kept words; false when the memory manager has none.
    bool ReserveKeptWords(ScriptThread& thread, size_t words)
    {
        const size_t needed = thread.keptStackWords + words;
        if (needed <= thread.keptStackCapacity)
            return true;
        // Grows to at least double, so repeated appends rarely reallocate. With capacity 100 and
        // 80 words used, 30 more need 110 and get 200, while 150 more need 230 and get exactly
        // 230.
        const size_t capacity = needed > thread.keptStackCapacity * 2 ? needed : thread.keptStackCapacity * 2;
        void* grown = ReallocWithLabel(thread.keptStack, capacity * sizeof(uintptr_t), alignof(uintptr_t), kMemScriptingNativeRuntime,
            kAllocateOptionMayFail, __FILE__, __LINE__);
        // The record's pointer and capacity are still unchanged here, so they keep describing the
        // old block.
        if (grown == nullptr)
            return false;
        thread.keptStack = static_cast<uintptr_t*>(grown);
        thread.keptStackCapacity = capacity;
        return true;
    }

    // Stacks hold poisoned red zones: read them raw.
    __attribute__((no_sanitize("address"))) void KeepWords(const char* low, const char* high, void* context)
    {
        ScriptThread& thread = *static_cast<ScriptThread*>(context);
        // Rounds low up to a whole word, and the division below drops a partial word at the end.
        // With 8-byte words, 0x1003 to 0x101C starts at 0x1008 and gives 0x14 / 8 = 2 words.
        const uintptr_t first = (reinterpret_cast<uintptr_t>(low) + sizeof(uintptr_t) - 1) & ~(sizeof(uintptr_t) - 1);
        const uintptr_t end = reinterpret_cast<uintptr_t>(high);
        if (first >= end)
            return;
        const size_t words = (end - first) / sizeof(uintptr_t);
        // Room for the whole range is reserved up front, so the copy loop needs no check of its
        // own.
        if (!ReserveKeptWords(thread, words))
        {
            // Without the copy the collector would free what the thread holds.
            LogMessage("The script runtime could not keep the stack of a thread leaving an access scope", 0, "", 0, kLogModeFatalError, 0, 0,
                nullptr);
            abort();
        }
        const uintptr_t* source = reinterpret_cast<const uintptr_t*>(first);
        for (size_t i = 0; i < words; ++i)
            thread.keptStack[thread.keptStackWords++] = source[i];
    }

    void KeepCurrentStack(ScriptThread& thread)
    {
        // Only the count is reset; the buffer stays for the next scope exit. KeepWords may run
        // twice below, for the registers and then the stack, and the second run appends to the
        // first.
        thread.keptStackWords = 0;
        ScriptThreads::VisitCurrentStack(&KeepWords, &thread);
    }
}

namespace ScriptRuntime
{
    ScriptThread* GetCurrentThread() { return t_Thread; }
    bool IsCurrentThreadAttached() { return t_Thread != nullptr; }

    // Returns the existing record if attached, takes back the one kept by an earlier detach, or
    // else links a new one. Null means the record could not be allocated, and the thread then
    // stays unattached.
    ScriptThread* AttachCurrentThread()
    {
        if (t_Thread != nullptr)
            return t_Thread;
        if (t_Detached.thread != nullptr)
        {
            // The record never left the list, so its kept words stay roots without a gap and no
            // relinking is needed.
            t_Thread = t_Detached.thread;
            t_Detached.thread = nullptr;
            return t_Thread;
        }
        ScriptThread* thread = NewWithLabel<ScriptThread>(kMemScriptingNativeRuntime);
        if (thread == nullptr)
            return nullptr;
        *thread = ScriptThread{ GetCurrentThreadID(), nullptr, nullptr, 0, 0, nullptr, nullptr };
        ThreadList& list = Threads();
        ScopedMutexLock lock(list.mutex);
        // New records go in at the head; thread->previous is already null from the initialisation
        // above.
        thread->next = list.head;
        if (list.head != nullptr)
            list.head->previous = thread;
        list.head = thread;
        t_Thread = thread;
        return thread;
    }

    void DetachCurrentThread()
    {
        ScriptThread* thread = t_Thread;
        if (thread == nullptr)
            return;
        t_Thread = nullptr;
        // The record may stay listed after the detach, so the exception is cleared explicitly or
        // it would remain a root.
        __atomic_store_n(&thread->exceptionInFlight, nullptr, __ATOMIC_RELEASE);
        // A Ref the thread holds across the detach is among the words kept
        // when it left its last scope: they stay roots while it lives.
        if (thread->keptStackWords != 0)
            t_Detached.thread = thread;
        else
            Release(thread);
    }

    void SetExceptionInFlight(ScriptObject* exception)
    {
        // The release store pairs with the acquire load in ForEachExceptionInFlight, which reads
        // this field from the collecting thread. On an unattached thread the call does nothing.
        if (t_Thread != nullptr)
            __atomic_store_n(&t_Thread->exceptionInFlight, exception, __ATOMIC_RELEASE);
    }
}

// The main-thread test short-circuits, so the main thread never changes the depth. Elsewhere the
// first scope moves it from 0 to 1 and locks; a nested one moves it from 1 to 2 and does not.
ScriptAccessScope::ScriptAccessScope()
    : m_Locked(!CurrentThreadIsMainThread() && t_AccessDepth++ == 0)
{
    if (!m_Locked)
        return;
    if (t_Thread == nullptr)
        ScriptRefChecks::StopForRule("A ScriptAccessScope was opened on a thread that is not attached to the script runtime: attach the thread "
            "(ScriptRuntime::AttachCurrentThread) before touching script objects off the main thread");
    ScriptSafepoint::Lock().ReadLock();
    // Access is allowed only once the lock is held, and the destructor withdraws it before
    // unlocking.
    ScriptRefChecks::t_AccessAllowed = true;
}

ScriptAccessScope::~ScriptAccessScope()
{
    // Mirrors the constructor: the depth was not raised on the main thread, so it must not be
    // lowered.
    if (CurrentThreadIsMainThread())
        return;
    --t_AccessDepth;
    if (m_Locked)
    {
        // While the lock is held: no collection reads the copy meanwhile.
        KeepCurrentStack(*t_Thread);
        ScriptRefChecks::t_AccessAllowed = false;
        ScriptSafepoint::Lock().ReadUnlock();
    }
}

TARVO_EXECUTABLE_THREAD_LOCAL int ScriptFrameScope::t_Depth = 0;

namespace ScriptThreads
{
    void ForEachExceptionInFlight(void (*visit)(ScriptObject* object, void* context), void* context)
    {
        // The mutex is held for the whole walk, so no record is linked or freed under the visitor.
        ThreadList& list = Threads();
        ScopedMutexLock lock(list.mutex);
        for (ScriptThread* thread = list.head; thread != nullptr; thread = thread->next)
            if (ScriptObject* exception = __atomic_load_n(&thread->exceptionInFlight, __ATOMIC_ACQUIRE))
                visit(exception, context);
    }

    void ForEachKeptStack(RangeVisitor visit, void* context)
    {
        ThreadList& list = Threads();
        ScopedMutexLock lock(list.mutex);
        for (ScriptThread* thread = list.head; thread != nullptr; thread = thread->next)
            if (thread->keptStackWords != 0)
                visit(reinterpret_cast<const char*>(thread->keptStack), reinterpret_cast<const char*>(thread->keptStack + thread->keptStackWords),
                    context);
    }

    // Kept out of line so that it has a frame of its own, below the caller's; scanning from that
    // frame upwards then covers the caller's locals too.
    __attribute__((noinline)) void VisitCurrentStack(RangeVisitor visit, void* context)
    {
        // setjmp spills the callee-saved registers into this frame.
        jmp_buf registers;
        setjmp(registers);
        visit(reinterpret_cast<const char*>(&registers), reinterpret_cast<const char*>(&registers) + sizeof(registers), context);
        const char* low = nullptr;
        const char* high = nullptr;
        GetCurrentStackBounds(&low, &high);
        const char* top = static_cast<const char*>(__builtin_frame_address(0));
        // If this frame lies outside the known bounds, the stack range is skipped and only the
        // registers are visited.
        if (top >= low && top < high)
            visit(top, high, context);
    }

    void GetCurrentStackBounds(const char** low, const char** high)
    {
        using ScriptRefChecks::t_StackHigh;
        using ScriptRefChecks::t_StackLow;
        // The bounds are looked up once and then reused. If the lookup fails, both stay null,
        // which describes an empty range, and the next call tries again.
        if (t_StackHigh == nullptr)
        {
            pthread_attr_t attributes;
            void* address = nullptr;
            size_t size = 0;
            if (pthread_getattr_np(pthread_self(), &attributes) == 0)
            {
                pthread_attr_getstack(&attributes, &address, &size);
                pthread_attr_destroy(&attributes);
            }
            t_StackLow = static_cast<const char*>(address);
            // pthread_attr_getstack gives the lowest address, so the high end is that plus the
            // size: 0x7000 with size 0x1000 ends at 0x8000, exclusive.
            t_StackHigh = t_StackLow + size;
        }
        *low = t_StackLow;
        *high = t_StackHigh;
    }
}
