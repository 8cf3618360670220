// What the bridge answers behind the object model's seam: the engine's
// static script calls and the shell's start of the runtime.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Mono/RegistrySlotSwapTestSupport.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Stands in for the engine's script classes: its static methods are put into registry slots,
    // so a test can see whether the bridge ran them.
    class NoticeDouble : public ScriptObject
    {
        TARVO_CLASS_NAMED(NoticeDouble, ScriptObject, "NoticeDouble", "Tests", "BridgeMapTests.dll")
    public:
        static void Count() { ++s_Count; }
        // Takes one object because InvokeEngineStaticMethod passes the argument's wrapper; Count
        // takes none, to suit the call without an argument.
        static void Throw(const Ref<ScriptObject>&) { RaiseExceptionByName("System", "InvalidOperationException", "notice broke"); }

        static int s_Count;
    };

    int NoticeDouble::s_Count = 0;

    const ScriptMethodInfo* Notice(const char* name)
    {
        // A static initialised by a lambda registers the class once, however many tests ask for a
        // method. The result is kept, so each later call reports a failed registration again.
        static const bool s_Registered = [] {
            ScriptRegistration r("BridgeMapTests.dll");
            r.Class<NoticeDouble>("Tests", "NoticeDouble").Method<&NoticeDouble::Count>("Count").Method<&NoticeDouble::Throw>("Throw");
            return r.GetErrorCount() == 0;
        }();
        EXPECT_TRUE(s_Registered);
        return Scripting::FindMethod("BridgeMapTests.dll", "Tests", "NoticeDouble", name);
    }

    TEST(ScriptingBridgeImplementation, EngineStaticCallsRunTheRegistrysMethodAndLogWhatItThrows)
    {
        ScriptFrameScope frame;
        ScriptingBridge* bridge = GetScriptingBridge();
        ASSERT_NE(nullptr, bridge);
        {
            RegistrySlotSwap swap(kEngineScript_Display_FireDisplaysUpdated, Notice("Count"));
            // The counter is static and outlives a test, so it is reset before the calls that are
            // counted.
            NoticeDouble::s_Count = 0;
            LogCapture log;
            bridge->InvokeEngineStaticMethodWithoutArgument("Display", "FireDisplaysUpdated");
            EXPECT_EQ(1, NoticeDouble::s_Count);
            // A name the registry does not know must do nothing: the count stays at 1 and the test
            // carries on.
            bridge->InvokeEngineStaticMethodWithoutArgument("Display", "NotInTheRegistry");
            EXPECT_EQ(1, NoticeDouble::s_Count);
        }
        // The first swap ended with the block above, so only this slot is replaced now.
        RegistrySlotSwap swap(kEngineScript_RectTransform_SendReapplyDrivenProperties, Notice("Throw"));
        GameObject* argument = CreateGameObject("Argument", {});
        ASSERT_NE(nullptr, argument);
        {
            LogCapture log;
            bridge->InvokeEngineStaticMethod("RectTransform", "SendReapplyDrivenProperties", *argument);
            // The exception has to end up in the log as type name, colon and message. That the
            // test goes on to destroy its object shows that it did not leave the bridge call.
            log.ExpectMessage("InvalidOperationException: notice broke", kLogTypeException);
        }
        DestroySingleObject(argument);
    }

    TEST(ScriptingBridgeImplementation, TheShellsStartPassesTheManagedFolderAndTheCommandLine)
    {
        // Both folders are runtime-wide settings that the call below overwrites. They are copied
        // first and put back at the end, so that later tests find the old values.
        const core::string config = ScriptRuntime::GetConfigFolder();
        const core::string data = ScriptRuntime::GetDataFolder();
        EXPECT_TRUE(GetScriptingBridge()->InitializeScriptRuntime("Bundle/Data/Managed"));
        EXPECT_STREQ("Bundle/Data/Managed", ScriptRuntime::GetConfigFolder().c_str());
        EXPECT_STREQ("Bundle/Data/Managed", ScriptRuntime::GetDataFolder().c_str());
        // An ASSERT, not an EXPECT, because argument 0 is read below and an empty command line
        // would have none.
        ASSERT_GT(GetCommandLineArgumentCount(), 0);
        EXPECT_EQ(GetCommandLineArgumentCount(), ScriptRuntime::GetCommandLineArgumentCount());
        EXPECT_STREQ(GetCommandLineArguments()[0], ScriptRuntime::GetCommandLineArgument(0));
        ScriptRuntime::SetConfigFolder(config.c_str());
        ScriptRuntime::SetDataFolder(data.c_str());
    }
}
