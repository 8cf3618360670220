#include "Runtime/Mono/ScriptExceptionLogging.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/RegistrySlotSwapTestSupport.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Stand-ins for StackTraceUtility's methods, swapped into the registry.
    class TraceDouble : public ScriptObject
    {
        TARVO_CLASS_NAMED(TraceDouble, ScriptObject, "TraceDouble", "Tests", "LoggingTests.dll")
    public:
        static void Extract(const Ref<ScriptObject>& exception, Ref<String>& message, Ref<String>& stackTrace)
        {
            message = String::NewFromUTF8(DescribeScriptException(exception.operator->()).c_str());
            // The trace is the same for each exception, so a test can tell the raw form from the
            // cleaned one by the prefix that Postprocess adds.
            stackTrace = String::NewFromUTF8("at Game.Update ()\n");
        }
        static void ExtractThrows(const Ref<ScriptObject>&, Ref<String>&, Ref<String>&)
        {
            RaiseExceptionByName("System", "InvalidOperationException", "extract broke");
        }
        static Ref<String> Postprocess(const Ref<String>& text, bool strip)
        {
            // The prefix shows that cleaning ran and which flag it was given.
            // PostprocessStackTrace passes true, so "at Game.Update ()" comes back as "clean:at
            // Game.Update ()"; a "raw:" would mean that the flag had changed.
            return String::NewFromUTF8((std::string(strip ? "clean:" : "raw:") + ScriptStringToUTF8(text).c_str()).c_str());
        }
        static Ref<String> PostprocessThrows(const Ref<String>&, bool) { RaiseExceptionByName("System", "ArgumentException", "clean broke"); }
    };

    // A class whose constructor throws.
    class FailingConstruction : public ScriptObject
    {
        TARVO_CLASS_NAMED(FailingConstruction, ScriptObject, "FailingConstruction", "Tests", "LoggingTests.dll")
    public:
        void Ctor() { RaiseExceptionByName("System", "InvalidOperationException", "no construction"); }
    };

    const ScriptMethodInfo* DoubleMethod(const char* name) { return Scripting::FindMethod("LoggingTests.dll", "Tests", "TraceDouble", name); }

    void EnsureDoublesRegistered()
    {
        // The static local registers the classes once, however many swaps are built. Its stored
        // result is checked on each call, so a registration error fails each test that builds a
        // swap, not just the first.
        static const bool s_Registered = [] {
            ScriptRegistration r("LoggingTests.dll");
            r.Class<FailingConstruction>("Tests", "FailingConstruction");
            r.Class<TraceDouble>("Tests", "TraceDouble")
                .Method<&TraceDouble::Extract>("Extract")
                .Method<&TraceDouble::ExtractThrows>("ExtractThrows")
                .Method<&TraceDouble::Postprocess>("Postprocess")
                .Method<&TraceDouble::PostprocessThrows>("PostprocessThrows");
            return r.GetErrorCount() == 0;
        }();
        EXPECT_TRUE(s_Registered);
    }

    // Registers before it looks anything up, because RegistrySwap calls it from its member
    // initialisers, before its own body could do so. A null name gives a null method, which the
    // logging code treats as a missing one.
    const ScriptMethodInfo* DoubleOrNone(const char* name)
    {
        EnsureDoublesRegistered();
        return name != nullptr ? DoubleMethod(name) : nullptr;
    }

    // The doubles in StackTraceUtility's registry slots for the test's length.
    struct RegistrySwap
    {
        // The folder slot is emptied whatever the arguments are, so a cleaning that still has the
        // project folder to set finds no method for it and makes no additional script call during
        // the test.
        RegistrySwap(const char* extract, const char* postprocess)
            : extractSlot(kEngineScript_StackTraceUtility_ExtractStringFromExceptionInternal, DoubleOrNone(extract)),
              postprocessSlot(kEngineScript_StackTraceUtility_PostprocessStacktrace, DoubleOrNone(postprocess)),
              folderSlot(kEngineScript_StackTraceUtility_SetProjectFolder, nullptr)
        {
        }

        RegistrySlotSwap extractSlot;
        RegistrySlotSwap postprocessSlot;
        RegistrySlotSwap folderSlot;
    };

    // Makes the exception without throwing it. An inner object has to be an exception itself,
    // since the cast doesn't check.
    ScriptingObjectPtr NewException(const char* message, ScriptObject* inner = nullptr)
    {
        Ref<Exception> exception = NewExceptionByName("System", "InvalidOperationException", message);
        if (inner != nullptr)
            exception->SetInnerException(RefTo(static_cast<Exception*>(inner)));
        return ToScriptingObject(exception.operator->());
    }

    struct LogExceptionCase
    {
        const char* what;
        const char* message; // null: the exception has none
        const char* prefix;
        const char* expected;
    };

    TEST(ScriptExceptionLogging, LogExceptionLogsOneExceptionEntryWithBothTraces)
    {
        ScriptFrameScope frame;
        RegistrySwap swap("Extract", "Postprocess");
        const LogExceptionCase cases[] = {
            { "plain", "went wrong", nullptr, "InvalidOperationException: went wrong" },
            { "prefixed", "went wrong", "In Start: ", "In Start: InvalidOperationException: went wrong" },
            { "no message", nullptr, nullptr, "InvalidOperationException" },
        };
        for (const LogExceptionCase& c : cases)
        {
            // Both captures are new for each row, so the count of one entry and the searched
            // console text belong to that row alone.
            LogCapture log;
            ConsoleCapture console;
            Scripting::LogException(NewException(c.message), 7, c.prefix);
            const std::vector<CapturedLogMessage> messages = log.GetMessages();
            ASSERT_EQ(1u, messages.size()) << c.what;
            EXPECT_EQ(c.expected, messages[0].message) << c.what;
            // The log entry has the cleaned trace and the console the raw one. Checking both shows
            // that the two strings of the record were filled and not mixed up.
            EXPECT_EQ("clean:at Game.Update ()\n", messages[0].strippedStackTrace) << c.what;
            EXPECT_EQ(kLogTypeException, messages[0].type) << c.what;
            // The console prints the raw trace.
            EXPECT_NE(std::string::npos, console.Text().find("at Game.Update ()")) << c.what;
            EXPECT_EQ(std::string::npos, console.Text().find("clean:")) << c.what;
            log.Clear();
        }
    }

    TEST(ScriptExceptionLogging, ExtractFillsTheRecordAndMissingMethodsLeaveItsParts)
    {
        ScriptFrameScope frame;
        {
            // Each swap has a block of its own, so the first is gone before the second takes the
            // same slots.
            RegistrySwap swap("Extract", "Postprocess");
            Scripting::ExceptionLogStrings strings;
            Scripting::ExtractExceptionStrings(NewException("bad"), strings);
            EXPECT_EQ("InvalidOperationException: bad", strings.message);
            EXPECT_EQ("at Game.Update ()\n", strings.fullStackTrace);
            EXPECT_EQ("clean:at Game.Update ()\n", strings.stackTrace);
            EXPECT_EQ(-1, strings.line);
            EXPECT_EQ(0, strings.errorNum);
            EXPECT_STREQ(Scripting::kExceptionFileText, strings.file.c_str());
        }
        {
            // Without the utility's methods: nothing extracted, no trace.
            RegistrySwap swap(nullptr, nullptr);
            Scripting::ExceptionLogStrings strings;
            // A preset text tells a message left alone from one set to empty. With no extract
            // method it survives, yet the trace still becomes empty and the line -1, because those
            // are assigned regardless of what was extracted.
            strings.message = "kept";
            Scripting::ExtractExceptionStrings(NewException("bad"), strings);
            EXPECT_EQ("kept", strings.message);
            EXPECT_EQ("", strings.stackTrace);
            EXPECT_EQ(-1, strings.line);
        }
    }

    TEST(ScriptExceptionLogging, ThrowingTraceMethodsEndAfterABoundedNumberOfEntries)
    {
        ScriptFrameScope frame;
        {
            RegistrySwap swap("ExtractThrows", "Postprocess");
            LogCapture log(LogCapture::kAllowErrors);
            Scripting::LogException(NewException("outer"), 0);
            const std::vector<CapturedLogMessage> messages = log.GetMessages();
            // First comes the throw of the extract method, logged by Invoke at depth 1 and so only
            // described. Then extraction logs its own error, and last LogException writes the
            // entry for the outer exception. Without the depth check the first step would extract
            // again, throw again and so on without end.
            ASSERT_EQ(3u, messages.size());
            EXPECT_EQ("InvalidOperationException: extract broke", messages[0].message);
            EXPECT_EQ("Couldn't extract exception string from exception (another exception of class 'InvalidOperationException' was thrown while "
                      "processing the stack trace)",
                messages[1].message);
            EXPECT_EQ(kLogTypeError, messages[1].type);
            // The outer exception still gets its entry. Its text is empty because extraction
            // returned before filling the strings and no prefix was given.
            EXPECT_EQ("", messages[2].message); // the record stays as it was
        }
        {
            RegistrySwap swap("Extract", "PostprocessThrows");
            LogCapture log(LogCapture::kAllowErrors);
            ConsoleCapture console;
            Scripting::LogException(NewException("outer"), 0);
            const std::vector<CapturedLogMessage> messages = log.GetMessages();
            // One entry fewer than above: a failed cleaning is reported by Invoke, but its own
            // failure line goes to the console, not to the log. Extraction had already succeeded,
            // so the outer message is complete.
            ASSERT_EQ(2u, messages.size());
            EXPECT_EQ("ArgumentException: clean broke", messages[0].message);
            EXPECT_EQ("InvalidOperationException: outer", messages[1].message);
            EXPECT_EQ("at Game.Update ()\n", messages[1].strippedStackTrace); // left unprocessed
            EXPECT_NE(std::string::npos, console.Text().find("Failed to postprocess stacktrace\n"));
        }
    }

    TEST(ScriptExceptionLogging, AThrowingDefaultConstructorIsLogged)
    {
        ScriptFrameScope frame;
        RegistrySwap swap("Extract", "Postprocess");
        LogCapture log;
        // The object is made without running its constructor, so that the throw happens inside
        // RunDefaultConstructorAndLog and not in this line.
        ScriptObject* object = NewObjectWithoutConstructor(FailingConstruction::StaticClass());
        Scripting::RunDefaultConstructorAndLog(ToScriptingObject(object));
        log.ExpectMessage("InvalidOperationException: no construction", kLogTypeException);
    }

    TEST(ScriptExceptionLogging, TheHookAddsNothingOffTheRuntimeOrForNoTraceModes)
    {
        // Both calls should return at the hook's first check, before any script lookup, so this
        // test needs neither a registry swap nor a script frame.
        core::string processed;
        core::string trace;
        core::string file("Game.cpp");
        int32_t line = 3;
        Scripting::LogStackTraceHook(core::string("m"), processed, trace, 0, file, &line, kLogModeNoStackTrace, 0);
        EXPECT_TRUE(trace.empty());
        // A new std::thread isn't attached to the script runtime. The mode lacks the no-trace bit
        // here, so only the missing script thread can end the call early. The join must come
        // before the checks, since the lambda works on this function's locals by reference.
        std::thread detached([&] { Scripting::LogStackTraceHook(core::string("m"), processed, trace, 0, file, &line, kLogModeLog, 0); });
        detached.join();
        EXPECT_TRUE(trace.empty());
        EXPECT_TRUE(processed.empty());
    }
}
