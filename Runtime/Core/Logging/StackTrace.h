#pragma once
// Which log types carry a stack trace, and the provider that produces script
// traces: settings the log path reads (LogAssert.cpp). The table has one
// entry per log type plus a sixth one.
#include <cstdint>
#include "Runtime/Core/Logging/LogType.h"
#include "Runtime/Core/Strings/CoreString.h"

enum StackTraceLogType : int32_t
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,
    kStackTraceLogFull = 2
};

enum { kStackTraceLogTypeEntryCount = 6 };

// Entries may hold values other than the three above (from player
// settings); such entries attach no trace.
void SetAllStackTraceLogTypes(int32_t type);
// An index outside the table is ignored.
void SetStackTraceLogType(int32_t logType, int32_t type);
// An index outside the table answers kStackTraceLogNone.
int32_t GetStackTraceLogType(int32_t logType);

// Fills both traces and may replace the file name and the line. Installed by
// the script bridge while it lives; null removes it.
typedef void (*StackTraceProvider)(const core::string& message, core::string& strippedStackTrace, core::string& stackTrace,
    int32_t errorNum, core::string& file, int32_t* line, int32_t mode, int32_t instanceID);
void SetStackTraceProvider(StackTraceProvider provider);
// Null while none is installed.
StackTraceProvider GetStackTraceProvider();
