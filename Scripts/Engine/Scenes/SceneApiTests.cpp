// Scenes from script code: scene values, the active scene, build indices,
// the load forms over a fresh runtime scene manager, and the scene events.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Player/Scenes/BuildSettingsSceneTestSupport.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Tests/Support/LogSink.h"

namespace SceneApiTests
{
    using namespace TarvoEngine::SceneManagement;

    Ref<String> SceneText(const char* text) { return String::NewFromUTF8(text); }

    Scene SceneOf(int32_t handle)
    {
        Scene scene;
        scene.m_Handle = handle;
        return scene;
    }

    // Scenes still being loaded are counted too, which lets the tests below see a queued load at
    // once.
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
        // The boxed integer holds the same four bytes as the scene, so only the class check can
        // tell them apart.
        EXPECT_FALSE(scene.Equals(AsObject(int32_t(7))));
        // A null argument must compare unequal and not raise.
        EXPECT_FALSE(scene.Equals(nullptr));
    }

    TEST_F(SceneApiTest, TheActiveSceneAndBuildIndicesComeFromTheSceneManager)
    {
        // Before any scene exists, the active scene is the value with handle 0.
        EXPECT_EQ(0, SceneManager::GetActiveScene().get_handle());
        TarvoScene* active = GetRuntimeSceneManager()->CreateAndActivateEmptyScene();
        const Scene scene = SceneManager::GetActiveScene();
        EXPECT_EQ(active->GetHandle(), scene.get_handle());
        EXPECT_EQ(-1, scene.get_buildIndex()) << "an empty scene is not in the build";

        LogCapture log;
        // Additive keeps the empty scene in the list, hence the two scenes expected below.
        SceneManager::LoadScene(SceneText("Level1"), LoadSceneMode::Additive);
        dynamic_array<TarvoScene*> scenes(kMemTempAlloc);
        GetRuntimeSceneManager()->GetLoadedScenes(scenes);
        ASSERT_EQ(2u, scenes.size());
        // The order of the list is not assumed: whichever entry is not the active scene is the one
        // being loaded.
        TarvoScene* loading = scenes[0] == active ? scenes[1] : scenes[0];
        // The build index is already known while the scene is still loading.
        EXPECT_EQ(1, SceneOf(loading->GetHandle()).get_buildIndex());
        EXPECT_EQ(-1, SceneOf(0).get_buildIndex());
    }

    // Runs each load form through one table and checks two effects per row: whether a scene was
    // added and whether an error was logged.
    TEST_F(SceneApiTest, EveryLoadFormAsksTheSceneManagerAndRefusalsAreOnlyLogged)
    {
        // Shared by the empty name and by index -1, since the message mentions both.
        const char* const kInvalid = "Cannot load scene: Invalid scene name (empty string) and invalid build index -1";
        const char* const kNotInBuild = "Scene with build index: 5 couldn't be loaded because it has not been added to the build settings.\n"
                                        "To add a scene to the build settings use the menu File->Build Settings...";
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no wrapper type.
        const struct
        {
            const char* form;
            void (*load)();
            const char* error; // null: the load is queued
        } cases[] = {
            { "LoadScene(\"\")", [] { SceneManager::LoadScene(SceneText("")); }, kInvalid },
            { "LoadScene(-1)", [] { SceneManager::LoadScene(-1); }, kInvalid },
            { "LoadScene(-1, Additive)", [] { SceneManager::LoadScene(-1, LoadSceneMode::Additive); }, kInvalid },
            { "LoadScene(5)", [] { SceneManager::LoadScene(5); }, kNotInBuild },
            { "LoadScene(\"Menu\")", [] { SceneManager::LoadScene(SceneText("Menu")); }, nullptr },
            { "LoadScene(1, Additive)", [] { SceneManager::LoadScene(1, LoadSceneMode::Additive); }, nullptr },
        };
        for (const auto& c : cases)
        {
            // Taken anew for each row, because queued scenes stay in the list: the "Menu" row adds
            // one and the last row adds another on top of it.
            const size_t before = LoadedSceneCount();
            // Created inside the loop so that the message count below covers this row alone.
            LogCapture log(LogCapture::kAllowErrors);
            c.load();
            if (c.error != nullptr)
                log.ExpectMessage(c.error, kLogTypeError);
            // The difference is unsigned: if a refused load removed a scene, it would wrap to a
            // huge number and still fail the comparison.
            EXPECT_EQ(c.error != nullptr ? 0u : 1u, LoadedSceneCount() - before) << c.form;
            // An accepted load must log nothing, and a refused one exactly one message.
            EXPECT_EQ(c.error != nullptr ? 1u : 0u, log.GetMessages().size()) << c.form;
        }
    }
}

namespace SceneApiTests
{
    using namespace TarvoEngine::SceneManagement;

    // What the scene events' handlers heard, in order.
    std::vector<std::string>& Heard()
    {
        // The handlers are plain functions with no object to write to, so they share this list. It
        // outlives each test, which is why SetUp clears it.
        static std::vector<std::string> s_Heard;
        return s_Heard;
    }

