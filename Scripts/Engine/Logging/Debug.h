/*
 * Declares the static entry points for logging and line drawing that script code calls. The log
 * methods share one logger held in a static reference, which the static constructor fills and
 * GetLogger hands out. The drawing methods do not touch the logger.
 */
#pragma once
// "TarvoEngine.Debug": what script code logs through. Every entry goes
// through the default logger, a Logger over a DebugLogHandler.
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Logging/LogInterfaces.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    class Debug : public ScriptObject
    {
        TARVO_CLASS_NAMED(Debug, ScriptObject, "Debug", "TarvoEngine", kEngineImage)
    public:
        // Run through class initialization. Calling it directly would put a new logger in place of
        // the current one and lose any settings made on it.
        static void StaticCtor();
        static Ref<ILogger> GetLogger();

        static void Log(const Ref<ScriptObject>& message);
        static void LogError(const Ref<ScriptObject>& message);
        static void LogErrorWithContext(const Ref<ScriptObject>& message, const Ref<Object>& context);
        // The context comes first here, ahead of the format, unlike in LogErrorWithContext, where
        // it comes last.
        static void LogErrorFormat(const Ref<Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args);
        static void LogWarning(const Ref<ScriptObject>& message);
        static void LogWarningWithContext(const Ref<ScriptObject>& message, const Ref<Object>& context);
        static void LogWarningFormat(const Ref<Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args);
        static void LogException(const Ref<::Exception>& exception);
        static void LogExceptionWithContext(const Ref<::Exception>& exception, const Ref<Object>& context);

        // Lines are drawn only where a scene view shows them.
        static void DrawLine(Vector3 start, Vector3 end);
        // The overload the other drawing methods end in; duration and depthTest go to the engine
        // unchanged.
        static void DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest);
        static void DrawRay(Vector3 start, Vector3 direction, Color color, float duration);
        static void DrawRay(Vector3 start, Vector3 direction, Color color, float duration, bool depthTest);

    private:
        // Empty until StaticCtor has run, so code in this class should read it through GetLogger.
        static inline StaticRef<ILogger> s_Logger;
    };
}
