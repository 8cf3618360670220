#pragma once
// "TarvoEngine.StackTraceUtility": produces script stack traces and cleans
// them. Native code calls ExtractStackTrace for log entries,
// ExtractStringFromExceptionInternal for exceptions and PostprocessStacktrace
// for both. A frame line reads "Namespace.Class:Method(Type, Type) in
// <file:line>"; cleaned, its location reads " (at file:line)".
#include "Platform/ScriptRuntime/Exceptions/StackTrace.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class StackTraceUtility : public ScriptObject
    {
        TARVO_CLASS_NAMED(StackTraceUtility, ScriptObject, "StackTraceUtility", "TarvoEngine", kEngineImage)
    public:
        static void StaticCtor();

        // Stores the folder with its backslashes made "/"; traces then name
        // files relative to it.
        static void SetProjectFolder(const Ref<String>& folder);
        // The calling script code's trace.
        static Ref<String> ExtractStackTrace();
        static Ref<String> FormatStackTrace(const Ref<StackTrace>& trace);
        // message: "Type: message" of the exception, then of each inner one
        // after " ---> "; stackTrace: each one's frames, then the current
        // stack's. Null or a non-exception raises ArgumentException.
        static void ExtractStringFromExceptionInternal(const Ref<ScriptObject>& exception, Ref<String>& message, Ref<String>& stackTrace);
        // The trace without blank and runtime lines, with readable locations;
        // strip also leaves out the engine's own logging frames, repeated base
        // library frames and the native caller's stack.
        static Ref<String> PostprocessStacktrace(const Ref<String>& text, bool stripEngineInternalInformation);
        static bool IsSystemFrame(const Ref<String>& line);

    private:
        static Ref<String> ProjectFolder();
        static Ref<String> CleanLine(Ref<String> line);

        static inline StaticRef<String> s_ProjectFolder;
    };
}
