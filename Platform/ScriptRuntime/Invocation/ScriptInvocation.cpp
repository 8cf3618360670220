/*
 * Turns a method record and its arguments into a call, and whatever is thrown on the way into an
 * exception object. Each entry point hands a lambda to Guarded, which opens the frame scope and
 * the shadow frame, catches what escapes and fills the out-parameter. ConvertAndCall checks object
 * arguments and unboxes them into the pointers an invoker expects, then joins the direct path at
 * CallAndBox. That one chooses the result storage by return type: none, one object pointer, or a
 * buffer copied into a new box.
 */
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Invocation/ScriptVoidInvocation.h"

#include <cstring>
#include "Platform/ScriptRuntime/Exceptions/CaughtExceptions.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Platform/ScriptRuntime/GarbageCollector.h"
#include "Platform/ScriptRuntime/Metadata/ScriptSignature.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
    // Result storage for the invoker: small values on the stack.
    class ResultBuffer
    {
    public:
        // Up to 64 bytes stay in the inline array; 65 or more go to the heap with the same 16-byte
        // alignment.
        explicit ResultBuffer(size_t size)
            : m_Data(size <= sizeof(m_Inline) ? m_Inline : static_cast<char*>(MallocWithLabel(size, 16, kMemScriptingNativeRuntime)))
        {
            // Clears the storage first, so bytes the invoker does not write, such as padding,
            // reach the box as zero.
            memset(m_Data, 0, size <= sizeof(m_Inline) ? sizeof(m_Inline) : size);
        }
        ~ResultBuffer()
        {
            if (m_Data != m_Inline)
                FreeWithLabel(m_Data, kMemScriptingNativeRuntime);
        }
        // A copied m_Data would point into the other object's inline array, or have its heap block
        // freed twice.
        ResultBuffer(const ResultBuffer&) = delete;
        ResultBuffer& operator=(const ResultBuffer&) = delete;

        char* Get() { return m_Data; }

    private:
        alignas(16) char m_Inline[64];
        char* m_Data;
    };

    // instanceSize includes the 16 bytes in front of the value in a box: a size of 24 means 8
    // bytes of value.
    size_t ValueSize(const ScriptClass* klass) { return static_cast<size_t>(klass->instanceSize) - 16; }

    [[noreturn, gnu::cold]] void RaiseNoInvoker(const ScriptMethodInfo* method)
    {
        const core::string message = core::string("Method has no invoker: ") + method->declaringClass->name + "::" + method->name;
        Raise(New<MissingMethodException>(String::NewFromUTF8(message.c_str())));
    }

    // Out of line: the result buffer would otherwise enlarge the frame of
    // every call, most of which return nothing or a reference.
    __attribute__((noinline)) ScriptObject* CallAndBoxValue(const ScriptMethodInfo* method, void* target, void** args)
    {
        // Boxing allocates but never collects: the value's references stay
        // valid in the buffer until they are copied into the box.
        const ScriptClass* returnType = method->returnType;
        const size_t size = ValueSize(returnType);
        ResultBuffer buffer(size);
        // If this throws, no box has been made yet and the buffer's destructor frees any heap
        // block.
        method->invoker(target, args, buffer.Get());
        ScriptObject* box = NewObjectWithoutConstructor(returnType);
        memcpy(reinterpret_cast<char*>(box) + 16, buffer.Get(), size);
        return box;
    }

    inline ScriptObject* CallAndBox(const ScriptMethodInfo* method, void* target, void** args)
    {
        if (__builtin_expect(method->invoker == nullptr, 0))
            RaiseNoInvoker(method);
        const ScriptClass* returnType = method->returnType;
        // Kept here: the class's own getter is a call on every invocation.
        static const ScriptClass* const s_VoidClass = GetVoidClass();
        // A record without a return type is treated as void.
        if (returnType == nullptr || returnType == s_VoidClass)
        {
            method->invoker(target, args, nullptr);
            return nullptr;
        }
        if (!returnType->IsValueType())
        {
            // The invoker writes the returned reference straight into this local, so no box is
            // needed.
            ScriptObject* result = nullptr;
            method->invoker(target, args, &result);
            return result;
        }
        return CallAndBoxValue(method, target, args);
    }

    bool FitsParameter(ScriptObject* arg, const ScriptParameterInfo& parameter)
    {
        const ScriptClass* type = parameter.type;
        // For reference types null fits, and so does an object of a derived class.
        if (!type->IsValueType())
            return arg == nullptr || IsInstanceOf(arg, type);
        if (arg == nullptr)
            return false;
        const ScriptClass* boxed = arg->GetClass();
        const ScriptClassMetadata* metadata = GetMetadata(type);
        // An enum passed by value also takes a box of its underlying type, as an Int32 box for
        // InvokeColour. By reference the class must match exactly, because the callee works on the
        // box's own data.
        return boxed == type || (!parameter.byRef && metadata != nullptr && metadata->enumBaseType == boxed);
    }

    // Accepts null because the name is needed before CheckedMethod has looked at the method.
    const char* MethodName(const ScriptMethodInfo* method) { return method != nullptr ? method->name : nullptr; }

    // Called inside the lambdas given to Guarded, so a null method ends up in the exception
    // out-parameter and is not thrown at the engine.
    const ScriptMethodInfo* CheckedMethod(const ScriptMethodInfo* method)
    {
        if (method == nullptr)
            RaiseArgumentNullException("method");
        return method;
    }

    const char* TypeNameOrNull(const ScriptClass* klass) { return klass != nullptr ? klass->name : "null"; }

    [[noreturn]] void RaiseArgumentMismatch(ScriptObject* arg, const ScriptClass* type)
    {
        const core::string message = core::string("Object of type '") + TypeNameOrNull(arg != nullptr ? arg->GetClass() : nullptr) +
            "' cannot be converted to type '" + type->name + "'.";
        Raise(New<ArgumentException>(String::NewFromUTF8(message.c_str())));
    }

    ScriptObject* ConvertAndCall(const ScriptMethodInfo* method, void* target, ScriptObject** args, int32_t count)
    {
        if (method->GetParameterCount() != count)
            Raise(New<TargetParameterCountException>(String::NewFromUTF8("Parameter count mismatch.")));
        // Null args are accepted for a method without parameters.
        if (count > 0 && args == nullptr)
            RaiseArgumentNullException("args");
        dynamic_array<void*> pointers(kMemTempAlloc);
        pointers.resize_uninitialized(static_cast<size_t>(count));
        // Every argument is checked before the call: a mismatch in the last one still leaves the
        // method not run.
        for (int32_t i = 0; i < count; ++i)
        {
            const ScriptParameterInfo& parameter = method->parameters[static_cast<size_t>(i)];
            if (!FitsParameter(args[i], parameter))
                RaiseArgumentMismatch(args[i], parameter.type);
            // A value is passed as the address of its data in the box, so a ref or out write
            // changes the caller's box. A by-reference object is passed as the address of args[i],
            // which the callee can replace; a plain one as the object pointer itself.
            if (parameter.type->IsValueType())
                pointers[static_cast<size_t>(i)] = reinterpret_cast<char*>(args[i]) + 16;
            else
                pointers[static_cast<size_t>(i)] = parameter.byRef ? static_cast<void*>(&args[i]) : static_cast<void*>(args[i]);
        }
        return CallAndBox(method, target, pointers.data());
    }

    // Runs call inside a frame scope and the shadow frame of method (which
    // may be null), turning whatever it throws into the exception out.
    template<class Call>
    ScriptObject* Guarded(const ScriptMethodInfo* method, const char* name, ScriptObject** exceptionOut, Call&& call) noexcept
    {
        // Declared outside the block, since both are still needed after the frame scope has
        // closed.
        ScriptObject* result = nullptr;
        ScriptObject* exception = nullptr;
        {
            ScriptFrameScope frame;
            try
            {
                // Built inside the try, so unwinding destroys it before the handler converts the
                // exception.
                ScriptInvocationFrame shadowFrame(method, name);
                result = call();
            }
            catch (...)
            {
                // Guarded is noexcept: an exception that left this handler would terminate the
                // process.
                exception = ToScriptException();
                result = nullptr;
            }
            if (__builtin_expect(ScriptRuntime::IsStressMode(), 0))
                ScriptRuntime::CollectOnReturnInStressMode(result, exception);
        }
        // Written on success too, with null, so a caller can reuse its variable without clearing
        // it.
        if (exceptionOut != nullptr)
            *exceptionOut = exception;
        else if (exception != nullptr)
            ErrorString(DescribeScriptException(exception).c_str());
        return result;
    }
}

