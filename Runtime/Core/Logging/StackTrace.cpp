/*
 * Keeps two process-wide settings for the log path: which log types get a stack trace, and the
 * function that produces script traces. Both are atomics with relaxed ordering, so a reader gets a
 * whole value but no ordering with other memory.
 */
#include "Runtime/Core/Logging/StackTrace.h"
#include <atomic>

// Written during start-up and loading, read by every thread that logs.
static std::atomic<int32_t> s_StackTraceLogTypes[kStackTraceLogTypeEntryCount] = {
    kStackTraceLogScriptOnly, // error
    kStackTraceLogScriptOnly, // assert
    kStackTraceLogScriptOnly, // warning
    kStackTraceLogNone,       // log
    kStackTraceLogScriptOnly, // exception
    kStackTraceLogScriptOnly
};
static std::atomic<StackTraceProvider> s_StackTraceProvider{nullptr};

void SetAllStackTraceLogTypes(int32_t type)
{
    // Entries are stored one at a time, so a thread logging meanwhile can see some old and some
    // new settings.
    for (std::atomic<int32_t>& entry : s_StackTraceLogTypes)
        entry.store(type, std::memory_order_relaxed);
}

void SetStackTraceLogType(int32_t logType, int32_t type)
{
    if (logType >= 0 && logType < kStackTraceLogTypeEntryCount)
        s_StackTraceLogTypes[logType].store(type, std::memory_order_relaxed);
}

int32_t GetStackTraceLogType(int32_t logType)
{
    if (logType < 0 || logType >= kStackTraceLogTypeEntryCount)
        return kStackTraceLogNone;
    return s_StackTraceLogTypes[logType].load(std::memory_order_relaxed);
}

void SetStackTraceProvider(StackTraceProvider provider)
{
    s_StackTraceProvider.store(provider, std::memory_order_relaxed);
}

StackTraceProvider GetStackTraceProvider()
{
    return s_StackTraceProvider.load(std::memory_order_relaxed);
}
