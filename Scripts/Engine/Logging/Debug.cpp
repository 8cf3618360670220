/*
 * Forwards script log calls to one shared logger and debug lines to the engine. The log methods
 * differ in the log type they pass and in whether a context object goes along; each fetches the
 * logger through GetLogger, which first makes sure the class is initialized. The drawing overloads
 * fill in defaults and meet in the full DrawLine, which makes the internal call.
 */
#include "Scripts/Engine/Logging/Debug.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Logging/DebugLogHandler.h"
#include "Scripts/Engine/Logging/Logger.h"

namespace TarvoEngine
{
    // The handler is wrapped in its interface type because that is what Logger is constructed
    // over.
    void Debug::StaticCtor() { s_Logger = New<Logger>(Ref<ILogHandler>(New<DebugLogHandler>())); }

    Ref<ILogger> Debug::GetLogger()
    {
        // Has to come before s_Logger is read, since the logger is created by the static
        // constructor and the reference is empty until then.
        EnsureClassInitialized<Debug>();
        return s_Logger.Get();
    }

    void Debug::Log(const Ref<ScriptObject>& message) { GetLogger()->Log(LogType::Log, message); }
    void Debug::LogError(const Ref<ScriptObject>& message) { GetLogger()->Log(LogType::Error, message); }
    void Debug::LogErrorWithContext(const Ref<ScriptObject>& message, const Ref<Object>& context) { GetLogger()->Log(LogType::Error, message, context); }

    void Debug::LogErrorFormat(const Ref<Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args)
    {
        GetLogger()->LogFormat(LogType::Error, context, format, args);
    }

    void Debug::LogWarning(const Ref<ScriptObject>& message) { GetLogger()->Log(LogType::Warning, message); }
    void Debug::LogWarningWithContext(const Ref<ScriptObject>& message, const Ref<Object>& context) { GetLogger()->Log(LogType::Warning, message, context); }

    void Debug::LogWarningFormat(const Ref<Object>& context, const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args)
    {
        GetLogger()->LogFormat(LogType::Warning, context, format, args);
    }

    // The logger's method takes a context in every case, so a null one stands for none.
    void Debug::LogException(const Ref<::Exception>& exception) { GetLogger()->LogException(exception, Ref<Object>()); }
    void Debug::LogExceptionWithContext(const Ref<::Exception>& exception, const Ref<Object>& context) { GetLogger()->LogException(exception, context); }

    // Opaque white, zero duration, depth test on.
    void Debug::DrawLine(Vector3 start, Vector3 end) { DrawLine(start, end, Color{1, 1, 1, 1}, 0.0f, true); }

    void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest)
    {
        // A function-local static, so it is constructed on the first call and reused. The C++
        // parameters must keep the order and types of the signature in the name; the & types are
        // passed as pointers.
        static ICall<void(Vector3f*, Vector3f*, ColorRGBAf*, float, bool)> s_Call{
            "TarvoEngine.Debug::INTERNAL_CALL_DrawLine(TarvoEngine.Vector3&,TarvoEngine.Vector3&,TarvoEngine.Color&,System.Single,System.Boolean)"};
        // The internal call takes addresses, so the converted values need named locals that live
        // until it returns.
        Vector3f nativeStart = ToNative(start);
        Vector3f nativeEnd = ToNative(end);
        ColorRGBAf nativeColor = ToNative(color);
        s_Call(&nativeStart, &nativeEnd, &nativeColor, duration, depthTest);
    }

    void Debug::DrawRay(Vector3 start, Vector3 direction, Color color, float duration) { DrawRay(start, direction, color, duration, true); }

    void Debug::DrawRay(Vector3 start, Vector3 direction, Color color, float duration, bool depthTest)
    {
        // The direction is an offset and its length counts: from (1,0,0) with direction (0,2,0)
        // the line ends at (1,2,0).
        const Vector3 end{start.x + direction.x, start.y + direction.y, start.z + direction.z};
        DrawLine(start, end, color, duration, depthTest);
    }
}
