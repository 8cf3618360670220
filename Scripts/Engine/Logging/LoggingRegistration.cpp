/*
 * Describes the logging classes to a ScriptRegistration, pairing native types and member functions
 * with their script names. Each r.Class call starts one class, and the calls chained to it add
 * that class's values, interfaces or methods. Where a native function is overloaded, a cast to an
 * exact signature selects the one meant, and the same script name is then registered once per
 * overload. The text names have to match what callers look up, so renaming a C++ method does not
 * change its script name.
 */
#include "Scripts/Engine/Logging/LoggingRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Logging/DebugLogHandler.h"
#include "Scripts/Engine/Logging/Logger.h"
#include "Scripts/Engine/Logging/StackTraceUtility.h"
#include "Scripts/Engine/Logging/UnhandledExceptionHandler.h"

void RegisterLoggingScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using LogWithoutContext = void (Logger::*)(int32_t, const Ref<ScriptObject>&);
    using LogWithContext = void (Logger::*)(int32_t, const Ref<ScriptObject>&, const Ref<Object>&);
    using DrawLineShort = void (*)(Vector3, Vector3);
    using DrawLineFull = void (*)(Vector3, Vector3, Color, float, bool);
    using DrawRayShort = void (*)(Vector3, Vector3, Color, float);
    using DrawRayFull = void (*)(Vector3, Vector3, Color, float, bool);
    // The constants are registered by value, so the script names and the numbers Logger compares
    // stay tied to the same definitions.
    r.Class<LogType>("TarvoEngine", "LogType")
        .Value("Error", LogType::Error)
        .Value("Assert", LogType::Assert)
        .Value("Warning", LogType::Warning)
        .Value("Log", LogType::Log)
        .Value("Exception", LogType::Exception);
    r.Class<ILogHandler>("TarvoEngine", "ILogHandler").Method<&ILogHandler::LogFormat>("LogFormat").Method<&ILogHandler::LogException>("LogException");
    // The casts are written out here because the aliases above are pointers to members of Logger,
    // not of ILogger. The accessors carry get_ and set_ names, the form that script properties
    // use.
    r.Class<ILogger>("TarvoEngine", "ILogger")
        .Method<static_cast<void (ILogger::*)(int32_t, const Ref<ScriptObject>&)>(&ILogger::Log)>("Log")
        .Method<static_cast<void (ILogger::*)(int32_t, const Ref<ScriptObject>&, const Ref<Object>&)>(&ILogger::Log)>("Log")
        .Method<&ILogger::get_logHandler>("get_logHandler")
        .Method<&ILogger::set_logHandler>("set_logHandler")
        .Method<&ILogger::get_logEnabled>("get_logEnabled")
        .Method<&ILogger::set_logEnabled>("set_logEnabled")
        .Method<&ILogger::get_filterLogType>("get_filterLogType")
        .Method<&ILogger::set_filterLogType>("set_filterLogType");
    // Names both interfaces, as a Logger can be used through either. The two Log entries differ
    // just in the trailing context parameter.
    r.Class<Logger>("TarvoEngine", "Logger")
        .Implements<ILogger>()
        .Implements<ILogHandler>()
        .Method<&Logger::IsLogTypeAllowed>("IsLogTypeAllowed")
        .Method<static_cast<LogWithoutContext>(&Logger::Log)>("Log")
        .Method<static_cast<LogWithContext>(&Logger::Log)>("Log")
        .Method<&Logger::LogFormat>("LogFormat")
        .Method<&Logger::LogException>("LogException");
    r.Class<DebugLogHandler>("TarvoEngine", "DebugLogHandler")
        .Implements<ILogHandler>()
        .Method<&DebugLogHandler::LogFormat>("LogFormat")
        .Method<&DebugLogHandler::LogException>("LogException");
    // The Log methods need no cast because each name has a single function, whereas DrawLine and
    // DrawRay are overloaded. The short DrawLine takes two points; the short DrawRay also takes a
    // colour and a float.
    r.Class<Debug>("TarvoEngine", "Debug")
        .Method<&Debug::Log>("Log")
        .Method<&Debug::LogError>("LogError")
        .Method<&Debug::LogWarning>("LogWarning")
        .Method<&Debug::LogException>("LogException")
        .Method<static_cast<DrawLineShort>(&Debug::DrawLine)>("DrawLine")
        .Method<static_cast<DrawLineFull>(&Debug::DrawLine)>("DrawLine")
        .Method<static_cast<DrawRayShort>(&Debug::DrawRay)>("DrawRay")
        .Method<static_cast<DrawRayFull>(&Debug::DrawRay)>("DrawRay");
    // ExtractStringFromExceptionInternal returns its two texts through reference parameters, so
    // its registered signature has three parameters and no result.
    r.Class<StackTraceUtility>("TarvoEngine", "StackTraceUtility")
        .Method<&StackTraceUtility::SetProjectFolder>("SetProjectFolder")
        .Method<&StackTraceUtility::ExtractStackTrace>("ExtractStackTrace")
        .Method<&StackTraceUtility::ExtractStringFromExceptionInternal>("ExtractStringFromExceptionInternal")
        .Method<&StackTraceUtility::PostprocessStacktrace>("PostprocessStacktrace")
        .Method<&StackTraceUtility::IsSystemFrame>("IsSystemFrame");
    r.Class<UnhandledExceptionHandler>("TarvoEngine", "UnhandledExceptionHandler")
        .Method<&UnhandledExceptionHandler::RegisterUECatcher>("RegisterUECatcher")
        .Method<&UnhandledExceptionHandler::OnUnhandledException>("OnUnhandledException");
}
