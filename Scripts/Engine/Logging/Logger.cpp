/*
 * Entries pass through a gate and then go straight to the current handler. Both Log overloads turn
 * the message into text and end in the handler's LogFormat, while LogFormat forwards its arguments
 * as they came. LogException asks the enabled switch alone, so the type filter plays no part
 * there.
 */
#include "Scripts/Engine/Logging/Logger.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Scripts/Engine/ScriptTexts.h"

namespace TarvoEngine
{
    void Logger::Ctor(const Ref<ILogHandler>& handler)
    {
        m_LogHandler = handler;
        m_LogEnabled = true;
        m_FilterLogType = LogType::Log;
    }

    // Types compare by number: a Warning filter lets Assert through but refuses Log. Exception is
    // tested separately, so a low filter such as Error still passes it.
    bool Logger::IsLogTypeAllowed(int32_t logType) { return m_LogEnabled && (logType <= m_FilterLogType || logType == LogType::Exception); }

    void Logger::Log(int32_t logType, const Ref<ScriptObject>& message) { Log(logType, message, Ref<Object>()); }

    void Logger::Log(int32_t logType, const Ref<ScriptObject>& message, const Ref<Object>& context)
    {
        if (!IsLogTypeAllowed(logType))
            return;
        // The text travels as the single argument of the fixed format "{0}", so a boxed 42 reaches
        // the handler as "42".
        Ref<Array<Ref<ScriptObject>>> args = Array<Ref<ScriptObject>>::New(1);
        args->Set(0, MessageToString(message));
        m_LogHandler->LogFormat(logType, context, String::NewFromUTF8(ScriptTexts::kMessageFormat), args);
    }

    void Logger::LogFormat(int32_t logType, const Ref<Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args)
    {
        if (IsLogTypeAllowed(logType))
            m_LogHandler->LogFormat(logType, context, format, args);
    }

    void Logger::LogException(const Ref<::Exception>& exception, const Ref<Object>& context)
    {
        if (m_LogEnabled)
            m_LogHandler->LogException(exception, context);
    }

    Ref<String> Logger::MessageToString(const Ref<ScriptObject>& message)
    {
        return message.IsNull() ? String::NewFromUTF8(ScriptTexts::kNullMessage) : ObjectToString(message);
    }
}
