#pragma once
// Test doubles for the shell: a player entry that records the calls it gets
// and holds the pause state, installed for its scope; rendering-API probes
// that answer from a table; a frame counter; a component that logs the
// pause messages it receives.
#include <string>
#include <vector>
#include "Classes/PlayerEntry.h"
#include "Classes/ShellGraphics.h"
#include "Classes/TarvoAppController.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"

class RecordingPlayerEntry : public IPlayerEntry
{
public:
    RecordingPlayerEntry() : m_Previous(GetPlayerEntryPtr()) { SetPlayerEntry(this); }
    ~RecordingPlayerEntry() override { SetPlayerEntry(m_Previous); }

    void InitializeProcess() override { calls.push_back("InitializeProcess"); }
    bool InitEngineNoGraphics(const char*, const char*) override { calls.push_back("InitEngineNoGraphics"); return engineStarts; }
    bool InitEngineGraphics() override { calls.push_back("InitEngineGraphics"); return graphicsStarts; }
    AsyncOperation* LoadFirstScene(bool async, bool&) override
    {
        calls.push_back(async ? "LoadFirstScene async" : "LoadFirstScene");
        return async ? firstSceneOperation : nullptr;
    }
    bool StartFilesReportedCorrupt() const override { return false; }
    void SetPause(int32_t state, bool) override { pause = state; calls.push_back("SetPause " + std::to_string(state)); }
    int32_t GetPause() const override { return pause; }
    void SetFocus(bool focus) override { calls.push_back(focus ? "SetFocus true" : "SetFocus false"); }
    void LowMemory() override { calls.push_back("LowMemory"); }
    bool Cleanup(bool) override { calls.push_back("Cleanup"); return true; }
    void CleanupProcess() override { calls.push_back("CleanupProcess"); }
    // A splash that finishes when the test says so.
    bool IsSplashScreenEnabled() override { return splashEnabled; }
    void BeginSplashScreen() override { calls.push_back("BeginSplashScreen"); }
    bool UpdateSplashScreen() override { return !splashEnabled || splashFinished; }
    bool IsSplashScreenFading() override { return splashFading || splashFinished; }
    void BeginSplashScreenFade() override { calls.push_back("BeginSplashScreenFade"); splashFading = true; }
    void PauseSplashScreenTimer(bool paused) override { calls.push_back(paused ? "PauseSplashScreenTimer true" : "PauseSplashScreenTimer false"); }

    int Count(const std::string& call) const
    {
        int count = 0;
        for (const std::string& c : calls)
            count += c == call ? 1 : 0;
        return count;
    }

    std::vector<std::string> calls;
    int32_t pause = 0;
    bool engineStarts = true;
    bool graphicsStarts = true;
    bool splashEnabled = false;
    bool splashFinished = false;
    bool splashFading = false;
    // What an asynchronous first-scene load hands out (taken over by the
    // caller).
    AsyncOperation* firstSceneOperation = nullptr;

private:
    IPlayerEntry* m_Previous;
};

class TableProbes : public IRenderingAPIProbes
{
public:
    bool CreateGLESContext(int32_t api) override
    {
        calls.push_back("gles" + std::to_string(api));
        return api == 2 ? gles2 : gles3;
    }
    bool OpenMetalBundle() override { calls.push_back("open"); return true; }
    bool CreateMetalDevice() override { calls.push_back("device"); return metalDevice; }
    void UnloadMetalBundle() override { calls.push_back("unload"); }

    bool gles2 = true;
    bool gles3 = true;
    bool metalDevice = false;
    std::vector<std::string> calls;
};

// Counts engine frames through a player-loop step of its own; a test may
// act at a given frame, or in every frame.
struct FrameCounter
{
    static inline int frames = 0;
    static inline int actAtFrame = -1;
    static inline void (*action)() = nullptr;
    static inline void (*eachFrame)() = nullptr;
    PlayerLoopFunction previous;

    FrameCounter() : previous(GetPlayerLoopCallbacks().steps[kPlayerLoopConnectClientUpdateSlot])
    {
        frames = 0;
        actAtFrame = -1;
        action = nullptr;
        eachFrame = nullptr;
        GetPlayerLoopCallbacks().steps[kPlayerLoopConnectClientUpdateSlot] = &Step;
    }
    ~FrameCounter() { GetPlayerLoopCallbacks().steps[kPlayerLoopConnectClientUpdateSlot] = previous; }
    static void Step()
    {
        ++frames;
        if (eachFrame != nullptr)
            eachFrame();
        if (frames == actAtFrame && action != nullptr)
            action();
    }
};

// Runs the host application with "-frames" frames.
inline int RunApplication(TarvoAppController& controller, const char* frames)
{
    const char* arguments[] = { "player", "-frames", frames };
    return HostApplicationMain(3, arguments, controller);
}

// Class ID 90800, base Component: logs the value of every
// "OnApplicationPause" it receives.
class PauseMessageLog : public Tarvo::Component
{
public:
    PauseMessageLog(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    std::vector<bool> received;

private:
    friend void RegisterTestClasses();
    static TypeRecord s_TypeRecord;
};

// An active game object with a PauseMessageLog; objects destroys both.
inline PauseMessageLog* MakePauseListener(TestGameObjects& objects)
{
    GameObject* listener = objects.MakeGameObject("Listener");
    TestGameObjects::BuildHierarchy(*listener);
    listener->SetActive(true);
    return objects.AddComponent<PauseMessageLog>(*listener);
}