    // Writes handle and mode, so scene 3 loaded additively gives "A 3,1". The leading letter tells
    // the handlers apart when order is checked.
    void HearLoadedA(Scene scene, LoadSceneMode mode) { Heard().push_back("A " + std::to_string(scene.m_Handle) + "," + std::to_string(int(mode))); }
    void HearLoadedB(Scene scene, LoadSceneMode mode) { Heard().push_back("B " + std::to_string(scene.m_Handle) + "," + std::to_string(int(mode))); }
    // Used only as the handler that was never added, so "C" must not turn up in any expected list.
    void HearLoadedC(Scene, LoadSceneMode) { Heard().push_back("C"); }
    void HearUnloaded(Scene scene) { Heard().push_back("unloaded " + std::to_string(scene.m_Handle)); }
    void HearActive(Scene previous, Scene next) { Heard().push_back("active " + std::to_string(previous.m_Handle) + ">" + std::to_string(next.m_Handle)); }

    // Calls the Internal_ functions directly, so the events are tested without loading a scene.
    class SceneEventsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Heard().clear(); }
        // The events are static fields; a handler left in one would also be called in the next
        // test.
        void TearDown() override
        {
            SceneManager::sceneLoaded = nullptr;
            SceneManager::sceneUnloaded = nullptr;
            SceneManager::activeSceneChanged = nullptr;
        }

        // Found before the namespace's function of the same name inside these tests; both build
        // the same value.
        static Scene SceneOf(int32_t handle)
        {
            Scene scene;
            scene.m_Handle = handle;
            return scene;
        }
    };

    TEST_F(SceneEventsTest, EachEventCallsItsHandlersInOrderAndNothingWithoutOne)
    {
        using Loaded = SceneManager::SceneLoadedAction;
        // With no handler added, raising each event must simply do nothing.
        SceneManager::Internal_SceneLoaded(SceneOf(3), LoadSceneMode::Additive);
        SceneManager::Internal_SceneUnloaded(SceneOf(3));
        SceneManager::Internal_ActiveSceneChanged(SceneOf(0), SceneOf(3));
        EXPECT_TRUE(Heard().empty());

        // Kept in a variable because the same delegate is added twice and later removed.
        const Ref<Loaded> a = Loaded::FromFunction(&HearLoadedA);
        SceneManager::add_sceneLoaded(a);
        SceneManager::add_sceneLoaded(Loaded::FromFunction(&HearLoadedB));
        SceneManager::add_sceneLoaded(a);
        SceneManager::add_sceneUnloaded(SceneManager::SceneUnloadedAction::FromFunction(&HearUnloaded));
        SceneManager::add_activeSceneChanged(SceneManager::ActiveSceneChangedAction::FromFunction(&HearActive));
        SceneManager::Internal_SceneLoaded(SceneOf(3), LoadSceneMode::Additive);
        SceneManager::Internal_SceneUnloaded(SceneOf(4));
        SceneManager::Internal_ActiveSceneChanged(SceneOf(4), SceneOf(3));
        // A handler added twice is called twice, at both of its places in the order.
        EXPECT_EQ((std::vector<std::string>{ "A 3,1", "B 3,1", "A 3,1", "unloaded 4", "active 4>3" }), Heard());

        // Removal takes the last one; a handler never added changes nothing.
        SceneManager::remove_sceneLoaded(a);
        const Ref<Loaded> before = SceneManager::sceneLoaded.Get();
        SceneManager::remove_sceneLoaded(Loaded::FromFunction(&HearLoadedC));
        // Compares object identity: removing an unknown handler must leave the very same delegate
        // in the field, not an equal copy.
        EXPECT_EQ(before.GetObject(), SceneManager::sceneLoaded.Get().GetObject());
        Heard().clear();
        SceneManager::Internal_SceneLoaded(SceneOf(5), LoadSceneMode::Single);
        // Shows which A was removed: taking the first from A, B, A would have left B before A.
        EXPECT_EQ((std::vector<std::string>{ "A 5,0", "B 5,0" }), Heard());
    }

    // "Namespace.Class" of the script exception the body raises; "<none>".
    template<class Body>
    std::string RaisedClass(Body body)
    {
        // Stays in place when the body returns normally, so a missing exception shows up as a
        // readable mismatch.
        std::string raised = "<none>";
        try
        {
            body();
        }
        catch (Exception* exception)
        {
            raised = std::string(exception->GetClass()->nameSpace) + "." + exception->GetClass()->name;
        }
        // Clears the runtime's record of the exception caught above, so that it does not carry
        // over into the next script call.
        ScriptRuntime::SetExceptionInFlight(nullptr);
        return raised;
    }

    TEST_F(SceneEventsTest, AHandlerOfAnotherDelegateClassIsRefusedAndTheFieldKept)
    {
        using Loaded = SceneManager::SceneLoadedAction;
        // Typed as the field's class, yet of another delegate class.
        const Ref<Loaded> stranger = Ref<Loaded>::FromObject(SceneManager::ActiveSceneChangedAction::FromFunction(&HearActive).GetObject());
        // With the field empty there is nothing to combine with, so the refusal comes from the
        // cast to the field's class.
        EXPECT_EQ("System.InvalidCastException", RaisedClass([&] { SceneManager::add_sceneLoaded(stranger); }));
        EXPECT_TRUE(SceneManager::sceneLoaded.Get().IsNull());
        // Beside a handler, combining the two classes is refused first.
        SceneManager::add_sceneLoaded(Loaded::FromFunction(&HearLoadedA));
        // Holds the delegate from before the refused add; the identity check at the end proves
        // that the field was not replaced.
        const Ref<Loaded> before = SceneManager::sceneLoaded.Get();
        EXPECT_EQ("System.ArgumentException", RaisedClass([&] { SceneManager::add_sceneLoaded(stranger); }));
        EXPECT_EQ(before.GetObject(), SceneManager::sceneLoaded.Get().GetObject());
    }
}
