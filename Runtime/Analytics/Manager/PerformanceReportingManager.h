#pragma once
// PerformanceReportingManager (class 305, global manager slot 24): how
// long the player took to start (startupTime, once a process) and each
// scene to load (sceneLoadingTime), sent through the connect client as
// perf.<name>.v1. Started with a session when the analytics or the
// performance reporting settings are on; the configuration's
// "performance" section switches it. It serializes nothing beyond its base.
#include <mutex>
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"
#include "Runtime/Serialization/Json/JsonTypes.h"

class AwakeAfterLoadQueue;
namespace TarvoEngine
{
namespace Connect
{
class ConfigSectionRegistry;
}
}

enum { kPerformanceReportingManagerSlot = 24 };

class PerformanceReportingManager : public GlobalGameManager
{
public:
    PerformanceReportingManager(MemoryLabel label, ObjectCreationMode mode);
    ~PerformanceReportingManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    void Start();
    void Stop();
    bool IsStarted() const { return started; }
    // A scene load's times (the scene-load-time callbacks).
    void ReportSceneLoad(const SceneLoadTimes& times, const char* sceneName);
    // The first scene-loaded notification after Start.
    void ReportStartup();

private:
    bool ConfigEnabled();
    static void OnSessionState(const void* self, uint64_t state, uint64_t sessionId, uint64_t elapsedMs);
    static void OnSceneLoadTimes(const void* self, const SceneLoadTimes& times, const char* sceneName);
    static void OnPerformanceSection(const void* self, const core::string& name, const JsonValue& section);
    static void OnGraphicsReady(const void* self);
    static void OnFirstSceneLoad(const void* self);
    static void OnSceneInit(const void* self, int32_t sceneHandle, AwakeAfterLoadQueue& queue, int32_t loadMode);
    static void OnSceneDone(const void* self, int32_t sceneHandle, AwakeAfterLoadQueue& queue, int32_t loadMode);
    void Subscribe(bool subscribe);

    bool started = false;
    bool subscribed = false;
    bool enabled = true;
    bool startupSent = false;
    double gfxDoneTime = 0;
    double assembliesDoneTime = 0;
    double domainDoneTime = 0;
    double firstSceneTime = 0;
    double sceneInitTime = 0;
    TarvoEngine::Connect::ConfigSectionRegistry* configSections = nullptr;
    std::mutex configMutex;
    bool configEnabled = true;
};

// The manager in slot 24, or null.
PerformanceReportingManager* GetPerformanceReportingManager();
