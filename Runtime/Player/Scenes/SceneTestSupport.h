#pragma once
// Scene tests run against a fresh runtime scene manager, a manager table
// with its classes (the per-scene managers RenderSettings and
// LightmapSettings made by test factories), build settings naming two
// scenes and the process-wide persistent manager installed. Everything is
// restored afterwards.
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Scenes/SceneTestClasses.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"

class SceneManagerTest : public testing::Test
{
protected:
    static constexpr const char* kMenuScene = "Assets/Scenes/Menu.tarvo";
    static constexpr const char* kLevelScene = "Assets/Scenes/Level1.tarvo";

    SceneManagerTest()
    {
        m_SavedTable = GetManagerTable();
        GetManagerTable() = ManagerTable{};
        InitializeManagerTableClasses();
        m_SavedFactories[0] = TypeRecords::RenderSettings.factory;
        m_SavedFactories[1] = TypeRecords::LightmapSettings.factory;
        TypeRecords::RenderSettings.factory = &ObjectFactoryOf<TestRenderSettings>;
        TypeRecords::LightmapSettings.factory = &ObjectFactoryOf<TestLightmapSettings>;
        m_BuildSettings = static_cast<BuildSettings*>(Object::Produce(&TypeRecords::BuildSettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_BuildSettings->scenes.push_back(core::string(kMenuScene));
        m_BuildSettings->scenes.push_back(core::string(kLevelScene));
        m_BuildSettings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        SetManager(kBuildSettingsSlot, m_BuildSettings);
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
    }

    ~SceneManagerTest() override
    {
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        // Later tests get a preload manager whose thread has not started.
        ReleasePreloadManager();
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
        DestroySingleObject(m_BuildSettings);
        TypeRecords::RenderSettings.factory = m_SavedFactories[0];
        TypeRecords::LightmapSettings.factory = m_SavedFactories[1];
        GetManagerTable() = m_SavedTable;
    }

    RuntimeSceneManager& Scenes() { return *GetRuntimeSceneManager(); }

    // Polls the preload manager once a frame until the operation is done;
    // false when it never is.
    static bool PollUntilDone(const PreloadManagerOperation& operation)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!operation.IsDone())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            GetPreloadManager().UpdatePreloading();
            std::this_thread::yield();
        }
        return true;
    }

private:
    ScopedPersistentManager m_Installed{ *GetPersistentManager() };
    ManagerTable m_SavedTable;
    ObjectFactory m_SavedFactories[2];
    BuildSettings* m_BuildSettings;
};
