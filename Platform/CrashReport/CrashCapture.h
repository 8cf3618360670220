#pragma once
// The crash capture: handlers for the signals of a dying process (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP) on their own stack write a
// report to <caches>/CrashReports/<pid>.txt (opened owner-only at start-up,
// removed at a normal exit): the signal, the fault address, the stack, the
// graphics device, the build GUID, the session id and the script exception
// that nothing caught. Then the signal's default action ends the process.
// Only async-signal-safe calls run in the handler.

// False (and nothing installed) when the report file cannot be opened.
bool InstallCrashCapture(const char* cachesFolder);
// Closes and removes the report file (a normal exit).
void RemoveCrashReport();
