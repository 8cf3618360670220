#pragma once
// Tests and benchmarks: every log type asks the given stack-trace provider
// while the scope is open; the table and the provider are restored after.
#include "Runtime/Core/Logging/StackTrace.h"

class StackTraceProviderScope
{
public:
    explicit StackTraceProviderScope(StackTraceProvider provider)
    {
        for (int32_t i = 0; i < kStackTraceLogTypeEntryCount; ++i)
            m_Saved[i] = GetStackTraceLogType(i);
        SetAllStackTraceLogTypes(kStackTraceLogScriptOnly);
        SetStackTraceProvider(provider);
    }
    ~StackTraceProviderScope()
    {
        SetStackTraceProvider(nullptr);
        for (int32_t i = 0; i < kStackTraceLogTypeEntryCount; ++i)
            SetStackTraceLogType(i, m_Saved[i]);
    }
    StackTraceProviderScope(const StackTraceProviderScope&) = delete;
    StackTraceProviderScope& operator=(const StackTraceProviderScope&) = delete;

private:
    int32_t m_Saved[kStackTraceLogTypeEntryCount] = {};
};
