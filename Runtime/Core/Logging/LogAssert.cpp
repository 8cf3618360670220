// Interim console logger; the full logging path replaces it.
#include "Runtime/Core/Logging/LogAssert.h"
#include <cstdarg>
#include <cstdio>

void LogMessage(const char* message, int32_t, const char*, int32_t, int32_t, int32_t, int32_t, void*)
{
    fprintf(stdout, "%s\n", message);
    fflush(stdout);
}

void PrintToConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(stdout, format, args);
    va_end(args);
    fflush(stdout);
}
