#pragma once
// The one entry for errors, warnings, assertions, exception reports and log
// lines: each report is classified by its mode bits, given a stack trace by
// its log type's setting, handed to the log-message callbacks and printed.
#include <cstdint>
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogType.h"

// Mode bits of a log report. The log type and the console printer follow
// from them (see LogAssert.cpp); the values in use are named here.
enum LogMessageMode : int32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
    kLogModeGraveError = 0x11,
    kLogModeFatalError = 0x8011,

    // Bits with a behaviour of their own. (0x4000 means something to the
    // stack-trace provider only: no script file and line in the trace.)
    kLogModeForceFileLine = 0x300, // the console line always carries the file-and-line part
    kLogModeNoStackTrace = 0x40000 // both traces empty, the provider is not asked
};

// Built on the caller's stack and never stored. The traces are null only when
// a caller of OutputLogMessage has none.
struct LogMessageRecord
{
    const char* message;
    const char* strippedStackTrace; // given to the log-message callbacks
    const char* stackTrace;         // printed to the console
    int32_t errorNum;               // 0 = none
    const char* file;
    int32_t line;
    int32_t mode;
    int32_t instanceID;             // the object the message concerns, 0 = none
    int32_t identifier;             // a second instance id, 0 = none
    void* extra;
};

// Fills a record with empty traces and passes it to LogMessageWithStackTrace.
void LogMessage(const char* message, int32_t errorNum, const char* file, int32_t line, int32_t mode, int32_t instanceID, int32_t identifier, void* extra);
// Attaches the stack traces the mode's log type asks for, then outputs.
void LogMessageWithStackTrace(const LogMessageRecord& record);
// The callbacks and the console, with the record's traces as they are. A
// message raised while the same thread is writing one is dropped.
void OutputLogMessage(const LogMessageRecord& record);

LogType GetLogTypeForMode(int32_t mode);

inline void ErrorString(const char* message, int32_t instanceID = 0) { LogMessage(message, 0, "", 0, kLogModeError, instanceID, 0, nullptr); }
inline void WarningString(const char* message, int32_t instanceID = 0) { LogMessage(message, 0, "", 0, kLogModeWarning, instanceID, 0, nullptr); }
inline void LogString(const char* message, int32_t instanceID = 0) { LogMessage(message, 0, "", 0, kLogModeLog, instanceID, 0, nullptr); }
inline void AssertString(const char* message, int32_t instanceID = 0) { LogMessage(message, 0, "", 0, kLogModeAssert, instanceID, 0, nullptr); }
