/*
 * Records an uncaught script exception for the crash report and then stops the process. The texts
 * are copied to plain UTF-8 memory that is never freed, because the report is read after the
 * script strings can no longer be relied on.
 */
#include "Runtime/Mono/UnhandledExceptionReport.h"

#include <cstring>
#include "Platform/Host/CrashReportRecord.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/CurrentThread.h"

namespace
{
    // Outlives everything: the process ends right after.
    const char* CopyForever(const Ref<String>& text)
    {
        if (text.IsNull())
            return nullptr;
        const core::string utf8 = text->ToUTF8();
        // One byte more than the text for the closing zero: "abc" takes 4. A failed allocation
        // gives null, as a null text does.
        char* copy = static_cast<char*>(MallocWithLabel(utf8.size() + 1, 1, kMemScriptManager));
        if (copy != nullptr)
            memcpy(copy, utf8.c_str(), utf8.size() + 1);
        return copy;
    }
}

namespace Scripting
{
    void NativeUnhandledExceptionHandler(const Ref<String>& typeName, const Ref<String>& message, const Ref<String>& stackTrace)
    {
        if (!CurrentThreadIsMainThread())
            return;
        CrashReportRecord& record = GetCrashReportRecord();
        record.exceptionTypeName = CopyForever(typeName);
        record.exceptionMessage = CopyForever(message);
        record.exceptionStackTrace = CopyForever(stackTrace);
        // Set last, after the three texts are in place.
        record.hasUnhandledScriptException = true;
        // A trap hands the process to the crash capture at once.
        __builtin_trap();
    }
}
