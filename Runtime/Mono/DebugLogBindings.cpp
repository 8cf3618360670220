/*
 * Binds the script API's logging and line-drawing signatures to native functions. A log call has
 * its text converted to UTF-8, its type mapped to mode bits and its context reduced to an instance
 * ID before it reaches LogMessage. A logged exception follows the same context rule but goes
 * through Scripting::LogException.
 */
#include "Runtime/Mono/DebugLogBindings.h"

#include <source_location>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/UnhandledExceptionReport.h"

namespace
{
    // The mode bits of a script log type: none of them appends the source
    // location to the script trace.
    int32_t ModeForLogType(int32_t logType)
    {
        // Indexed by the script log type, so the order of the entries is part of the contract.
        constexpr int32_t kModes[] = {kLogModeScriptError, 0x200000, kLogModeWarning, 0x400, kLogModeScriptException};
        constexpr int32_t kOtherMode = 0x200000;
        // Types outside the table, negative ones included, take kOtherMode: type 7 ends up with
        // the same mode as type 1.
        const int32_t mode = logType >= 0 && logType < static_cast<int32_t>(std::size(kModes)) ? kModes[logType] : kOtherMode;
        return mode | kLogModeNoScriptFileLine;
    }

    // Another thread must not touch the context's engine object.
    int32_t ContextInstanceID(ScriptObject* context)
    {
        // An entry from another thread is still logged, only with 0 in place of its context's ID.
        return CurrentThreadIsMainThread() ? Scripting::GetInstanceIDFromObject(ToScriptingObject(context)) : 0;
    }

    // The location every script log entry reports: this binding.
    constexpr int32_t kLogBindingLine = 51;

    void InternalLog(int32_t logType, const Ref<String>& message, ScriptObject* context)
    {
        // A null script string is logged as an empty message and never converted.
        const core::string text = message.IsNull() ? core::string() : ScriptStringToUTF8(message);
        // The file name comes from the compiler but the line from the constant, so moving code
        // within this file leaves the reported line unchanged.
        LogMessage(text.c_str(), 0, std::source_location::current().file_name(), kLogBindingLine, ModeForLogType(logType), ContextInstanceID(context), 0, nullptr);
    }

    void InternalLogException(ScriptObject* exception, ScriptObject* context)
    {
        Scripting::LogException(ToScriptingObject(exception), ContextInstanceID(context));
    }

    // Lines are drawn only by the editor's scene view; the player has none.
    void InternalDrawLine(Vector3f* start, Vector3f* end, ColorRGBAf* color, float duration, bool depthTest)
    {
        (void)start;
        (void)end;
        (void)color;
        (void)duration;
        (void)depthTest;
    }
}

void RegisterDebugLogBindings()
{
    // The signature text is the key a call is resolved by, so it must match the script declaration
    // to the letter, parameter types included.
    RegisterInternalCall("TarvoEngine.DebugLogHandler::Internal_Log(TarvoEngine.LogType,System.String,TarvoEngine.Object)", &InternalLog);
    RegisterInternalCall("TarvoEngine.DebugLogHandler::Internal_LogException(System.Exception,TarvoEngine.Object)", &InternalLogException);
    // Each by-reference parameter in the signature arrives as a pointer in InternalDrawLine.
    RegisterInternalCall("TarvoEngine.Debug::INTERNAL_CALL_DrawLine(TarvoEngine.Vector3&,TarvoEngine.Vector3&,TarvoEngine.Color&,System.Single,System.Boolean)",
        &InternalDrawLine);
    RegisterInternalCall("TarvoEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler(System.String,System.String,System.String)",
        &Scripting::NativeUnhandledExceptionHandler);
}
