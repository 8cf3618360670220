#pragma once
// The player's start-up, pause and shutdown entry points as the shell calls
// them, behind one interface that the player installs. The program installs
// its own until the player provides the full set; tests install a recording
// double.
#include <cstdint>

class AsyncOperation;

class IPlayerEntry
{
public:
    virtual ~IPlayerEntry() = default;

    // Process-wide engine runtime: memory, files, threads; records the
    // calling thread as the main thread.
    virtual void InitializeProcess() = 0;
    // Global managers and settings from the data folder; false after logging
    // its own reason.
    virtual bool InitEngineNoGraphics(const char* dataFolder, const char* applicationFolder) = 0;
    virtual bool InitEngineGraphics() = 0;
    // Synchronous: null, with filesRead set to whether the scene's files
    // could be read (the load logged each that could not); asynchronous: a
    // new operation the caller releases, filesRead untouched.
    virtual AsyncOperation* LoadFirstScene(bool async, bool& filesRead) = 0;
    // Whether the global managers' or the first scene's files were reported
    // corrupt while read (what was damaged was dropped; the run went on).
    virtual bool StartFilesReportedCorrupt() const = 0;
    // 0 running, 2 paused (the engine knows other values too).
    virtual void SetPause(int32_t state, bool notify) = 0;
    virtual int32_t GetPause() const = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual void LowMemory() = 0;
    // False when the shutdown was refused.
    virtual bool Cleanup(bool force) = 0;
    virtual void CleanupProcess() = 0;

    // The engine's start-up splash screen: whether the player settings ask
    // for it, its start, one step of it (true once it finished, or when it
    // is disabled), whether it passed its logos (fading or finished), its
    // fade-out, and its timer paused or resumed.
    virtual bool IsSplashScreenEnabled() = 0;
    virtual void BeginSplashScreen() = 0;
    virtual bool UpdateSplashScreen() = 0;
    virtual bool IsSplashScreenFading() = 0;
    virtual void BeginSplashScreenFade() = 0;
    virtual void PauseSplashScreenTimer(bool paused) = 0;
};

// Null until installed.
IPlayerEntry* GetPlayerEntryPtr();
IPlayerEntry& GetPlayerEntry();
void SetPlayerEntry(IPlayerEntry* entry);
