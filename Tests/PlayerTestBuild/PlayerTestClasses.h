#pragma once
// Classes that only the player's tests and its test build register (IDs
// from 90900): a component that cancels every quit, two witnesses of the
// shutdown passes that write what they see when they are destroyed, the
// network probe, and the light probes of the probe-lit scene.
#include <cstdio>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Lighting/Probes/LightProbeTestSupport.h"
#include "Tests/PlayerTestBuild/NetworkProbe.h"

// Script code's way to refuse a quit: it clears both quit-request bytes in
// "OnApplicationQuit".
class QuitCanceller : public Tarvo::Component
{
public:
    QuitCanceller(MemoryLabel label, ObjectCreationMode mode) : Tarvo::Component(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }

    static void InitializeClass()
    {
        GetMessageHandler().RegisterMessageCallback(s_TypeRecord, EngineMessages::OnApplicationQuit,
            [](Object*, int32_t, const MessageData&) {
                ++s_Calls;
                if (InputManager* input = GetInputManager())
                    input->CancelQuit();
            },
            nullptr);
    }

    inline static TypeRecord s_TypeRecord = MakeUnregisteredTypeRecord();
    inline static int s_Calls = 0;
};

// Whether the player settings object is still alive and whether the input
// manager is still in the manager table.
inline void WriteShutdownWitness(const char* witness, int32_t playerSettingsID)
{
    const InstanceIDMap* map = GetInstanceIDMap();
    const bool settingsAlive = map != nullptr && playerSettingsID != 0 && map->Find(playerSettingsID) != nullptr;
    printf("%s destroyed: player settings %s, input manager %s\n", witness, settingsAlive ? "alive" : "gone",
        HasManager(kInputManagerSlot) ? "in the table" : "gone");
    fflush(stdout);
}

// Made with hide flag 4: kept through the first plain pass, destroyed by the
// second.
class ShutdownWitness : public Object
{
public:
    ShutdownWitness(MemoryLabel label, ObjectCreationMode) : Object(label) {}
    ~ShutdownWitness() override { WriteShutdownWitness("kept object", s_PlayerSettingsID); }
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }

    inline static TypeRecord s_TypeRecord = MakeUnregisteredTypeRecord();
    inline static int32_t s_PlayerSettingsID = 0;
};

// A manager outside the table: no pass before the last one takes it.
class ShutdownManagerWitness : public GameManager
{
public:
    ShutdownManagerWitness(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
    ~ShutdownManagerWitness() override { WriteShutdownWitness("manager outside the table", ShutdownWitness::s_PlayerSettingsID); }
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }

    inline static TypeRecord s_TypeRecord = MakeUnregisteredTypeRecord();
};

inline void RegisterPlayerTestClasses()
{
    RegisterTestClass<QuitCanceller>(QuitCanceller::s_TypeRecord, TypeRecords::Component, "QuitCanceller", 90900, &QuitCanceller::InitializeClass);
    RegisterTestClass<ShutdownWitness>(ShutdownWitness::s_TypeRecord, TypeRecords::Object, "ShutdownWitness", 90901);
    RegisterTestClass<ShutdownManagerWitness>(ShutdownManagerWitness::s_TypeRecord, TypeRecords::GameManager, "ShutdownManagerWitness", 90902);
    RegisterTestClass<NetworkProbe>(NetworkProbe::s_TypeRecord, TypeRecords::Component, "NetworkProbe", 90903, &NetworkProbe::InitializeClass);
    RegisterTestLightProbeClass();
}
