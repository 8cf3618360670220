#pragma once
// Test doubles for the shell: a player entry that records the calls it gets
// and holds the pause state, installed for its scope; rendering-API probes
// that answer from a table.
#include <string>
#include <vector>
#include "Classes/PlayerEntry.h"
#include "Classes/ShellGraphics.h"

class RecordingPlayerEntry : public IPlayerEntry
{
public:
    RecordingPlayerEntry() : m_Previous(GetPlayerEntryPtr()) { SetPlayerEntry(this); }
    ~RecordingPlayerEntry() override { SetPlayerEntry(m_Previous); }

    void InitializeProcess() override { calls.push_back("InitializeProcess"); }
    bool InitEngineNoGraphics(const char*, const char*) override { calls.push_back("InitEngineNoGraphics"); return engineStarts; }
    bool InitEngineGraphics() override { calls.push_back("InitEngineGraphics"); return graphicsStarts; }
    AsyncOperation* LoadFirstScene(bool async) override { calls.push_back(async ? "LoadFirstScene async" : "LoadFirstScene"); return nullptr; }
    void SetPause(int32_t state, bool) override { pause = state; calls.push_back("SetPause " + std::to_string(state)); }
    int32_t GetPause() const override { return pause; }
    void SetFocus(bool focus) override { calls.push_back(focus ? "SetFocus true" : "SetFocus false"); }
    void LowMemory() override { calls.push_back("LowMemory"); }
    bool Cleanup(bool) override { calls.push_back("Cleanup"); return true; }
    void CleanupProcess() override { calls.push_back("CleanupProcess"); }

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
