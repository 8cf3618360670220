#pragma once
// The native object of a text-rendering script wrapper; a null or
// destroyed one raises NullReferenceException with an empty message.
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace TextRendering
{
    template<class T>
    T& GetNativeObjectOrThrow(ScriptObject* self)
    {
        T* native = Bindings::NativeOrRaise<T>(self);
        if (native == nullptr)
            Scripting::RaiseNullReferenceForWrapper(ToScriptingObject(self));
        return *native;
    }
}
