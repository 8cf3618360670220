/*
 * Runs entries through RunThreadEntry, on new threads and on the test's own, and checks which
 * handlers are called, what is logged and whether the thread stays attached. Record is the handler
 * and writes into the Received given as userData; RunOnNewThread fills an EntryRun. Both are read
 * only after the worker has been joined, so they need no lock.
 */
#include "Platform/ScriptRuntime/Exceptions/UnhandledExceptions.h"

#include <stdexcept>
#include <string>
#include <thread>
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    struct Received
    {
        int calls = 0;
        std::string className;
        std::string message;
        // Starts as the opposite of the expected value, so the check passes only if the handler
        // wrote it.
        bool isTerminating = true;
        std::thread::id thread;
    };

    // Needs userData to point to a live Received. The cast to Exception holds because
    // ReportUnhandled passes on what ToScriptException returned.
    void Record(ScriptObject* exception, bool isTerminating, void* userData) noexcept
    {
        Received& received = *static_cast<Received*>(userData);
        ++received.calls;
        received.className = exception->GetClass()->name;
        received.message = ScriptStringToUTF8(static_cast<Exception*>(exception)->GetMessage()).c_str();
        received.isTerminating = isTerminating;
        received.thread = std::this_thread::get_id();
    }

    // The two flags start opposite to what a new thread should show, so a run that never happened
    // cannot pass.
    struct EntryRun
    {
        void (*body)() = nullptr;
        std::thread::id thread{};
        bool attachedInside = false;
        bool attachedAfter = true;
    };

    // Runs body as a thread entry on a new thread; records which thread ran it.
    void RunOnNewThread(EntryRun& run)
    {
        std::thread worker([&run] {
            ScriptRuntime::RunThreadEntry(
                [](void* data) {
                    // The entry is a plain function pointer and its lambda can capture nothing, so
                    // the run arrives through data.
                    EntryRun& inside = *static_cast<EntryRun*>(data);
                    inside.thread = std::this_thread::get_id();
                    inside.attachedInside = ScriptRuntime::IsCurrentThreadAttached();
                    inside.body();
                },
                &run);
            // Asked on the worker itself once RunThreadEntry is back, because attachment belongs
            // to the calling thread.
            run.attachedAfter = ScriptRuntime::IsCurrentThreadAttached();
        });
        // The worker uses run by reference, so it has to finish before this returns.
        worker.join();
    }

    void RaiseScriptException()
    {
        // The worker is attached but holds no access scope of its own. Unwinding closes this one
        // before ReportUnhandled opens another.
        ScriptAccessScope scope;
        Raise(New<InvalidOperationException>(String::NewFromUTF8("broken")));
    }

    class UnhandledExceptionTest : public ScriptRuntimeTest
    {
    };
}

TEST_F(UnhandledExceptionTest, EscapingExceptionReachesEachHandlerOnceOnItsThreadAndIsLogged)
{
    // One case for each kind of throw: a script exception keeps its class, a std::exception gives
    // its text to a System.Exception, and an int gets the fixed text.
    const struct
    {
        void (*body)();
        const char* className;
        const char* message;
    } cases[] = {
        {&RaiseScriptException, "InvalidOperationException", "broken"},
        {[] { throw std::runtime_error("native failure"); }, "Exception", "native failure"},
        {[] { throw 7; }, "Exception", "A native exception that is not a script exception was thrown."},
    };
    for (const auto& c : cases)
    {
        Received first, second;
        ASSERT_TRUE(ScriptRuntime::AddUnhandledExceptionHandler(&Record, &first));
        // The same function with different userData is a second subscription, so one throw must
        // reach both.
        ASSERT_TRUE(ScriptRuntime::AddUnhandledExceptionHandler(&Record, &second));
        EntryRun run;
        run.body = c.body;
        {
            LogCapture log;
            RunOnNewThread(run);
            log.ExpectMessage(std::string(c.className) + ": " + c.message, kLogTypeError);
        }
        // Both go before the iteration ends, as the event would otherwise keep pointers to dead
        // locals.
        EXPECT_TRUE(ScriptRuntime::RemoveUnhandledExceptionHandler(&Record, &first));
        EXPECT_TRUE(ScriptRuntime::RemoveUnhandledExceptionHandler(&Record, &second));

        EXPECT_TRUE(run.attachedInside) << c.message;
        EXPECT_FALSE(run.attachedAfter) << c.message;
        for (const Received* received : {&first, &second})
        {
            EXPECT_EQ(1, received->calls) << c.message;
            EXPECT_EQ(c.className, received->className);
            EXPECT_EQ(c.message, received->message);
            EXPECT_FALSE(received->isTerminating) << c.message;
            EXPECT_EQ(run.thread, received->thread) << c.message;
        }
    }
}

TEST_F(UnhandledExceptionTest, WithoutHandlersItIsOnlyLoggedAndAQuietEntryFiresNothing)
{
    Received removed;
    ASSERT_TRUE(ScriptRuntime::AddUnhandledExceptionHandler(&Record, &removed));
    ASSERT_TRUE(ScriptRuntime::RemoveUnhandledExceptionHandler(&Record, &removed));
    // The first removal took the only match, so a repeat finds nothing.
    EXPECT_FALSE(ScriptRuntime::RemoveUnhandledExceptionHandler(&Record, &removed));
    EXPECT_FALSE(ScriptRuntime::AddUnhandledExceptionHandler(nullptr, nullptr));

    LogCapture log;
    EntryRun failing;
    failing.body = &RaiseScriptException;
    RunOnNewThread(failing);
    log.ExpectMessage("InvalidOperationException: broken", kLogTypeError);

    Received quiet;
    // Subscribed only after the failing run, so its zero calls speak for the returning entry
    // alone.
    ASSERT_TRUE(ScriptRuntime::AddUnhandledExceptionHandler(&Record, &quiet));
    EntryRun returning;
    returning.body = [] {};
    RunOnNewThread(returning);
    EXPECT_TRUE(ScriptRuntime::RemoveUnhandledExceptionHandler(&Record, &quiet));

    EXPECT_EQ(0, removed.calls);
    EXPECT_EQ(0, quiet.calls);
    EXPECT_FALSE(failing.attachedAfter);
    // The capture spans both runs: the one message is from the failing entry, and the quiet one
    // added none.
    EXPECT_EQ(1u, log.GetMessages().size());
}

// The main thread stays attached after an entry it runs itself.
TEST_F(UnhandledExceptionTest, AlreadyAttachedThreadStaysAttached)
{
    LogCapture log;
    ScriptRuntime::RunThreadEntry([](void*) { throw std::runtime_error("on main"); }, nullptr);
    log.ExpectMessage("Exception: on main", kLogTypeError);
    // RunThreadEntry found the thread attached and so skipped the detach.
    EXPECT_TRUE(ScriptRuntime::IsCurrentThreadAttached());
}
