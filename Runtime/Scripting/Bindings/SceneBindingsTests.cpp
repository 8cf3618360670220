// The Scene and SceneManager internal calls over the runtime scene manager.
#include <gtest/gtest.h>
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/Player/Scenes/BuildSettingsSceneTestSupport.h"
#include "Runtime/Scripting/Bindings/AsyncOperationObjectTestSupport.h"
#include "Runtime/Scripting/Bindings/AsyncOperationObjects.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/SceneBindings.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Mirrors LoadSceneAsyncNameIndexInternal: name, build index, additive, mustCompleteNextFrame.
    // Change both together.
    typedef ScriptObject* LoadCall(ScriptObject*, int32_t, bool, bool);
    constexpr const char* kLoad = "TarvoEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System.String,System.Int32,System.Boolean,System.Boolean)";

    int32_t BuildIndexOf(int32_t handle) { return CallInternal<int32_t(int32_t)>("TarvoEngine.SceneManagement.Scene::GetBuildIndexInternal(System.Int32)", handle); }

    int32_t ActiveSceneHandle()
    {
        // The filler differs from 0, so a call that writes nothing cannot pass for the answer "no
        // scene".
        int32_t handle = -12345;
        CallInternal<void(int32_t*)>("TarvoEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(TarvoEngine.SceneManagement.Scene&)", &handle);
        return handle;
    }

    // Registers the calls on top of the base fixture, whose build settings supply the scenes that
    // the tests load.
    class SceneBindingsTest : public BuildSettingsSceneTest
    {
    protected:
        void SetUp() override
        {
            RegisterSceneBindings();
            BuildSettingsSceneTest::SetUp();
        }
    };

    // Mixes a scene from the build with an empty one made at run time, so that both kinds of build
    // index are read through handles.
    TEST_F(SceneBindingsTest, BuildIndicesAndTheActiveSceneAreReadByHandle)
    {
        // No scene is active yet, so the call has to write the 0 handle itself.
        EXPECT_EQ(0, ActiveSceneHandle());
        LoadSceneOperation* loading = GetRuntimeSceneManager()->LoadSceneAsync(core::string("Level1"), -1, true, false);
        ASSERT_NE(nullptr, loading);
        // Gives up the reference that LoadSceneAsync returned to its caller; this test does not
        // use the operation again.
        loading->Release();
        TarvoScene* active = GetRuntimeSceneManager()->CreateAndActivateEmptyScene();
        EXPECT_EQ(active->GetHandle(), ActiveSceneHandle());
        // The empty scene is loaded but has no place in the build, so it reads -1 just as an
        // unknown handle does.
        EXPECT_EQ(-1, BuildIndexOf(active->GetHandle()));

        dynamic_array<TarvoScene*> scenes(kMemTempAlloc);
        GetRuntimeSceneManager()->GetLoadedScenes(scenes);
        // The requested Level1 comes first in the list, followed by the empty scene.
        ASSERT_EQ(2u, scenes.size());
        EXPECT_EQ(1, BuildIndexOf(scenes[0]->GetHandle()));
        // No loaded scene has these handles.
        for (int32_t unknown : { 0, active->GetHandle() - 1000 })
            EXPECT_EQ(-1, BuildIndexOf(unknown)) << unknown;
    }

    // One load request by name or by index. The accepted loads further down reuse it with an empty
    // message, which they do not read.
    struct RefusedLoadCase
    {
        const char* name; // null: no name
        int32_t buildIndex;
        const char* message;
    };

    // Covers an unknown name, an index outside the build, and neither a name nor an index.
    TEST_F(SceneBindingsTest, ARefusedLoadIsLoggedByTheSceneManagerAndGivesNull)
    {
        const RefusedLoadCase cases[] = {
            { "Unknown", -1,
                "Scene 'Unknown' couldn't be loaded because it has not been added to the build settings or the AssetBundle has not been loaded.\n"
                "To add a scene to the build settings use the menu File->Build Settings..." },
            { nullptr, 5, "Scene with build index: 5 couldn't be loaded because it has not been added to the build settings.\n"
                          "To add a scene to the build settings use the menu File->Build Settings..." },
            { nullptr, -1, "Cannot load scene: Invalid scene name (empty string) and invalid build index -1" },
        };
        for (const RefusedLoadCase& c : cases)
        {
            LogCapture log;
            ScriptObject* name = c.name != nullptr ? ToScriptObject(Scripting::NewString(c.name)) : nullptr;
            EXPECT_EQ(nullptr, CallInternal<LoadCall>(kLoad, name, c.buildIndex, false, false)) << c.message;
            log.ExpectMessage(c.message, kLogTypeError);
            // Exactly one message shows that the binding adds no error of its own to the
            // manager's.
            EXPECT_EQ(1u, log.GetMessages().size()) << c.message;
        }
    }

    // Loads once by name with index -1 and once by index with a null name, then follows the
    // operation's reference count.
    TEST_F(SceneBindingsTest, ALoadOfASceneInTheBuildHandsItsOperationToANewObject)
    {
        for (const RefusedLoadCase& c : { RefusedLoadCase{ "Menu", -1, "" }, RefusedLoadCase{ nullptr, 1, "" } })
        {
            ScriptObject* name = c.name != nullptr ? ToScriptObject(Scripting::NewString(c.name)) : nullptr;
            ScriptObject* object = CallInternal<LoadCall>(kLoad, name, c.buildIndex, true, false);
            ASSERT_NE(nullptr, object) << c.buildIndex;
            EXPECT_EQ(GetEngineScriptClasses().Class(kEngineScript_AsyncOperation), object->GetClass());
            AsyncOperation* operation = Scripting::GetAsyncOperationOfObject(ToScriptingObject(object));
            ASSERT_NE(nullptr, operation);
            // The binding passes on the reference it received. Had it kept one for itself, the
            // count would be 3 and the operation would outlive its users.
            EXPECT_EQ(2, operation->GetRefCount()) << "the object's and the queue's";
            // Destroying the object drops one reference. The operation can still be read
            // afterwards because the queue holds the other.
            DestroyAsyncOperationObject(object);
            EXPECT_EQ(1, operation->GetRefCount()) << "the queue's";
        }
    }
}
