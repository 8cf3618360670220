/*
 * Three fields decide what happens to an entry: the switch, the highest type let through and the
 * handler that receives it. The setters replace them in place and the next call reads the new
 * values, as nothing is cached. Ctor has to run before use, because the field defaults alone leave
 * logging off.
 */
#pragma once
// "TarvoEngine.Logger": passes entries its filter allows to its handler. An
// exception entry passes any filter; nothing passes while it is disabled.
#include "Scripts/Engine/Logging/LogInterfaces.h"

namespace TarvoEngine
{
    class Logger : public ScriptObject, public ILogger
    {
        TARVO_CLASS_NAMED(Logger, ScriptObject, "Logger", "TarvoEngine", kEngineImage, ILogger, ILogHandler)
    public:
        void Ctor(const Ref<ILogHandler>& handler);

        bool IsLogTypeAllowed(int32_t logType);
        void Log(int32_t logType, const Ref<ScriptObject>& message) override;
        void Log(int32_t logType, const Ref<ScriptObject>& message, const Ref<Object>& context) override;
        void LogFormat(int32_t logType, const Ref<Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args) override;
        // Depends on the switch, not on the filter, unlike the two Log overloads and LogFormat.
        void LogException(const Ref<::Exception>& exception, const Ref<Object>& context) override;

        Ref<ILogHandler> get_logHandler() override { return m_LogHandler; }
        void set_logHandler(const Ref<ILogHandler>& handler) override { m_LogHandler = handler; }
        bool get_logEnabled() override { return m_LogEnabled; }
        void set_logEnabled(bool enabled) override { m_LogEnabled = enabled; }
        int32_t get_filterLogType() override { return m_FilterLogType; }
        void set_filterLogType(int32_t logType) override { m_FilterLogType = logType; }

        // The fixed null text, else the message's ToString.
        static Ref<String> MessageToString(const Ref<ScriptObject>& message);

    private:
        Ref<ILogHandler> m_LogHandler;
        // Stays off until Ctor or set_logEnabled turns it on.
        bool m_LogEnabled = false;
        // Ctor replaces this 0 with LogType::Log.
        int32_t m_FilterLogType = 0;
    };
}
