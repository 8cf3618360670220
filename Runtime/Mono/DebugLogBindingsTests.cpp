/*
 * Makes the logging and line-drawing calls as script code would, through ICall objects named by
 * signature, and checks what reaches the log. A recording stack-trace provider copies each entry's
 * mode, context ID and location into one shared record, while a LogCapture collects the messages.
 * The record holds just the latest entry, so expectations read it straight after the call they
 * concern.
 */
#include "Runtime/Mono/DebugLogBindings.h"

#include <gtest/gtest.h>
#include <thread>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/BridgeTestClasses.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/StackTraceProviderScope.h"

namespace
{
    // What the log hands its stack-trace provider: mode, context and location.
    struct SeenEntry
    {
        // The tests expect neither -1 as a mode nor as an ID, so a record that was never written
        // fails the comparison.
        int32_t mode = -1;
        int32_t instanceID = -1;
        std::string file;
        int32_t line = 0;
    };

    // One record serves the whole process and is not reset between tests, so old values stay until
    // the next entry overwrites them.
    SeenEntry& Seen()
    {
        static SeenEntry s_Seen;
        return s_Seen;
    }

    // Copies the file name into a std::string, so the record does not depend on the log's own
    // string after the call returns. The other text parameters are left untouched.
    void RecordingProvider(const core::string&, core::string&, core::string&, int32_t, core::string& file, int32_t* line, int32_t mode, int32_t instanceID)
    {
        Seen() = SeenEntry{mode, instanceID, file.c_str(), *line};
    }

    struct ProviderScope : StackTraceProviderScope
    {
        ProviderScope() : StackTraceProviderScope(&RecordingProvider) {}
    };

    using InternalLogCall = ICall<void(int32_t, Ref<String>, Ref<ScriptObject>)>;
    // Built on first use instead of during static initialisation, then shared by the tests.
    InternalLogCall& InternalLog()
    {
        static InternalLogCall s_Call{"TarvoEngine.DebugLogHandler::Internal_Log(TarvoEngine.LogType,System.String,TarvoEngine.Object)"};
        return s_Call;
    }

    struct ModeCase
    {
        int32_t logType;
        int32_t mode;
    };

    TEST(DebugLogBindings, InternalLogModeByLogTypeAndItsOwnLocation)
    {
        ScriptFrameScope frame;
        ProviderScope provider;
        // The expected modes include the bit that suppresses the script file and line: type 3 is
        // 0x400 | 0x4000 = 0x4400. Type 7 lies past the mode table and must match type 1.
        const ModeCase cases[] = {{0, 0x4100}, {1, 0x204000}, {2, 0x4200}, {3, 0x4400}, {4, 0x24000}, {7, 0x204000}};
        for (const ModeCase& c : cases)
        {
            // Some of these types are errors, so the capture has to allow them. A new capture for
            // each case keeps the expected message count at one.
            LogCapture log(LogCapture::kAllowErrors);
            InternalLog()(c.logType, String::NewFromUTF8("from script"), nullptr);
            EXPECT_EQ(c.mode, Seen().mode) << c.logType;
            EXPECT_EQ(0, Seen().instanceID) << c.logType;
            // This is the binding's fixed line constant, not the position of its code, so the two
            // numbers have to change together.
            EXPECT_EQ(51, Seen().line) << c.logType;
            // Relative to the source root, wherever the tree and the build are.
            EXPECT_EQ("Runtime/Mono/DebugLogBindings.cpp", Seen().file);
            ASSERT_EQ(1u, log.GetMessages().size());
            EXPECT_EQ("from script", log.GetMessages()[0].message);
        }
    }

    TEST(DebugLogBindings, DrawLineResolvesWithTheValueTwinsAndLogsNothing)
    {
        ScriptFrameScope frame;
        static ICall<void(Vector3f*, Vector3f*, ColorRGBAf*, float, bool)> s_DrawLine{
            "TarvoEngine.Debug::INTERNAL_CALL_DrawLine(TarvoEngine.Vector3&,TarvoEngine.Vector3&,TarvoEngine.Color&,System.Single,System.Boolean)"};
        LogCapture log;
        Vector3f start(0, 0, 0);
        Vector3f end(1, 2, 3);
        ColorRGBAf color(1, 1, 1, 1);
        // The three by-reference arguments are passed as addresses, matching the pointer
        // parameters of the native function.
        s_DrawLine(&start, &end, &color, 0.0f, true);
        EXPECT_TRUE(log.GetMessages().empty());
    }

    TEST(DebugLogBindings, ALiveContextGivesItsInstanceIDOnlyOnTheMainThread)
    {
        ScriptFrameScope frame;
        EnsureEngineScriptRegistry();
        BridgeTests::EnsureRegistered();
        GameObject* gameObject = CreateGameObject("Context", {});
        ASSERT_NE(nullptr, gameObject);
        // The Ref is kept for all three blocks below, because the worker thread passes the same
        // wrapper as the main thread.
        Ref<ScriptObject> context = RefTo(ToScriptObject(Scripting::GetScriptingWrapper(gameObject)));
        ProviderScope provider;
        {
            LogCapture log;
            InternalLog()(3, String::NewFromUTF8("main"), context);
            EXPECT_EQ(gameObject->GetInstanceID(), Seen().instanceID);
        }
        {
            LogCapture log(LogCapture::kAllowErrors);
            static ICall<void(Ref<Exception>, Ref<ScriptObject>)> s_LogException{
                "TarvoEngine.DebugLogHandler::Internal_LogException(System.Exception,TarvoEngine.Object)"};
            s_LogException(NewExceptionByName("System", "ArgumentException", "thrown"), context);
            ASSERT_EQ(1u, log.GetMessages().size());
            // The text is the exception's short type name and its message; the System namespace is
            // left out.
            EXPECT_EQ("ArgumentException: thrown", log.GetMessages()[0].message);
            EXPECT_EQ(kLogTypeException, log.GetMessages()[0].type);
        }
        {
            LogCapture log;
            std::thread worker([&] {
                // The thread is attached before it creates a string or makes the call. The inner
                // braces end the access scope before the thread detaches.
                ScriptRuntime::AttachCurrentThread();
                {
                    ScriptAccessScope access;
                    InternalLog()(3, String::NewFromUTF8("worker"), context);
                }
                ScriptRuntime::DetachCurrentThread();
            });
            // Joining first makes the worker's write to the shared record visible to the read
            // below, without a lock. If the worker's entry never arrived, the ID recorded on the
            // main thread would still be there and the check would fail.
            worker.join();
            EXPECT_EQ(0, Seen().instanceID);
        }
        // Destroyed only now, since the worker used its wrapper until the join.
        DestroySingleObject(gameObject);
    }
}
