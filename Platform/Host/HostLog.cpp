/*
 * Appends formatted lines to the log file and reports uncaught exceptions to an installed handler.
 * Log lines are written one at a time under a lock, and the file is opened and closed for each.
 * The exception path replaces the process's terminate handler once, describes the exception and
 * the stack in local buffers, calls the handler and then passes control to the earlier terminate
 * handler.
 */
#include "Platform/Host/HostLog.h"

#include <cstdio>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <mutex>
#include <typeinfo>
#include "Platform/Host/HostFiles.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

const char* GetHostLogPath()
{
    // Worked out once, on the first call; later changes to the Library folder are not noticed.
    static const core::string s_Path = [] {
        const char* library = GetLibraryPath();
        return library != nullptr ? JoinPath(core::string(library), kHostLogFileName) : core::string();
    }();
    return s_Path.c_str();
}

void HostLogv(const char* format, va_list args)
{
    static std::mutex s_Lock;
    const char* path = GetHostLogPath();
    if (path[0] == '\0')
        return;
    std::lock_guard<std::mutex> guard(s_Lock);
    static bool s_FolderMade = false;
    // The flag is guarded by s_Lock and stays false after a failure, so the next line tries again.
    if (!s_FolderMade)
        s_FolderMade = CreateFolderRecursive(GetLibraryPath());
    FILE* file = fopen(path, "a");
    if (file == nullptr)
        return;
    char line[4096];
    const int length = vsnprintf(line, sizeof(line), format, args);
    if (length > 0)
    {
        // vsnprintf returns the full length even when it cuts the text: for 5000 characters,
        // length is 5000 but only 4095 were stored before the terminating null.
        const size_t stored = static_cast<size_t>(length) < sizeof(line) ? static_cast<size_t>(length) : sizeof(line) - 1;
        fwrite(line, 1, stored, file);
        if (line[stored - 1] != '\n')
            fputc('\n', file);
    }
    fclose(file);
}

void HostLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    HostLogv(format, args);
    va_end(args);
}

void HostAssertionFailure(const char* text)
{
    ErrorString(text);
}

static HostUncaughtExceptionHandler s_Handler = nullptr;
static std::terminate_handler s_PreviousTerminate = nullptr;

static void DescribeCurrentException(char* name, size_t nameSize, char* reason, size_t reasonSize)
{
    snprintf(name, nameSize, "%s", "unknown");
    reason[0] = '\0';
    // Gives the type even when the thrown object does not derive from std::exception; it is null
    // when termination has no exception behind it, and the name then stays "unknown".
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr)
        return;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    snprintf(name, nameSize, "%s", status == 0 && demangled != nullptr ? demangled : type->name());
    free(demangled);
    try
    {
        // Throwing the exception again is how its message is reached; types outside std::exception
        // leave the reason empty.
        std::rethrow_exception(std::current_exception());
    }
    catch (const std::exception& exception)
    {
        snprintf(reason, reasonSize, "%s", exception.what());
    }
    catch (...)
    {
    }
}

static void OnTerminate()
{
    if (s_Handler != nullptr)
    {
        char name[256];
        char reason[1024];
        DescribeCurrentException(name, sizeof(name), reason, sizeof(reason));
        void* frames[64];
        const int count = backtrace(frames, 64);
        char** symbols = backtrace_symbols(frames, count);
        char stack[8192];
        size_t used = 0;
        stack[0] = '\0';
        // snprintf reports the untruncated length, so a cut line pushes used to the buffer size or
        // beyond, and this test then ends the loop before the remaining size could wrap around.
        for (int i = 0; symbols != nullptr && i < count && used < sizeof(stack); ++i)
        {
            const int written = snprintf(stack + used, sizeof(stack) - used, "%s\n", symbols[i]);
            if (written < 0)
                break;
            used += static_cast<size_t>(written);
        }
        free(symbols);
        // The three texts live in this stack frame, so the handler must copy whatever it wants to
        // keep.
        s_Handler(HostException{ name, reason, stack });
    }
    if (s_PreviousTerminate != nullptr)
        s_PreviousTerminate();
    abort();
}

HostUncaughtExceptionHandler HostGetUncaughtExceptionHandler()
{
    return s_Handler;
}

void HostSetUncaughtExceptionHandler(HostUncaughtExceptionHandler handler)
{
    s_Handler = handler;
    static bool s_Installed = false;
    // Installing again would hand back OnTerminate as the previous handler, and it would then call
    // itself without end. A later call only swaps s_Handler; null turns the report off but leaves
    // the hook in place.
    if (!s_Installed)
    {
        s_PreviousTerminate = std::set_terminate(&OnTerminate);
        s_Installed = true;
    }
}
