#pragma once
// The process-wide record of a script exception that nothing caught, which
// the crash capture reads when the process ends. Written once, on the main
// thread, right before the process ends; its texts are never freed.

struct CrashReportRecord
{
    // NUL-terminated UTF-8; null when the thrown object was no exception.
    const char* exceptionTypeName = nullptr;
    const char* exceptionMessage = nullptr;
    const char* exceptionStackTrace = nullptr;
    bool hasUnhandledScriptException = false;
};

CrashReportRecord& GetCrashReportRecord();
