/*
 * Drives the application entry point, the run loop, the display link and the uncaught-exception
 * hook, and checks the order of the calls they make. RecordingDelegate logs its callbacks in one
 * list: DidBecomeActive queues Performed, Performed starts the link, and the link then calls Tick
 * on each frame. RunApplication gives such a delegate a command line and hands back the exit
 * status. The display-link and run-loop tests build loops of their own and measure in virtual
 * time.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <exception>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "Platform/Host/Application.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/HostLog.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/VirtualClock.h"

namespace
{
// Records the delegate calls; on becoming active it schedules a delay-0
// perform and starts a display link, as the shell does.
class RecordingDelegate : public IHostApplicationDelegate
{
public:
    std::vector<std::string> calls;
    // The link keeps this as its user data, so the delegate has to stay at one address while the
    // link can fire.
    HostDisplayLink link{ &Tick, this };
    int ticks = 0;
    bool raiseOnTick = false;

    bool WillFinishLaunching(HostApplication&) override { calls.push_back("will-finish"); return true; }
    bool DidFinishLaunching(HostApplication&) override { calls.push_back("did-finish"); return true; }
    void DidBecomeActive(HostApplication&) override
    {
        calls.push_back("did-become-active");
        // Even with a delay of 0 the perform must not run inside this call; the
        // "after-perform-call" entry on the next line shows whether it did.
        HostRunLoop::Main().PerformAfterDelay(0.0, &Performed, this);
        calls.push_back("after-perform-call");
    }
    void WillTerminate(HostApplication&) override
    {
        calls.push_back("will-terminate");
        link.Invalidate();
    }

    static void Performed(void* self)
    {
        RecordingDelegate& delegate = *static_cast<RecordingDelegate*>(self);
        delegate.calls.push_back("performed");
        // No tick can come before this point, because the link has no timer until it is added to a
        // loop.
        delegate.link.AddToRunLoop(HostRunLoop::Main());
    }
    static void Tick(void* self)
    {
        RecordingDelegate& delegate = *static_cast<RecordingDelegate*>(self);
        ++delegate.ticks;
        // raise runs the handler on this thread before it returns, so the signal arrives in the
        // middle of a tick.
        if (delegate.raiseOnTick && delegate.ticks == 2)
            raise(SIGTERM);
    }
};

int RunApplication(RecordingDelegate& delegate, std::vector<const char*> arguments)
{
    // Stands in for argv[0]. The vector was passed by value, so the caller's arguments stay as
    // they were.
    arguments.insert(arguments.begin(), "app");
    return HostApplicationMain(static_cast<int>(arguments.size()), arguments.data(), delegate);
}
}

TEST(HostApplication, LaunchOrderThenDelayZeroPerformOnALaterPassThenFramesEndTheRun)
{
    RecordingDelegate delegate;
    EXPECT_EQ(0, RunApplication(delegate, { "-frames", "3" }));
    // "performed" after "after-perform-call" shows that the perform waited, and "will-terminate"
    // at the end shows that reaching the frame count shuts down through the delegate.
    const std::vector<std::string> expected = { "will-finish", "did-finish", "did-become-active", "after-perform-call", "performed", "will-terminate" };
    EXPECT_EQ(expected, delegate.calls);
    EXPECT_EQ(3, delegate.ticks);
    // The shared application must be gone once the entry point has returned, so the next test
    // starts without one.
    EXPECT_EQ(nullptr, HostApplication::Shared());
}

TEST(HostApplication, AMalformedFrameCountEndsWithTheUsageStatusBeforeLaunching)
{
    // Covers a sign, letters, trailing text, a leading space, a number too large for 64 bits and a
    // missing value. In the last row a valid first count does not excuse the malformed second one.
    const std::vector<std::vector<const char*>> malformed = {
        { "-frames", "-5" }, { "-frames", "abc" }, { "-frames", "3x" }, { "-frames", "" }, { "-frames", " 3" },
        { "-frames", "99999999999999999999" }, { "-frames" }, { "-frames", "2", "-frames", "x" },
    };
    for (const std::vector<const char*>& arguments : malformed)
    {
        SCOPED_TRACE(arguments.back());
        std::vector<const char*> line = arguments;
        line.insert(line.begin(), "app");
        // The check alone and the full run must agree: the first answers false, the second returns
        // the usage status without a single delegate call.
        EXPECT_FALSE(CheckHostCommandLine(static_cast<int>(line.size()), line.data()));
        RecordingDelegate delegate;
        EXPECT_EQ(kHostUsageExitStatus, RunApplication(delegate, arguments));
        EXPECT_TRUE(delegate.calls.empty());
    }
    // Unknown options are the program's; a well-formed count goes with them.
    const char* accepted[] = { "app", "-unknown", "-frames", "0", "-x" };
    EXPECT_TRUE(CheckHostCommandLine(5, accepted));
    RecordingDelegate delegate;
    EXPECT_EQ(0, RunApplication(delegate, { "-unknown", "-frames", "0" }));
    // A count of 0 is valid and ends the run before the first tick.
    EXPECT_EQ(0, delegate.ticks);
}

TEST(HostApplication, TerminationSignalEndsTheRunCleanlyOnTheNextPass)
{
    RecordingDelegate delegate;
    delegate.raiseOnTick = true;
    // The limit of 100 frames is far beyond the signal on tick 2, so an ending at 2 ticks can only
    // come from the signal.
    EXPECT_EQ(0, RunApplication(delegate, { "-frames", "100" }));
    EXPECT_EQ(2, delegate.ticks);
    EXPECT_EQ("will-terminate", delegate.calls.back());
}

// The delegate posts events from inside a callback. Each must be delivered later and in posting
// order, not from within PostLifeCycleEvent.
TEST(HostApplication, InjectedEventsArriveAsInputOnALaterPass)
{
    struct Delegate : IHostApplicationDelegate
    {
        std::vector<std::string> calls;
        void DidBecomeActive(HostApplication& application) override
        {
            calls.push_back("active");
            // The list holds one entry only on the first activation. The posted activation finds
            // "active", "posted", "resign", "memory" and its own "active", five entries, and so
            // asks for termination.
            if (calls.size() == 1)
            {
                application.PostLifeCycleEvent(kHostWillResignActive);
                application.PostLifeCycleEvent(kHostDidReceiveMemoryWarning);
                application.PostLifeCycleEvent(kHostDidBecomeActive);
                calls.push_back("posted");
            }
            else
                application.PostLifeCycleEvent(kHostWillTerminate);
        }
        void WillResignActive(HostApplication&) override { calls.push_back("resign"); }
        void DidReceiveMemoryWarning(HostApplication&) override { calls.push_back("memory"); }
        void WillTerminate(HostApplication&) override { calls.push_back("terminate"); }
    } delegate;
    const char* arguments[] = { "app" };
    EXPECT_EQ(0, HostApplicationMain(1, arguments, delegate));
    const std::vector<std::string> expected = { "active", "posted", "resign", "memory", "active", "terminate" };
    EXPECT_EQ(expected, delegate.calls);
}

TEST(HostDisplayLink, TicksPerVirtualSecondFollowTheFrameInterval)
{
    // Expected ticks are 60 divided by the interval, so 3 gives 20. Intervals 0 and -1 are raised
    // to 1 and give 60.
    const struct
    {
        int32_t interval;
        int expectedTicks;
    } cases[] = { { 1, 60 }, { 2, 30 }, { 3, 20 }, { 0, 60 }, { -1, 60 } };
    for (const auto& c : cases)
    {
        HostRunLoop runLoop;
        int ticks = 0;
        // Declared after the loop so that it is destroyed first: its destructor removes the timer
        // from a loop that still exists.
        HostDisplayLink link([](void* count) { ++*static_cast<int*>(count); }, &ticks);
        link.SetFrameInterval(c.interval);
        const double start = GetVirtualTime();
        link.AddToRunLoop(runLoop);
        // The first tick is due one period after the start, so the last expected one falls at the
        // very end of this second and still has to count.
        runLoop.RunUntil(start + 1.0);
        EXPECT_EQ(c.expectedTicks, ticks) << "interval " << c.interval;
        // Paused: the refreshes pass without calls.
        link.SetPaused(true);
        runLoop.RunUntil(start + 2.0);
        EXPECT_EQ(c.expectedTicks, ticks);
    }
}

TEST(HostRunLoop, WorkQueuedDuringAPassWaitsForTheNextAndTheClockJumpsToTimers)
{
    HostRunLoop runLoop;
    std::vector<int> order;
    struct Context
    {
        HostRunLoop* loop;
        std::vector<int>* order;
    } context{ &runLoop, &order };
    runLoop.DispatchMain([](void* data) {
        Context& c = *static_cast<Context*>(data);
        c.order->push_back(1);
        // Queued while the pass is running. If the pass drained its queue until empty, 2 would
        // already be in the list after the first RunPass.
        c.loop->DispatchMain([](void* inner) { static_cast<Context*>(inner)->order->push_back(2); }, data);
    }, &context);
    ASSERT_TRUE(runLoop.RunPass());
    EXPECT_EQ(std::vector<int>{ 1 }, order);
    ASSERT_TRUE(runLoop.RunPass());
    EXPECT_EQ((std::vector<int>{ 1, 2 }), order);

    const double start = GetVirtualTime();
    runLoop.PerformAfterDelay(5.0, [](void* data) { static_cast<std::vector<int>*>(data)->push_back(3); }, &order);
    ASSERT_TRUE(runLoop.RunPass());
    // With only a timer left, the pass moves the virtual clock straight to its due time, 5 seconds
    // on.
    EXPECT_DOUBLE_EQ(start + 5.0, GetVirtualTime());
    EXPECT_EQ(3, order.back());
    // The one-shot perform is spent and nothing else is queued, so the pass has nothing to do.
    EXPECT_FALSE(runLoop.RunPass());

    // Waiting input is handled at once; a past date does not wait for more.
    runLoop.PostInput([](void* data) { static_cast<std::vector<int>*>(data)->push_back(4); }, &order);
    EXPECT_TRUE(runLoop.AcceptInputBeforeDate(0.0));
    EXPECT_EQ(4, order.back());
    EXPECT_FALSE(runLoop.AcceptInputBeforeDate(0.0));
}

TEST(HostRunLoop, OutsideWorkIsWaitedForBeforeTheClockMovesOn)
{
    HostRunLoop runLoop;
    std::vector<int> order;
    runLoop.PerformAfterDelay(5.0, [](void* data) { static_cast<std::vector<int>*>(data)->push_back(2); }, &order);
    const double start = GetVirtualTime();
    // Announced before the thread starts; otherwise the pass could begin with no outside work on
    // record and jump to the timer.
    runLoop.BeginOutsideWork();
    std::thread worker([&] {
        // Slow on purpose: the pass must wait, not jump to the timer.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Dispatched before EndOutsideWork, so there is no moment when the work counts as finished
        // but its result is not yet queued.
        runLoop.DispatchMainFromAnyThread([](void* data) { static_cast<std::vector<int>*>(data)->push_back(1); }, &order);
        runLoop.EndOutsideWork();
    });
    ASSERT_TRUE(runLoop.RunPass());
    // The pass may return before the worker has called EndOutsideWork; after the join that call
    // has certainly been made.
    worker.join();
    EXPECT_EQ(std::vector<int>{ 1 }, order);
    // The pass ran the worker's item without touching the 5-second timer, which fires only in the
    // RunUntil below.
    EXPECT_DOUBLE_EQ(start, GetVirtualTime());
    runLoop.RunUntil(start + 10.0);
    EXPECT_EQ((std::vector<int>{ 1, 2 }), order);

    // With nothing outstanding an empty loop does not wait.
    EXPECT_FALSE(runLoop.RunPass());
}

TEST(HostUncaughtExceptionDeathTest, TheHandlerSeesTheExceptionThenThePreviousTerminationRuns)
{
    // This style runs the death test in a freshly started process instead of a bare fork, which
    // suits a statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({
        std::set_terminate([] {
            // Installed before the host's handler, which makes this the previous termination the
            // host has to go on to. Its abort supplies the death the test expects.
            fprintf(stderr, "previous terminate\n");
            abort();
        });
        HostSetUncaughtExceptionHandler([](const HostException& exception) {
            fprintf(stderr, "handled %s: %s\n", exception.name, exception.reason);
        });
        // Nothing catches an exception leaving a thread's function.
        std::thread([] { throw std::runtime_error("boom"); }).join();
    }, "handled std::runtime_error: boom\nprevious terminate");
}
