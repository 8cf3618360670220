/*
 * Checks what the unhandled exception handler logs, what it leaves in the crash record and when
 * the process ends. ThrownChain raises a three-deep chain from a registered script method, so the
 * exceptions carry a real script stack trace. The main-thread cases run as death tests whose child
 * prints the record from a signal handler, and the parent matches that text. The worker-thread
 * cases stay in the test process and read the captured log after the join.
 */
#include "Scripts/Engine/Logging/UnhandledExceptionHandler.h"

#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include "Platform/Host/CrashReportRecord.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Platform/ScriptRuntime/Exceptions/UnhandledExceptions.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/UnhandledExceptionReport.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using ScriptHandler = TarvoEngine::UnhandledExceptionHandler;

    // Raises an exception with two inner ones from a script method.
    class Failing : public ScriptObject
    {
        // The image, namespace and class names here must agree with the registration in
        // ThrownChain, which feeds the method lookup.
        TARVO_CLASS_NAMED(Failing, ScriptObject, "Failing", "Tests", "UnhandledTests.dll")
    public:
        static void Raise()
        {
            // Puts this method on the script stack; the first death test expects the trace to
            // begin with Tests.Failing:Raise().
            TARVO_SCRIPT_FRAME();
            // Built from the inside out, since a constructor takes its inner exception: "first" is
            // the innermost and "outer" is the one raised.
            Ref<::Exception> first = NewExceptionByName("System", "ArgumentException", "first");
            Ref<::Exception> second = New<InvalidCastException>(String::NewFromUTF8("second"), first);
            ::Raise(New<InvalidOperationException>(String::NewFromUTF8("outer"), second));
        }
    };

    // The exception the script method threw.
    Ref<::Exception> ThrownChain()
    {
        // A static local, so the class is registered once per process although several tests call
        // this function.
        static const bool s_Registered = [] {
            ScriptRegistration r("UnhandledTests.dll");
            r.Class<Failing>("Tests", "Failing").Method<&Failing::Raise>("Raise");
            return r.GetErrorCount() == 0;
        }();
        EXPECT_TRUE(s_Registered);
        EnsureEngineScriptRegistry();
        ScriptObject* exception = nullptr;
        // The invocation hands the exception back through the last argument instead of letting it
        // unwind into the test.
        ScriptRuntime::InvokeMethod(ScriptLookup::FindMethod(Failing::StaticClass(), "Raise", 0), nullptr, nullptr, &exception);
        return Ref<::Exception>::FromObject(exception);
    }

    // The false is the event's "is terminating" argument.
    Ref<UnhandledExceptionEventArgs> ArgsFor(const Ref<ScriptObject>& thrown) { return New<UnhandledExceptionEventArgs>(thrown, false); }

    // The death tests' child reports what the crash capture would read.
    LogCapture* s_ChildLog = nullptr;

    const char* OrNull(const char* text) { return text != nullptr ? text : "(null)"; }

    // Runs as the SIGILL handler in the child. It prints the number of log entries and the record
    // on one line, which the parent matches with a regular expression.
    void ReportRecordAndExit(int)
    {
        const CrashReportRecord& record = GetCrashReportRecord();
        fprintf(stderr, "entries=%zu flag=%d type=%s message=%s trace=%s\n", s_ChildLog->GetMessages().size(), record.hasUnhandledScriptException ? 1 : 0,
            OrNull(record.exceptionTypeName), OrNull(record.exceptionMessage), OrNull(record.exceptionStackTrace));
        // _exit runs no exit handlers and flushes no streams, so the text is flushed by hand. Code
        // 3 tells this planned end from any other exit.
        fflush(stderr);
        _exit(3);
    }

    // Does not return in the expected case: the handler's internal call raises SIGILL and
    // ReportRecordAndExit ends the child.
    void HandleOnMainThread(const Ref<ScriptObject>& thrown)
    {
        // Left allocated on purpose of the signal handler, which still reads it when the process
        // ends.
        s_ChildLog = new LogCapture(LogCapture::kAllowErrors);
        signal(SIGILL, &ReportRecordAndExit);
        ScriptHandler::OnUnhandledException(Ref<ScriptObject>(), ArgsFor(thrown));
    }

    TEST(UnhandledExceptionHandlerDeathTest, OnTheMainThreadTheChainIsLoggedThenRecordedAndTheProcessEnds)
    {
        // The threadsafe style starts the test binary again for the child, so the child does not
        // inherit a copy of this process in the middle of its run.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                ScriptFrameScope frame;
                HandleOnMainThread(ThrownChain());
            },
            ::testing::ExitedWithCode(3),
            "entries=3 flag=1 type=System.InvalidOperationException message=outer trace=Tests.Failing:Raise\\(\\) in <Scripts/Engine/Logging/"
            "UnhandledExceptionHandlerTests.cpp:[0-9]+>");
    }

    // A thrown string takes the null branch: no log entries, yet the flag is set and all three
    // texts are null.
    TEST(UnhandledExceptionHandlerDeathTest, ANonExceptionObjectPassesThreeNulls)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                ScriptFrameScope frame;
                HandleOnMainThread(String::NewFromUTF8("not an exception"));
            },
            ::testing::ExitedWithCode(3), "entries=0 flag=1 type=\\(null\\) message=\\(null\\) trace=\\(null\\)");
    }

    TEST(UnhandledExceptionHandler, OffTheMainThreadTheChainIsLoggedAndNothingEnds)
    {
        ScriptFrameScope frame;
        Ref<::Exception> thrown = ThrownChain();
        // The strong handle keeps the exception alive and gives the worker a way to reach it; the
        // lambda copies the handle, not the Ref.
        ScriptHandle handle = ScriptRuntime::NewStrongHandle(thrown.GetObject());
        LogCapture log(LogCapture::kAllowErrors);
        std::thread worker([handle] {
            ScriptRuntime::AttachCurrentThread();
            {
                // Script objects are used only inside this scope, which opens after the attach and
                // closes before the detach.
                ScriptAccessScope access;
                Ref<ScriptObject> exception = Ref<ScriptObject>::FromObject(ScriptRuntime::GetHandleTarget(handle));
                ScriptHandler::OnUnhandledException(Ref<ScriptObject>(), ArgsFor(exception));
                // Calls the engine side directly as well: off the main thread it must not fill the
                // record either.
                Scripting::NativeUnhandledExceptionHandler(String::NewFromUTF8("T"), String::NewFromUTF8("M"), String::NewFromUTF8("S"));
            }
            ScriptRuntime::DetachCurrentThread();
        });
        // The handle may be freed only after the join, because the worker reads its target.
        worker.join();
        ScriptRuntime::FreeHandle(handle);
        // The record belongs to the whole process. It is still empty here because the death tests
        // fill it only in their children.
        EXPECT_FALSE(GetCrashReportRecord().hasUnhandledScriptException);
        EXPECT_EQ(nullptr, GetCrashReportRecord().exceptionTypeName);
        // Each entry's text contains its own inner chain, so the three messages name three, two
        // and then one exception.
        ASSERT_TRUE(log.ExpectMessage("InvalidOperationException: outer ---> InvalidCastException: second ---> ArgumentException: first", kLogTypeException));
        ASSERT_TRUE(log.ExpectMessage("InvalidCastException: second ---> ArgumentException: first", kLogTypeException));
        ASSERT_TRUE(log.ExpectMessage("ArgumentException: first", kLogTypeException));
        EXPECT_EQ(3u, log.GetMessages().size());
    }

    // Lets an exception leave the entry function, so that RunThreadEntry has to deal with it.
    void ThrowingEntry(void*)
    {
        ScriptAccessScope access;
        RaiseExceptionByName("System", "InvalidOperationException", "escaped");
    }

    TEST(UnhandledExceptionHandler, TheCatcherSubscribesOnceAndLogsWhatEscapesAThread)
    {
        ScriptFrameScope frame;
        EnsureEngineScriptRegistry();
        ScriptHandler::RegisterUECatcher();
        // The second call is the point of the test: a second subscription would log the exception
        // twice and give three messages instead of two.
        ScriptHandler::RegisterUECatcher();
        LogCapture log(LogCapture::kAllowErrors);
        std::thread worker([] { ScriptRuntime::RunThreadEntry(&ThrowingEntry, nullptr); });
        worker.join();
        ASSERT_TRUE(log.ExpectMessage("InvalidOperationException: escaped", kLogTypeException));
        // The runtime's own report follows; the handler ran once.
        ASSERT_TRUE(log.ExpectMessage("InvalidOperationException: escaped", kLogTypeError));
        EXPECT_EQ(2u, log.GetMessages().size());
    }
}
