#pragma once
// Functions returning Ref<IEnumerator> are C++20 coroutines stepped as script
// enumerators:
//
//   Ref<IEnumerator> Turret::Fire(int32_t shots)   // parameters by value
//   {
//       for (int32_t i = 0; i < shots; ++i)
//       {
//           Shoot();
//           co_yield New<WaitForSeconds>(0.5f);    // an object
//       }
//       co_yield nullptr;                          // null
//       co_yield 5;                                // a number: a new boxed Int32
//   }
//
// The body starts on the first MoveNext. Its frame lives in an opaque block
// of the script heap owned by the enumerator, so the collector scans the
// suspended locals; the frame is destroyed when the body ends, on Dispose,
// or when the abandoned enumerator is finalized (local destructors then
// touch no script object). An exception leaving the body ends it and is
// rethrown by that MoveNext; until then it is kept in a Ref field, since the
// collector cannot see inside a std::exception_ptr. Reset raises
// NotSupportedException.
#include <coroutine>
#include <exception>
#include <type_traits>
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/OpaqueBlock.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"

class CoroutineEnumerator;

class ScriptCoroutinePromise
{
public:
    // The frame is the data of a new opaque block.
    static void* operator new(size_t size);
    // Only zeroes the frame (the block is collected with its enumerator), so
    // that stale words keep nothing alive.
    static void operator delete(void* frame, size_t size);

    Ref<IEnumerator> get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always yield_value(std::nullptr_t)
    {
        Yield(nullptr);
        return {};
    }
    template<class X>
    std::suspend_always yield_value(const Ref<X>& value)
    {
        Yield(value.GetObject());
        return {};
    }
    template<ScriptPrimitive N>
    std::suspend_always yield_value(N number)
    {
        Yield(Box<N>::New(number).GetObject());
        return {};
    }

    // Taken by MoveNext once the body has raised.
    std::exception_ptr TakeException() { return std::move(m_Exception); }
    // True while the body runs, inside MoveNext: stepping or disposing the
    // enumerator from the body itself raises.
    bool IsRunning() const { return m_Running; }
    void SetRunning(bool running) { m_Running = running; }
    CoroutineEnumerator& GetEnumerator() const;

private:
    void Yield(ScriptObject* value);

    Ref<CoroutineEnumerator> m_Enumerator;
    std::exception_ptr m_Exception;
    bool m_Running = false;
};

// The IEnumerator base of the enumerator. Every step of every coroutine is a
// call through Ref<IEnumerator>; overriding MoveNext here, where `this` is
// the interface's own address, lets that call reach the step without an
// adjusting thunk.
class CoroutineSteps : public IEnumerator
{
public:
    bool MoveNext() final;
};

class CoroutineEnumerator : public ScriptObject, public CoroutineSteps, public IDisposable
{
    TARVO_CLASS_NAMED(CoroutineEnumerator, ScriptObject, "CoroutineEnumerator", "System.Runtime.CompilerServices", kCorlibImageName, IEnumerator,
        IDisposable)
public:
    // Null before the first step and after the end.
    Ref<ScriptObject> get_Current() override { return m_Current; }
    void Reset() override;
    // Ends the body where it is suspended (its locals are destroyed).
    void Dispose() override;
    void Finalize() override { DestroyFrame(); }

    // True while a frame exists (not ended, disposed or finalized).
    bool HasFrame() const { return m_Frame != nullptr; }

    // The object as the enumerator of a C++ coroutine, or null for any other
    // object (or null): engine code that steps enumerators every frame calls
    // such an enumerator's MoveNext and reads its Current directly.
    static CoroutineEnumerator* Of(ScriptObject* object)
    {
        return object != nullptr && object->GetClass() == StaticClass() ? static_cast<CoroutineEnumerator*>(object) : nullptr;
    }
    // get_Current's object, without a Ref.
    ScriptObject* PeekCurrent() const { return m_Current.GetObject(); }

private:
    friend class ScriptCoroutinePromise;
    friend class CoroutineSteps;
    using Handle = std::coroutine_handle<ScriptCoroutinePromise>;

    // The body of the promise's frame has ended: the frame goes, and an
    // exception that ended it is rethrown. Reached from the promise, so that
    // the step keeps only the frame across the resume.
    __attribute__((noinline)) static void EndBody(ScriptCoroutinePromise& promise);
    [[noreturn]] __attribute__((noinline)) static void RaiseAlreadyRunning();
    void DestroyFrame();

    Ref<OpaqueBlock> m_FrameBlock;
    Ref<ScriptObject> m_Current;
    Ref<Exception> m_PendingException;
    void* m_Frame = nullptr;
};

inline CoroutineEnumerator& ScriptCoroutinePromise::GetEnumerator() const
{
    return *m_Enumerator.AccessOnCheckedThread();
}

inline void ScriptCoroutinePromise::Yield(ScriptObject* value)
{
    // Every step yields here. The body runs only inside its enumerator's
    // MoveNext, which reaching the enumerator already checked the thread
    // for, and get_return_object set the enumerator before the body's first
    // step: neither the thread nor null is tested again.
    CoroutineEnumerator* enumerator = static_cast<CoroutineEnumerator*>(m_Enumerator.GetObject());
    StoreScriptReference(enumerator->m_Current.GetSlot(), value);
}

namespace ScriptCoroutines
{
    template<class P>
    concept ReferenceToRef = std::is_reference_v<P> && requires(std::remove_cvref_t<P>& ref) { ref.GetObject(); };
}

template<class... Args>
struct std::coroutine_traits<Ref<IEnumerator>, Args...>
{
    static_assert(!(ScriptCoroutines::ReferenceToRef<Args> || ...),
        "a coroutine takes references by value (Ref<T>): a reference parameter dangles once the caller's expression ends");
    using promise_type = ScriptCoroutinePromise;
};
