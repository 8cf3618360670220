#pragma once
// The most frequent calls from engine code into scripts: a method on an
// object that takes no parameters and returns nothing (the per-frame messages
// of thousands of behaviours), and the two calls of every coroutine step.
// ScriptRuntime::InvokeMethod, out of line, reads argument pointers, checks
// the invoker and the result class, boxes a value result and hands the
// exception back through an out-parameter; these paths keep only its
// guarding (the frame scope, the method's shadow frame, whatever is thrown
// caught and returned, the stress-mode collection point) and are inline, so
// that the caller's own checks and the call share one stack frame.
#include "Platform/ScriptRuntime/Exceptions/CaughtExceptions.h"
#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"

namespace ScriptRuntime
{
    // True when InvokeVoidMethod may call the method: it was registered with
    // an invoker, no parameters and no result. Any other method goes through
    // InvokeMethod.
    inline bool IsInvocableAsVoid(const ScriptMethodInfo* method) { return method->voidInvoker != nullptr; }

    // Under the collector's stress mode only (checked by the caller, so that
    // every invocation pays for the check, not for the pins): the collection
    // an invocation's return is, with its result and exception pinned.
    [[gnu::cold]] void CollectOnReturnInStressMode(ScriptObject* result, ScriptObject* exception);

    // Runs body as an invocation of method runs the method's own body: in a
    // frame scope and under the method's shadow frame, whatever it throws
    // caught and returned (null when nothing was). Also for engine code that
    // knows a method's body is a C++ function and calls that directly. Never
    // throws; no stress-mode collection (the caller's part).
    template<class Body>
    [[gnu::always_inline]] inline ScriptObject* RunAsInvocation(const ScriptMethodInfo* method, const Body& body) noexcept
    {
        ScriptFrameScope frame;
        try
        {
            ScriptInvocationFrame shadowFrame(method, method->name);
            body();
        }
        catch (...)
        {
            return ToScriptException();
        }
        return nullptr;
    }

    // Calls a method that has an invoker and returns nothing (result null)
    // or a reference (result receives it, null on an exception), with its
    // argument pointers ready, as InvokeMethod would; returns what it threw,
    // or null. Never throws.
    [[gnu::always_inline]] inline ScriptObject* InvokeDirect(const ScriptMethodInfo* method, void* target, void** args, ScriptObject** result) noexcept
    {
        ScriptObject* const exception = RunAsInvocation(method, [&]() __attribute__((always_inline)) { method->invoker(target, args, result); });
        if (exception != nullptr && result != nullptr)
            *result = nullptr;
        if (__builtin_expect(IsStressMode(), 0))
            CollectOnReturnInStressMode(result != nullptr ? *result : nullptr, exception);
        return exception;
    }

    // Calls a method for which IsInvocableAsVoid holds on the object target,
    // as InvokeMethod would; returns what it threw, or null. Never throws.
    // Always inlined: left to itself the compiler makes it a call of its own
    // in callers that inline several of their own paths.
    [[gnu::always_inline]] inline ScriptObject* InvokeVoidMethod(const ScriptMethodInfo* method, void* target) noexcept
    {
        return InvokeDirect(method, target, nullptr, nullptr);
    }

    // InvokeMethod for callers that make the same calls every frame (each
    // step of every coroutine makes two): a method whose result needs no box
    // (unboxedInvoker set) is called inline, any other (a null method, one
    // without an invoker, a value result) goes through InvokeMethod. A method
    // without a result leaves result null. exception must not be null.
    [[gnu::always_inline]] inline ScriptObject* InvokeMethodInline(const ScriptMethodInfo* method, void* target, void** args, ScriptObject** exception) noexcept
    {
        if (__builtin_expect(method == nullptr || method->unboxedInvoker == nullptr, 0))
            return InvokeMethod(method, target, args, exception);
        ScriptObject* result = nullptr;
        *exception = InvokeDirect(method, target, args, &result);
        return result;
    }
}
