#pragma once
// Calling script methods from engine code. Neither form ever throws into its
// caller: whatever the method throws comes back through the exception
// out-parameter (a null out-parameter has it logged). The call runs inside a
// ScriptFrameScope and pushes the method's frame on the shadow stack; in
// stress mode its return is a collection point.
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"

class ScriptObject;

namespace ScriptRuntime
{
    // target: the object (null for static methods) or a value type's data
    // address; args as the invoker's conventions. The result is the returned
    // object, the returned value boxed, or null for void and on an exception.
    ScriptObject* InvokeMethod(const ScriptMethodInfo* method, void* target, void** args, ScriptObject** exception);

    // args are count objects: values as boxes of the parameter's class (an
    // enum parameter also takes a box of its underlying type), references as
    // objects of the parameter's class or null; a ref/out value parameter
    // receives the box's data, a ref/out reference parameter args[i] itself.
    // A count other than the parameter count raises
    // TargetParameterCountException, an argument that does not fit
    // ArgumentException, both without calling.
    ScriptObject* InvokeMethodWithObjects(const ScriptMethodInfo* method, void* target, ScriptObject** args, int32_t count, ScriptObject** exception);

    // Runs the registered parameterless Ctor of the object's class, the same
    // way; a class without one gives MissingMethodException.
    void RunDefaultConstructor(ScriptObject* object, ScriptObject** exception);
}
