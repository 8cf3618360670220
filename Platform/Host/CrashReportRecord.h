#pragma once
// The process-wide facts the crash capture reads when the process dies:
// the script exception that nothing caught (written once, on the main
// thread, right before the process ends) and what ties a crash to the
// device, the build and the analytics session (replaced at each change).
// Every text is a copy that is never freed, so a signal handler can read
// it without calling into the engine.
#include <atomic>
#include <cstdint>

struct CrashReportRecord
{
    // NUL-terminated UTF-8; null when the thrown object was no exception.
    const char* exceptionTypeName = nullptr;
    const char* exceptionMessage = nullptr;
    const char* exceptionStackTrace = nullptr;
    bool hasUnhandledScriptException = false;

    std::atomic<const char*> graphicsDeviceName{ nullptr };
    // 32 lower-case hex digits.
    std::atomic<const char*> buildGuid{ nullptr };
    std::atomic<uint64_t> sessionId{ 0 };
    // Kept for a reporter that asks; the capture never writes these two.
    std::atomic<const char*> userId{ nullptr };
    std::atomic<const char*> deviceId{ nullptr };
};

CrashReportRecord& GetCrashReportRecord();
