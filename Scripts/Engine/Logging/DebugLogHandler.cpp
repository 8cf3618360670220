/*
 * Turns the two handler methods into internal calls to the engine. A formatted entry is made into
 * its final message on the script side first, while an exception is passed on as an object.
 */
#include "Scripts/Engine/Logging/DebugLogHandler.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/TarvoString.h"

namespace TarvoEngine
{
    void DebugLogHandler::LogFormat(int32_t logType, const Ref<Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args)
    {
        // The engine's call takes a finished message, so the arguments are applied here. The
        // context moves from second place to last.
        Internal_Log(logType, TarvoString::Format(format, args), context);
    }

    void DebugLogHandler::LogException(const Ref<::Exception>& exception, const Ref<Object>& context) { Internal_LogException(exception, context); }

    void DebugLogHandler::Internal_Log(int32_t logType, const Ref<String>& message, const Ref<Object>& context)
    {
        // Bound once and kept. The log type travels as int32_t, the underlying type of the LogType
        // in the signature.
        static ICall<void(int32_t, Ref<String>, Ref<Object>)> s_Call{
            "TarvoEngine.DebugLogHandler::Internal_Log(TarvoEngine.LogType,System.String,TarvoEngine.Object)"};
        s_Call(logType, message, context);
    }

    void DebugLogHandler::Internal_LogException(const Ref<::Exception>& exception, const Ref<Object>& context)
    {
        static ICall<void(Ref<::Exception>, Ref<Object>)> s_Call{"TarvoEngine.DebugLogHandler::Internal_LogException(System.Exception,TarvoEngine.Object)"};
        s_Call(exception, context);
    }
}
