#pragma once
// The kind of a log report, as the stack-trace table, the log-message
// callbacks and the script layer index it.
#include <cstdint>

enum LogType : int32_t
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
    kLogTypeCount = 5
};
