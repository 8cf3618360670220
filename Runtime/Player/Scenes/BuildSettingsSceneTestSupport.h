#pragma once
// Tests of scene loads from script code: build settings naming two scenes
// ("Menu" at 0, "Level1" at 1) and a fresh runtime scene manager; queued
// loads never run and are dropped at the end.
#include <gtest/gtest.h>
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"

class BuildSettingsSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings->scenes.push_back(core::string("Assets/Scenes/Menu.tarvo"));
        settings->scenes.push_back(core::string("Assets/Scenes/Level1.tarvo"));
        settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
    }

    void TearDown() override
    {
        ReleasePreloadManager();
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
    }

    ScopedGlobalManager<BuildSettings> settings{ kBuildSettingsSlot, &TypeRecords::BuildSettings };
};
