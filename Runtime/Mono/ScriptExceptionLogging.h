#pragma once
// Logging the exceptions script methods throw when native code calls them,
// and the script stack traces native log entries get. Traces are extracted
// and cleaned by the engine image's StackTraceUtility; when one of its
// methods is missing the matching step does nothing.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingObjects.h"

enum ScriptLogModeBits : int32_t
{
    kLogModeScriptError = 0x100,
    kLogModeNoScriptFileLine = 0x4000, // the trace gets no "[file line n]" appended
    kLogModeScriptException = 0x20000
};

namespace Scripting
{
    // What a log entry says about a script exception.
    struct ExceptionLogStrings
    {
        core::string message;
        core::string stackTrace;     // post-processed
        core::string fullStackTrace; // raw
        core::string file;
        int32_t errorNum = 0;
        int32_t line = 0;
    };

    // Said in place of the file of an entry made from a script exception.
    constexpr const char* kExceptionFileText = "<file name not available for script exceptions>";
    // Handed to SetProjectFolder: no real path prefix is ever stripped.
    constexpr const char* kProjectFolderPlaceholder = "<no project folder>";

    // Fills strings from the exception; a throw while extracting leaves them
    // as they were (and is logged).
    void ExtractExceptionStrings(ScriptingObjectPtr exception, ExceptionLogStrings& strings);
    // One error entry of the exception with the context instance ID; the
    // prefix, when given, goes right before the message.
    void LogException(ScriptingObjectPtr exception, int32_t instanceID, const char* prefix = nullptr);
    // Runs the object's default constructor and logs what it throws.
    void RunDefaultConstructorAndLog(ScriptingObjectPtr object);
    // out becomes the cleaned trace; unchanged when cleaning is missing or fails.
    void PostprocessStackTrace(const char* trace, core::string& out);
    // The log's stack-trace provider: the script stack trace of the calling
    // script code, on threads attached to the script runtime.
    void LogStackTraceHook(const core::string& message, core::string& strippedStackTrace, core::string& stackTrace, int32_t errorNum,
        core::string& file, int32_t* line, int32_t mode, int32_t instanceID);
}
