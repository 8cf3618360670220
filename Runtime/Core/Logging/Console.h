#pragma once
// The console: standard output, or first a hook the application shell may
// install. Every line is flushed as soon as it is written.
#include <cstdarg>

enum ConsoleCategory
{
    kConsoleCategoryError = 0,
    kConsoleCategoryAssert = 1,
    kConsoleCategoryWarning = 2,
    kConsoleCategoryLog = 3,
    kConsoleCategoryPlain = 5
};

// Receives every console line first; returning true lets the line go on to
// standard output as well, false counts it as written.
typedef bool (*ConsoleHook)(int category, const char* format, va_list args);
void SetConsoleHook(ConsoleHook hook);

void VPrintToConsole(int category, const char* format, va_list args);
// Plain output that is not a log message.
void PrintToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintErrorToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintAssertToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintWarningToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLogToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints a long multi-line text line by line, skipping blank lines and
// cutting lines longer than maxLineLength (-1: 1023) characters.
void PrintLongTextToConsole(const char* text, int maxLineLength);
