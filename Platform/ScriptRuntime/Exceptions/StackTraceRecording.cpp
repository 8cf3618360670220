#include <cstring>
#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Platform/ScriptRuntime/Exceptions/StackTrace.h"

void RecordStackFrames(Exception* exception, const std::source_location& site)
{
    const ScriptShadowFrame* top = ScriptShadowStack::GetTop();
    // A throw inside a marked frame's body gives that frame its line;
    // elsewhere the throw site is a frame of its own.
    const bool throwInTop = top != nullptr && top->file != nullptr && strcmp(top->function, site.function_name()) == 0;
    const ScriptMethodInfo* method = throwInTop ? top->method : nullptr;
    try
    {
        Ref<Array<ScriptStackFrameData>> frames = CopyShadowFrames(throwInTop ? top->previous : top, 1);
        (*frames)[0] = {method, site.function_name(), site.file_name(), static_cast<int32_t>(site.line())};
        exception->SetStackFrames(frames);
    }
    catch (OutOfMemoryException*)
    {
        // The exception goes without its frames.
        ScriptRuntime::SetExceptionInFlight(nullptr);
    }
}
