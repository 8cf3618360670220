#include "Runtime/Core/Logging/LogAssert.h"
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/StackTrace.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/CurrentThread.h"

// Set while this thread writes a log message: whatever the thread logs
// meanwhile (a log callback, the console hook) is dropped.
static thread_local bool t_WritingLogMessage = false;

namespace
{
struct WritingLogMessageScope
{
    WritingLogMessageScope() { t_WritingLogMessage = true; }
    ~WritingLogMessageScope() { t_WritingLogMessage = false; }
};
}

// A report runs down one chain in this file: LogMessage fills the record,
// LogMessageWithStackTrace classifies it once and attaches the traces its
// log type's setting asks for (read from StackTrace.h, with the script
// bridge's provider), WriteLogMessage hands it to the callbacks and prints
// it (OutputLogMessage enters there with traces a caller made).
void LogMessage(const char* message, int32_t errorNum, const char* file, int32_t line, int32_t mode, int32_t instanceID, int32_t identifier, void* extra)
{
    const LogMessageRecord record = {
        message != nullptr ? message : "", "", "", errorNum, file != nullptr ? file : "", line, mode, instanceID, identifier, extra
    };
    LogMessageWithStackTrace(record);
}

// First match, in this order.
LogType GetLogTypeForMode(int32_t mode)
{
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x200002)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

// Chosen separately from the log type: 0x804 is an error printed as a log
// line, 0x1000 a warning printed as an error.
static ConsoleCategory GetConsoleCategoryForMode(int32_t mode)
{
    if (mode & 0x404)
        return kConsoleCategoryLog;
    if (mode & 0x280)
        return kConsoleCategoryWarning;
    if (mode & 0x200002)
        return kConsoleCategoryAssert;
    return kConsoleCategoryError;
}

static void PrintToConsoleCategory(int category, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void PrintToConsoleCategory(int category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VPrintToConsole(category, format, args);
    va_end(args);
}

static void PrintLogMessage(const LogMessageRecord& record, const char* message, LogType logType)
{
    const int category = GetConsoleCategoryForMode(record.mode);
    if (GetStackTraceLogType(logType) == kStackTraceLogNone && (record.mode & kLogModeForceFileLine) == 0)
    {
        PrintToConsoleCategory(category, "%s\n", message);
        return;
    }

    core::string text(message, kMemString);
    if (record.stackTrace != nullptr)
    {
        text += '\n';
        text += record.stackTrace;
    }
    char errorPart[32] = "";
    if (record.errorNum != 0)
        snprintf(errorPart, sizeof(errorPart), "Error: %i ", record.errorNum);
    const bool multiLine = text.find('\n') != core::string::npos;
    PrintToConsoleCategory(category, "%s %s(%sFilename: %s Line: %i)%s",
        text.c_str(), multiLine ? "\n" : "", errorPart, record.file != nullptr ? record.file : "", record.line, multiLine ? "\n\n" : "\n");
}

// The callbacks and the console, for a record of the given log type.
static void WriteLogMessage(const LogMessageRecord& record, LogType logType)
{
    if (t_WritingLogMessage)
        return;
    WritingLogMessageScope writing;

    const char* message = record.message != nullptr ? record.message : "";
    GetGlobalCallbacks().logMessage.Invoke(message, record.strippedStackTrace != nullptr ? record.strippedStackTrace : "", logType, CurrentThreadIsMainThread());
    PrintLogMessage(record, message, logType);
}

void OutputLogMessage(const LogMessageRecord& record)
{
    WriteLogMessage(record, GetLogTypeForMode(record.mode));
}

static const char kFullStackTraceText[] = "Stacktrace is not supported on this platform.";

static void BorrowText(core::string& target, const char* text)
{
    target.assign_external(text, strlen(text));
}

void LogMessageWithStackTrace(const LogMessageRecord& source)
{
    LogMessageRecord record = source;
    const LogType logType = GetLogTypeForMode(record.mode);
    core::string strippedStackTrace(kMemString);
    core::string stackTrace(kMemString);
    core::string file(kMemString);

    if ((record.mode & kLogModeNoStackTrace) == 0)
    {
        switch (GetStackTraceLogType(logType))
        {
            case kStackTraceLogFull:
                BorrowText(stackTrace, kFullStackTraceText);
                BorrowText(strippedStackTrace, kFullStackTraceText);
                break;
            case kStackTraceLogScriptOnly:
                if (StackTraceProvider provider = GetStackTraceProvider())
                {
                    core::string message(kMemString);
                    BorrowText(message, record.message != nullptr ? record.message : "");
                    file = record.file != nullptr ? record.file : "";
                    provider(message, strippedStackTrace, stackTrace, record.errorNum, file, &record.line, record.mode, record.instanceID);
                    record.file = file.c_str();
                }
                break;
            default:
                break;
        }
    }

    record.strippedStackTrace = strippedStackTrace.c_str();
    record.stackTrace = stackTrace.c_str();
    WriteLogMessage(record, logType);
}
