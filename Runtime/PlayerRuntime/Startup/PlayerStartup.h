#pragma once
// Bringing the engine up as the application shell asks: once per process,
// then everything that needs no graphics device, then everything that does,
// then the first scene; and taking the process down again. Main thread only.
// Every failure prints its console line and answers false.
#include "Runtime/Core/Strings/CoreString.h"

class PreloadManagerOperation;

// Once per process: main thread, the main thread's allocators, the file
// system and the process-initialisation callbacks registered before.
void PlayerInitializeProcess();
// Global managers and settings from the data folder.
bool PlayerInitEngineNoGraphics(const core::string& dataFolder, const core::string& applicationFolder);
// The shell has created the graphics device (or has none).
bool PlayerInitEngineGraphics();
// Asynchronous: the queued load (the caller's reference); synchronous: null
// once the scene is loaded, with filesRead (when given) telling whether its
// files could be read (the load logged each that could not).
PreloadManagerOperation* PlayerLoadFirstScene(bool asynchronous, bool* filesRead = nullptr);
// Whether a file of the start (the global managers' two, the first scene's
// two) was reported corrupt since the engine started: its damaged objects
// were dropped and the run went on. Kept after the shutdown.
bool PlayerStartFilesReportedCorrupt();
// Undoes PlayerInitializeProcess once, after PlayerCleanup.
void PlayerCleanupProcess();

// The engine start without graphics; always true here.
bool InitializeEngine();
// Runs its work once; always true.
bool InitializeEngineGraphics();
void CleanupEngineGraphics();
bool IsEngineGraphicsInitialized();
void SetupBuiltinResourcePaths(const core::string& applicationFolder);
PreloadManagerOperation* LoadFirstScene(bool asynchronous, bool* filesRead = nullptr);
