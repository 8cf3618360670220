#include "Runtime/Core/Logging/StackTrace.h"
#include <atomic>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"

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

static const char kFullStackTraceText[] = "Stacktrace is not supported on this platform.";

void SetAllStackTraceLogTypes(int32_t type)
{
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

static void BorrowText(core::string& target, const char* text)
{
    target.assign_external(text, strlen(text));
}

void LogMessageWithStackTrace(const LogMessageRecord& source)
{
    LogMessageRecord record = source;
    core::string strippedStackTrace(kMemString);
    core::string stackTrace(kMemString);
    core::string file(kMemString);

    if ((record.mode & kLogModeNoStackTrace) == 0)
    {
        switch (GetStackTraceLogType(GetLogTypeForMode(record.mode)))
        {
            case kStackTraceLogFull:
                BorrowText(stackTrace, kFullStackTraceText);
                BorrowText(strippedStackTrace, kFullStackTraceText);
                break;
            case kStackTraceLogScriptOnly:
                if (StackTraceProvider provider = s_StackTraceProvider.load(std::memory_order_relaxed))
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
    OutputLogMessage(record);
}
