/*
 * Declares the handler at the end of the logging path, where entries leave script code for the
 * engine.
 */
#pragma once
// "TarvoEngine.DebugLogHandler": hands entries to the engine's log through
// the internal calls.
#include "Scripts/Engine/Logging/LogInterfaces.h"

namespace TarvoEngine
{
    class DebugLogHandler : public ScriptObject, public ILogHandler
    {
        TARVO_CLASS_NAMED(DebugLogHandler, ScriptObject, "DebugLogHandler", "TarvoEngine", kEngineImage, ILogHandler)
    public:
        void LogFormat(int32_t logType, const Ref<Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args) override;
        void LogException(const Ref<::Exception>& exception, const Ref<Object>& context) override;

        // The internal calls are static and the handler has no fields, so any two instances act
        // alike and one can be shared between loggers.
        static void Internal_Log(int32_t logType, const Ref<String>& message, const Ref<Object>& context);
        static void Internal_LogException(const Ref<::Exception>& exception, const Ref<Object>& context);
    };
}