namespace ScriptRuntime
{
    void CollectOnReturnInStressMode(ScriptObject* result, ScriptObject* exception)
    {
        // Both pins must exist before the collection starts, because the caller holds these
        // objects only as raw pointers.
        ScriptPin resultPin(Ref<ScriptObject>::FromObject(result));
        ScriptPin exceptionPin(Ref<ScriptObject>::FromObject(exception));
        FullGarbageCollect();
    }

    ScriptObject* InvokeMethod(const ScriptMethodInfo* method, void* target, void** args, ScriptObject** exception)
    {
        return Guarded(method, MethodName(method), exception, [&] { return CallAndBox(CheckedMethod(method), target, args); });
    }

    ScriptObject* InvokeMethodWithObjects(const ScriptMethodInfo* method, void* target, ScriptObject** args, int32_t count, ScriptObject** exception)
    {
        return Guarded(method, MethodName(method), exception, [&] { return ConvertAndCall(CheckedMethod(method), target, args, count); });
    }

    void RunDefaultConstructor(ScriptObject* object, ScriptObject** exception)
    {
        // There is no method record for this call, so the shadow frame gets just a name.
        Guarded(nullptr, "Ctor", exception, [&]() -> ScriptObject* {
            if (object == nullptr)
                RaiseArgumentNullException("object");
            const ScriptClassMetadata* metadata = GetMetadata(object->GetClass());
            if (metadata == nullptr || metadata->defaultConstructor == nullptr)
            {
                const core::string message = core::string("No parameterless constructor: ") + object->GetClass()->name;
                Raise(New<MissingMethodException>(String::NewFromUTF8(message.c_str())));
            }
            metadata->defaultConstructor(object);
            return nullptr;
        });
    }
}
