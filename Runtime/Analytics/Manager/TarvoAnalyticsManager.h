#pragma once
// TarvoAnalyticsManager (class 303, global manager slot 21): the global
// manager through which scripts reach analytics. It owns the analytics
// object, made at the first session start or the first script request. It
// serializes nothing beyond its base.
#include "Runtime/Analytics/Manager/TarvoAnalytics.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum { kTarvoAnalyticsManagerSlot = 21 };

class TarvoAnalyticsManager : public GlobalGameManager
{
public:
    TarvoAnalyticsManager(MemoryLabel label, ObjectCreationMode mode);
    ~TarvoAnalyticsManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    // Made and started when missing.
    TarvoEngine::Analytics::TarvoAnalytics* GetAnalytics();

private:
    static void OnSessionState(const void* manager, uint64_t state, uint64_t sessionId, uint64_t elapsedMs);

    TarvoEngine::Analytics::TarvoAnalytics* analytics = nullptr;
    bool subscribed = false;
};

// The manager in slot 21, or null.
TarvoAnalyticsManager* GetTarvoAnalyticsManager();
