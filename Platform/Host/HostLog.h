#pragma once
// The host's system log: lines appended to one file in the Library folder
// (never to the terminal, which already shows the engine's own output), the
// assertion report and the uncaught-exception hook.
#include <cstdarg>

constexpr const char* kHostLogFileName = "HostLog.txt";

// Appends one line (a newline is added when the text lacks one). The file is
// created, with its folder, on first use; a line that cannot be written is
// dropped.
void HostLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void HostLogv(const char* format, va_list args);
// The log file's path (empty when there is no Library folder).
const char* GetHostLogPath();

// A programming error reported by the shell: the text is logged as an error
// and the program carries on.
void HostAssertionFailure(const char* text);

// An exception that nothing caught: its type name, its message and the stack
// at the point the program was ending.
struct HostException
{
    const char* name;
    const char* reason;
    const char* callStackSymbols;
};
typedef void (*HostUncaughtExceptionHandler)(const HostException& exception);
// Null until a handler is installed.
HostUncaughtExceptionHandler HostGetUncaughtExceptionHandler();
// Installs handler as what runs when the program ends for an uncaught
// exception; then the termination handler that was in place runs as before.
void HostSetUncaughtExceptionHandler(HostUncaughtExceptionHandler handler);
