// The scene events reach script code through the bridge: a level loaded
// from script code runs the sceneLoaded handlers with its scene and mode,
// and what a handler raises is logged.
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Player/Loading/UnloadCurrentWorld.h"
#include "Runtime/Player/Scenes/BuildSettingsSceneTestSupport.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    using namespace TarvoEngine::SceneManagement;

    // The handlers are plain functions with no object to write to, so what they hear is gathered
    // in one process-wide list. Each test has to start with it empty.
    std::vector<std::string>& Heard()
    {
        static std::vector<std::string> s_Heard;
        return s_Heard;
    }

    // Writes the scene's handle and the mode as numbers: handle 7 with mode 0 becomes "7,0". The
    // next handler joins two handles with ">".
    void HearLoaded(Scene scene, LoadSceneMode mode) { Heard().push_back(std::to_string(scene.m_Handle) + "," + std::to_string(int(mode))); }
    void HearActive(Scene previous, Scene next) { Heard().push_back(std::to_string(previous.m_Handle) + ">" + std::to_string(next.m_Handle)); }
    void BreakOnUnload(Scene) { RaiseExceptionByName("System", "InvalidOperationException", "unload broke"); }

    // "level0", the build's first scene: one root GameObject, in memory.
    class SceneEventBridgeTest : public BuildSettingsSceneTest
    {
    protected:
        void SetUp() override
        {
            BuildSettingsSceneTest::SetUp();
            // The memory file system has to be there before the scene is written to its "mem:"
            // path, and it stays until TearDown releases it.
            GetFileSystem()->AcquireMemoryFileSystem();
            // A load asks for "level0"; the remap sends that request to the file written below.
            GetPersistentManager()->SetPathRemap(core::string("level0"), core::string(kStored));
            TestGameObjects objects;
            GameObject* root = objects.MakeGameObject("Root");
            TestGameObjects::BuildHierarchy(*root);
            root->SetActive(true);
            SerializedFileWriter writer;
            // The GameObject and its transform get the file's identifiers 1 and 2. Both are
            // written, since the root needs its transform in the loaded scene.
            writer.AddObject(*root, 1);
            writer.AddObject(*root->FindTransform(), 2);
            ASSERT_TRUE(writer.WriteToFile(kStored));
            Heard().clear();
        }

        // Undoes SetUp in an order that matters: the handlers go first so that finishing loads
        // call none, pending loads complete before the world is unloaded, and the file is closed
        // before the memory file system behind it is released.
        void TearDown() override
        {
            SceneManager::sceneLoaded = nullptr;
            GetPreloadManager().WaitForAllAsyncOperationsToComplete();
            {
                ConsoleCapture quiet;
                UnloadCurrentWorld();
            }
            GetPersistentManager()->UnloadFile(core::string("level0"), true);
            GetFileSystem()->ReleaseMemoryFileSystem();
            BuildSettingsSceneTest::TearDown();
        }

        // One preload step a frame until a scene is active; false after 20 s.
        static bool StepUntilASceneIsActive()
        {
            // A steady clock keeps the limit right when the system time changes. The limit turns a
            // load that never finishes into a failed test instead of a hang.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (GetRuntimeSceneManager()->GetActiveScene() == nullptr)
            {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                // Loading advances by these calls; the yield after each lets other threads run
                // between steps.
                GetPreloadManager().UpdatePreloading();
                std::this_thread::yield();
            }
            return true;
        }

        static constexpr const char* kStored = "mem:/scenes/level0";
        // As a member it is constructed before SetUp runs and destroyed after TearDown, so it
        // covers both.
        ScopedPersistentManager installed{ *GetPersistentManager() };
    };

    TEST_F(SceneEventBridgeTest, ALevelLoadedFromScriptsRunsTheSceneLoadedHandlers)
    {
        SceneManager::add_sceneLoaded(SceneManager::SceneLoadedAction::FromFunction(&HearLoaded));
        SceneManager::LoadScene(String::NewFromUTF8("Menu"));
        EXPECT_TRUE(Heard().empty()) << "the load completes in a later frame";
        ASSERT_TRUE(StepUntilASceneIsActive());
        // The handle is given out at run time, so the expected text is built from the active scene
        // instead of a fixed number.
        const int32_t loaded = GetRuntimeSceneManager()->GetActiveScene()->GetHandle();
        EXPECT_EQ(0, SceneManager::GetActiveScene().get_buildIndex());
        // Comparing the whole list also proves that the handler ran exactly once. The 0 after the
        // comma is the mode of a load that was asked for without one.
        EXPECT_EQ((std::vector<std::string>{ std::to_string(loaded) + ",0" }), Heard());
    }

    TEST(SceneEventBridge, AHandlersExceptionIsLoggedAndAWrongArgumentCountCallsNothing)
    {
        Heard().clear();
        SceneManager::add_sceneUnloaded(SceneManager::SceneUnloadedAction::FromFunction(&BreakOnUnload));
        SceneManager::add_activeSceneChanged(SceneManager::ActiveSceneChangedAction::FromFunction(&HearActive));
        ScriptingBridge* bridge = GetScriptingBridge();
        // No scene is loaded for these: the handlers only receive the numbers, so two different
        // values are enough to show which argument arrived where.
        const int32_t handles[] = { 4, 9 };
        {
            LogCapture log;
            // The last argument is how many of the integers to pass, so this one-scene event gets
            // handle 4 alone.
            bridge->InvokeEngineStaticMethodWithIntegers("SceneManager", "Internal_SceneUnloaded", handles, 1);
            log.ExpectMessage("InvalidOperationException: unload broke", kLogTypeException);
        }
        // This event takes two scenes but is given one integer, so the method must not be called
        // and the list stays empty.
        bridge->InvokeEngineStaticMethodWithIntegers("SceneManager", "Internal_ActiveSceneChanged", handles, 1);
        EXPECT_TRUE(Heard().empty());
        // The same call with both integers reaches the handler, which shows that the count alone
        // stopped the one before. The order is kept: previous 4, next 9.
        bridge->InvokeEngineStaticMethodWithIntegers("SceneManager", "Internal_ActiveSceneChanged", handles, 2);
        EXPECT_EQ((std::vector<std::string>{ "4>9" }), Heard());
        // The events are static and outlive the test, so handlers left in place would answer scene
        // changes in later tests.
        SceneManager::sceneUnloaded = nullptr;
        SceneManager::activeSceneChanged = nullptr;
    }
}
