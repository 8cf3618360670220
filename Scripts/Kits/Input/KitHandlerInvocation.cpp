/*
 * Lets native kit code run a static script method found by name and argument count, and turns a
 * script exception into a logged error so the kit can go on.
 */
#include "Scripts/Kits/Input/KitHandlerInvocation.h"

#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace InputKit
{
    void InvokeKitHandler(const ScriptClass* klass, const char* method, int32_t count, void** args)
    {
        // Events that arrive while no runtime is up are dropped.
        if (!ScriptRuntime::IsInitialized())
            return;
        ScriptObject* exception = nullptr;
        ScriptRuntime::InvokeMethod(ScriptLookup::FindMethod(klass, method, count), nullptr, args, &exception);
        if (exception != nullptr)
            ErrorString(DescribeScriptException(exception).c_str());
    }
}
