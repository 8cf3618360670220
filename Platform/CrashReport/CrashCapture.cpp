/*
 * Prepares at start-up all that a dying process needs to write a report: an open file, a separate
 * signal stack and a loaded unwinder. The handler then only writes through the open descriptor,
 * without allocating or formatting, and raises the signal again under its default action. The
 * state is static because a signal handler gets no argument of its own. s_ReportFile at -1 means
 * not installed, and both installing and removing test it.
 */
#include "Platform/CrashReport/CrashCapture.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Host/CrashReportRecord.h"

namespace
{
const int kCaughtSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP };
int s_ReportFile = -1;
char s_ReportPath[4096];
// The handlers' own stack, so a stack overflow is still reported.
alignas(16) char s_AlternateStack[64 * 1024];

// Loops because write may take only part of the text, and goes on after an interruption. Any other
// failure drops the rest, as a handler has nowhere to report it.
void WriteText(const char* text)
{
    if (text == nullptr)
        return;
    size_t left = strlen(text);
    while (left > 0)
    {
        const ssize_t written = write(s_ReportFile, text, left);
        if (written <= 0 && errno != EINTR)
            return;
        if (written > 0)
        {
            text += written;
            left -= static_cast<size_t>(written);
        }
    }
}

// Digits written backwards into a local buffer: no formatting call is
// async-signal-safe.
void WriteNumber(unsigned long long value, unsigned base)
{
    char digits[32];
    size_t at = sizeof(digits) - 1;
    digits[at] = '\0';
    do
    {
        digits[--at] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && at > 0);
    WriteText(digits + at);
}

void WriteField(const char* name, const char* value)
{
    WriteText(name);
    WriteText(value != nullptr ? value : "");
    WriteText("\n");
}

void OnFatalSignal(int signalNumber, siginfo_t* info, void*)
{
    WriteText("signal: ");
    WriteNumber(static_cast<unsigned>(signalNumber), 10);
    WriteText("\naddress: 0x");
    WriteNumber(reinterpret_cast<uintptr_t>(info != nullptr ? info->si_addr : nullptr), 16);
    WriteText("\nstack:\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), s_ReportFile);
    const CrashReportRecord& record = GetCrashReportRecord();
    WriteField("graphicsDeviceName: ", record.graphicsDeviceName.load());
    WriteField("buildGuid: ", record.buildGuid.load());
    WriteText("sessionId: ");
    WriteNumber(record.sessionId.load(), 10);
    WriteText("\n");
    // The exception fields are read only under this flag, so whoever sets it must fill them first.
    if (record.hasUnhandledScriptException)
    {
        WriteField("scriptExceptionType: ", record.exceptionTypeName);
        WriteField("scriptExceptionMessage: ", record.exceptionMessage);
        WriteField("scriptExceptionStackTrace: ", record.exceptionStackTrace);
    }
    fsync(s_ReportFile);
    // The default action ends the process with this signal once the
    // handler returns (the faulting instruction runs again).
    signal(signalNumber, SIG_DFL);
    // The signal is blocked while its handler runs, so this one stays pending until the return.
    raise(signalNumber);
}
} // namespace

bool InstallCrashCapture(const char* cachesFolder)
{
    // A second call while a report is open is refused, which keeps the first file and its
    // handlers.
    if (cachesFolder == nullptr || cachesFolder[0] == '\0' || s_ReportFile >= 0)
        return false;
    char folder[sizeof(s_ReportPath)];
    // snprintf returns the length it wanted, so a result of the buffer's size or more means a path
    // cut short.
    if (snprintf(folder, sizeof(folder), "%s/CrashReports", cachesFolder) >= static_cast<int>(sizeof(folder)))
        return false;
    // The result isn't needed: if the folder is neither there nor creatable, the next mkdir fails.
    mkdir(cachesFolder, 0700);
    if (mkdir(folder, 0700) != 0 && errno != EEXIST)
        return false;
    if (snprintf(s_ReportPath, sizeof(s_ReportPath), "%s/%ld.txt", folder, static_cast<long>(getpid())) >= static_cast<int>(sizeof(s_ReportPath)))
        return false;
    // Truncation empties a report left by an earlier process that had the same id.
    s_ReportFile = open(s_ReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (s_ReportFile < 0)
        return false;
    // Loads the unwinder now: its first use may allocate.
    void* warmUp[1];
    backtrace(warmUp, 1);
    stack_t stack = {};
    stack.ss_sp = s_AlternateStack;
    stack.ss_size = sizeof(s_AlternateStack);
    sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Handlers come last, once the file and the stack they use are ready.
    for (int signalNumber : kCaughtSignals)
        sigaction(signalNumber, &action, nullptr);
    atexit(&RemoveCrashReport);
    return true;
}

void RemoveCrashReport()
{
    // Makes a second call harmless, such as the atexit one after an explicit removal.
    if (s_ReportFile < 0)
        return;
    close(s_ReportFile);
    s_ReportFile = -1;
    unlink(s_ReportPath);
}
