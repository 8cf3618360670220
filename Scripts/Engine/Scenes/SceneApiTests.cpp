// Scenes from script code: scene values, the active scene, build indices and
// the load forms over a fresh runtime scene manager.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Player/Scenes/BuildSettingsSceneTestSupport.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace TarvoEngine::SceneManagement;

    Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

    Scene SceneOf(int32_t handle)
    {
        Scene scene;
        scene.m_Handle = handle;
        return scene;
    }

    size_t LoadedSceneCount()
    {
        dynamic_array<TarvoScene*> scenes(kMemTempAlloc);
        GetRuntimeSceneManager()->GetLoadedScenes(scenes);
        return scenes.size();
    }

    using SceneApiTest = BuildSettingsSceneTest;

    TEST_F(SceneApiTest, ScenesEqualOnlyBoxedScenesOfTheirHandle)
    {
        const Scene scene = SceneOf(7);
        EXPECT_EQ(7, scene.get_handle());
        EXPECT_EQ(7, scene.GetHashCode());
        EXPECT_TRUE(scene.Equals(AsObject(SceneOf(7))));
        EXPECT_FALSE(scene.Equals(AsObject(SceneOf(8))));
        EXPECT_FALSE(scene.Equals(AsObject(int32_t(7))));
        EXPECT_FALSE(scene.Equals(nullptr));
    }

    TEST_F(SceneApiTest, TheActiveSceneAndBuildIndicesComeFromTheSceneManager)
    {
        EXPECT_EQ(0, SceneManager::GetActiveScene().get_handle());
        TarvoScene* active = GetRuntimeSceneManager()->CreateAndActivateEmptyScene();
        const Scene scene = SceneManager::GetActiveScene();
        EXPECT_EQ(active->GetHandle(), scene.get_handle());
        EXPECT_EQ(-1, scene.get_buildIndex()) << "an empty scene is not in the build";

        LogCapture log;
        SceneManager::LoadScene(Text("Level1"), LoadSceneMode::Additive);
        dynamic_array<TarvoScene*> scenes(kMemTempAlloc);
        GetRuntimeSceneManager()->GetLoadedScenes(scenes);
        ASSERT_EQ(2u, scenes.size());
        TarvoScene* loading = scenes[0] == active ? scenes[1] : scenes[0];
        EXPECT_EQ(1, SceneOf(loading->GetHandle()).get_buildIndex());
        EXPECT_EQ(-1, SceneOf(0).get_buildIndex());
    }

    TEST_F(SceneApiTest, EveryLoadFormAsksTheSceneManagerAndRefusalsAreOnlyLogged)
    {
        const char* const kInvalid = "Cannot load scene: Invalid scene name (empty string) and invalid build index -1";
        const char* const kNotInBuild = "Scene with build index: 5 couldn't be loaded because it has not been added to the build settings.\n"
                                        "To add a scene to the build settings use the menu File->Build Settings...";
        const struct
        {
            const char* form;
            void (*load)();
            const char* error; // null: the load is queued
        } cases[] = {
            { "LoadScene(\"\")", [] { SceneManager::LoadScene(Text("")); }, kInvalid },
            { "LoadScene(-1)", [] { SceneManager::LoadScene(-1); }, kInvalid },
            { "LoadScene(-1, Additive)", [] { SceneManager::LoadScene(-1, LoadSceneMode::Additive); }, kInvalid },
            { "LoadScene(5)", [] { SceneManager::LoadScene(5); }, kNotInBuild },
            { "LoadScene(\"Menu\")", [] { SceneManager::LoadScene(Text("Menu")); }, nullptr },
            { "LoadScene(1, Additive)", [] { SceneManager::LoadScene(1, LoadSceneMode::Additive); }, nullptr },
        };
        for (const auto& c : cases)
        {
            const size_t before = LoadedSceneCount();
            LogCapture log(LogCapture::kAllowErrors);
            c.load();
            if (c.error != nullptr)
                log.ExpectMessage(c.error, kLogTypeError);
            EXPECT_EQ(c.error != nullptr ? 0u : 1u, LoadedSceneCount() - before) << c.form;
            EXPECT_EQ(c.error != nullptr ? 1u : 0u, log.GetMessages().size()) << c.form;
        }
    }
}
