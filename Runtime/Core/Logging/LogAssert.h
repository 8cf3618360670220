#pragma once
// The one entry for errors, warnings, assertions and log lines.
#include <cstdint>

enum LogMessageMode : int32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
    kLogModeGraveError = 0x11,
    kLogModeFatalError = 0x8011
};

void LogMessage(const char* message, int32_t errorNum, const char* file, int32_t line, int32_t mode, int32_t instanceID, int32_t identifier, void* extra);

// Plain console output that is not a log message.
void PrintToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void ErrorString(const char* message, int32_t instanceID = 0) { LogMessage(message, 0, "", 0, kLogModeError, instanceID, 0, nullptr); }
inline void WarningString(const char* message, int32_t instanceID = 0) { LogMessage(message, 0, "", 0, kLogModeWarning, instanceID, 0, nullptr); }
inline void LogString(const char* message, int32_t instanceID = 0) { LogMessage(message, 0, "", 0, kLogModeLog, instanceID, 0, nullptr); }
inline void AssertString(const char* message, int32_t instanceID = 0) { LogMessage(message, 0, "", 0, kLogModeAssert, instanceID, 0, nullptr); }
