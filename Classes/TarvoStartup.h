#pragma once
// Program entry and start-up: what runs before the application loop, when
// launching has finished (the engine without graphics), when the
// application first becomes active (graphics and the first scene), and when
// the process ends.
#include <cstdarg>
#include <cstdio>

class AsyncOperation;
class IHostApplicationDelegate;
struct HostException;

// The process entry's sequence: clock, shell, runtime, script modules,
// feature switches, broken pipes ignored, then the application loop with the
// delegate. Answers the exit status: 0; 2 for a malformed host option
// (nothing started); 1 when the first scene's files cannot be read (the run
// ends after the start, shutting down as usual). A start failure exits
// with 1 itself.
int TarvoMain(int argc, char** argv, IHostApplicationDelegate& delegate);

// Exception hook, version flags, console routing.
void TarvoInitShell();
void TarvoInitRuntime(int argc, char** argv);
// Kept in the start-up order where static script modules would register.
void RegisterScriptModules();
void RegisterFeatureSwitches();
bool IsGyroscopeFeatureEnabled();
bool IsStylusFeatureEnabled();

// Each start failure prints one console line and ends the process with 1.
void TarvoInitApplicationNoGraphics(const char* bundlePath);
void TarvoInitApplicationGraphics(bool forceDirectGraphics);
// A first scene whose files cannot be read ends the run (status 1). With
// the splash screen enabled the scene loads asynchronously with its
// activation held back, and the operation is kept.
void TarvoLoadApplication();
// The kept first-scene operation, null without one; released and
// forgotten once the scene activated.
AsyncOperation* GetFirstSceneOperation();
void ReleaseFirstSceneOperation();
// Engine shutdown. Runs once per start: the quit path and a later
// will-terminate both call it, and the second call does nothing.
void TarvoCleanup();
bool HasTarvoCleanupRun();

// Applies the default-orientation setting: 4 requests automatic rotation,
// 0-3 the orientations 1, 2, 4, 3; nothing without a screen manager.
void RequestDefaultScreenOrientation(int defaultScreenOrientation);

// Whether console lines should also reach the system log: true when the
// stream is not a file (a pipe or a terminal). Writes one newline to it.
bool ShouldRouteConsoleToSystemLog(FILE* stream);
bool TarvoLogHandler(int category, const char* format, va_list args);
void TarvoUncaughtExceptionHandler(const HostException& exception);
[[noreturn]] void TarvoCrashTrap();
