/*
 * Writes formatted text to standard output, offering it first to one process-wide hook that can
 * swallow it. The category printers gather their variable arguments and meet in VPrintToConsole.
 * The long-text printer sends its pieces through the plain printer, so the hook gets a separate
 * call for each piece. The hook pointer is loaded once per print, so a newly set hook takes effect
 * with a later print.
 */
#include "Runtime/Core/Logging/Console.h"
#include <atomic>
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Strings/CoreString.h"

// Written during start-up, read on every thread that prints.
static std::atomic<ConsoleHook> s_ConsoleHook{nullptr};

void SetConsoleHook(ConsoleHook hook)
{
    s_ConsoleHook.store(hook, std::memory_order_relaxed);
}

void VPrintToConsole(int category, const char* format, va_list args)
{
    if (ConsoleHook hook = s_ConsoleHook.load(std::memory_order_relaxed))
    {
        // The hook and vfprintf each consume the arguments.
        va_list hookArgs;
        va_copy(hookArgs, args);
        const bool passOn = hook(category, format, hookArgs);
        va_end(hookArgs);
        if (!passOn)
            return;
    }
    FILE* console = stdout;
    if (console == nullptr)
        return;
    vfprintf(console, format, args);
    fflush(console);
}

#define DEFINE_CONSOLE_PRINTER(name, category) \
    void name(const char* format, ...) \
    { \
        va_list args; \
        va_start(args, format); \
        VPrintToConsole(category, format, args); \
        va_end(args); \
    }

DEFINE_CONSOLE_PRINTER(PrintToConsole, kConsoleCategoryPlain)
DEFINE_CONSOLE_PRINTER(PrintErrorToConsole, kConsoleCategoryError)
DEFINE_CONSOLE_PRINTER(PrintAssertToConsole, kConsoleCategoryAssert)
DEFINE_CONSOLE_PRINTER(PrintWarningToConsole, kConsoleCategoryWarning)
DEFINE_CONSOLE_PRINTER(PrintLogToConsole, kConsoleCategoryLog)

#undef DEFINE_CONSOLE_PRINTER

static bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

void PrintLongTextToConsole(const char* text, int maxLineLength)
{
    // A zero length would never advance through the text.
    if (text == nullptr || maxLineLength == 0)
        return;
    const size_t maxLength = maxLineLength < 0 ? 1023 : static_cast<size_t>(maxLineLength);

    core::string piece(kMemString);
    // Without this skip strcspn would return 0 for leading line breaks and an empty line would be
    // printed.
    while (IsLineBreak(*text))
        ++text;
    while (*text != '\0')
    {
        const size_t lineLength = strcspn(text, "\r\n");
        // With a limit of 3, "abcdefg" leaves line lengths 7, 4 and 1 and gives the pieces abc,
        // def and g. Only at g does the piece reach the end of its line, so only then are line
        // breaks skipped.
        const size_t length = lineLength < maxLength ? lineLength : maxLength;
        piece.assign(text, length);
        // The text is an argument rather than the format, so percent signs in it print unchanged.
        PrintToConsole("%s\n", piece.c_str());
        text += length;
        if (length == lineLength)
            while (IsLineBreak(*text))
                ++text;
    }
}
