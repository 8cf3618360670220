/*
 * Defines the log types and the contracts for handlers and loggers. A logger is itself a handler
 * and also holds one, so it can stand wherever a handler is expected.
 */
#pragma once
// The log types and the two logging interfaces of script code.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    // The numbers cross into the engine as plain integers, so they must not be reordered. The
    // enumerators are unscoped and land in the namespace, where Exception hides the exception
    // class; that is why the class is written ::Exception.
    enum LogType : int32_t
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4
    };

    class ILogHandler
    {
        TARVO_INTERFACE_NAMED(ILogHandler, "ILogHandler", "TarvoEngine", kEngineImage)
    public:
        virtual void LogFormat(int32_t logType, const Ref<Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args) = 0;
        virtual void LogException(const Ref<::Exception>& exception, const Ref<Object>& context) = 0;
    };

    class ILogger : public ILogHandler
    {
        TARVO_INTERFACE_NAMED(ILogger, "ILogger", "TarvoEngine", kEngineImage)
    public:
        virtual void Log(int32_t logType, const Ref<ScriptObject>& message) = 0;
        virtual void Log(int32_t logType, const Ref<ScriptObject>& message, const Ref<Object>& context) = 0;
        // Setting another handler redirects a logger's output without replacing the logger itself.
        virtual Ref<ILogHandler> get_logHandler() = 0;
        virtual void set_logHandler(const Ref<ILogHandler>& handler) = 0;
        virtual bool get_logEnabled() = 0;
        virtual void set_logEnabled(bool enabled) = 0;
        virtual int32_t get_filterLogType() = 0;
        virtual void set_filterLogType(int32_t logType) = 0;
    };
}
