// The module registry, the module interfaces and the registration lists the
// test start-up installed.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/Modules/AbsentModules.h"
#include "Runtime/Objects/Modules/AudioModule.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"

namespace
{
    // Overrides nothing, as the tests compare only the address of its one instance.
    class TestAudio : public IAudio
    {
    };

    TestAudio s_TestAudio;
    int32_t s_ModuleRegistrations = 0;
    int32_t s_PerModuleRuns = 0;
    int32_t s_AfterRegistrationRuns = 0;
    ModuleCallbackRegistry* s_AfterRegistrationArgument = nullptr;

    void InitializeTestAudio() { SetIAudio(&s_TestAudio); }
    void CleanupTestAudio() { SetIAudio(nullptr); }
    void PerModuleTestAudio() { ++s_PerModuleRuns; }

    // A module's registration function: one callback in each of the three lists.
    void RegisterTestAudioModule()
    {
        ++s_ModuleRegistrations;
        // The callbacks go to the process-wide registry, even when EnsureModulesRegistered was
        // called with a local one.
        ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
        registry.initialize.Register(&InitializeTestAudio);
        registry.perModule.Register(&PerModuleTestAudio);
        registry.cleanup.Register(&CleanupTestAudio);
    }

    void AfterRegistration(ModuleCallbackRegistry& registry)
    {
        ++s_AfterRegistrationRuns;
        s_AfterRegistrationArgument = &registry;
    }

    // The null second entry makes CallRegisterAllInternalCalls do nothing while these lists are
    // set.
    const RegistrationLists kTestLists = { &RegisterTestAudioModule, nullptr };

    // Swaps in the test lists for one test and afterwards undoes what they registered.
    class ModuleRegistration : public ::testing::Test
    {
    protected:
        void SetUp() override { m_Previous = SetRegistrationLists(&kTestLists); }
        void TearDown() override
        {
            SetRegistrationLists(m_Previous);
            ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
            // The process-wide registry outlives the test, so callbacks left here would still be
            // run by later users of its lists.
            registry.initialize.Unregister(&InitializeTestAudio);
            registry.perModule.Unregister(&PerModuleTestAudio);
            registry.cleanup.Unregister(&CleanupTestAudio);
            // Covers a test that stopped after initialise and before cleanup, which would leave
            // the interface pointing at the test object.
            SetIAudio(nullptr);
        }

        const RegistrationLists* m_Previous = nullptr;
    };
}

TEST_F(ModuleRegistration, RegistersOnceAndRunsTheAfterRegistrationListOnceWithTheRegistry)
{
    s_ModuleRegistrations = 0;
    s_AfterRegistrationRuns = 0;
    // A local registry starts with registered false, whatever start-up did to the process-wide
    // one.
    ModuleCallbackRegistry registry;
    registry.afterRegistration.Register(&AfterRegistration);
    EnsureModulesRegistered(registry);
    // Returns at the flag, so both counters stay at 1.
    EnsureModulesRegistered(registry);
    EXPECT_EQ(1, s_ModuleRegistrations);
    EXPECT_EQ(1, s_AfterRegistrationRuns);
    // Equal addresses show that the callback received the registry itself and not a copy.
    EXPECT_EQ(&registry, s_AfterRegistrationArgument);
    EXPECT_TRUE(registry.registered);
}

TEST_F(ModuleRegistration, InitialiseSetsTheInterfaceAndCleanupClearsIt)
{
    ModuleCallbackRegistry registry;
    EnsureModulesRegistered(registry);
    ModuleCallbackRegistry& modules = GetModuleCallbackRegistry();
    // Registration only stores the callbacks; the interface stays null until the initialise list
    // runs.
    ASSERT_EQ(nullptr, GetIAudio());
    modules.initialize.Invoke();
    EXPECT_EQ(&s_TestAudio, GetIAudio());
    modules.cleanup.Invoke();
    EXPECT_EQ(nullptr, GetIAudio());
}

TEST(ModuleInterfaces, ModulesThisSystemLacksAreNull)
{
    EXPECT_EQ(nullptr, GetITerrainManager());
    EXPECT_EQ(nullptr, GetIOcclusionCulling());
    EXPECT_EQ(nullptr, GetIVRDevice());
}

// The start-up lists registered the object model's and the script bridge's
// calls; each resolves by its full name.
TEST(RegistrationLists, StartupRegisteredTheInternalCallsOfEveryLibrary)
{
    // A set suffices, since the check below asks only whether a name is present: count gives 1 or
    // 0.
    std::set<std::string> names;
    // The lambda captures nothing; the set reaches it through the context pointer.
    InternalCalls::ForEach([](const InternalCallEntry& entry, void* context) { static_cast<std::set<std::string>*>(context)->insert(entry.name); },
        &names);
    for (const char* name : { "TarvoEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject",
             "TarvoEngine.DebugLogHandler::Internal_Log(TarvoEngine.LogType,System.String,TarvoEngine.Object)" })
        EXPECT_EQ(1u, names.count(name)) << name;
}
