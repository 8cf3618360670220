/*
 * Exercises the conversion of sleep times and priorities, then whole thread runs: quitting,
 * naming, stack size, refused creation and a thread that joins itself. The bodies are free
 * functions that get their state through the void pointer and leave their results there. The tests
 * read those results after WaitForExit has joined the thread, or after a Semaphore signal where no
 * join is possible.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <string>
#include <vector>
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Tests/Support/LogSink.h"

namespace
{
struct SleepCase
{
    double seconds;
    int64_t wholeSeconds;
    int64_t microseconds;
};

TEST(ThreadSleep, SplitsIntoFlooredSecondsAndWholeMicroseconds)
{
    const SleepCase cases[] = {
        { 1.25, 1, 250000 },
        { -0.5, -1, 500000 },
        { 3.0, 3, 0 },
        { 0.75, 0, 750000 },
    };
    for (const SleepCase& c : cases)
    {
        // The inputs are exact in binary, so truncating to microseconds loses nothing: 1.25 leaves
        // exactly 0.25 s, which is 250000.
        const ThreadSleepTime time = SplitSleepTime(c.seconds);
        EXPECT_EQ(c.wholeSeconds, time.seconds) << c.seconds;
        EXPECT_EQ(c.microseconds, time.microseconds) << c.seconds;
    }
}

struct PriorityCase
{
    int32_t priority;
    int minimum, maximum, defaultPriority;
    int expected;
};

TEST(ThreadPriority, MapsToTheSchedulingRange)
{
    // In 1..99 with default 50, below normal lies halfway from the minimum to the default: 1 + (50
    // - 1) / 2 = 25. The values 3 and -1 give the minimum.
    const PriorityCase cases[] = {
        { kHighPriority, 1, 99, 50, 99 },
        { kNormalPriority, 1, 99, 50, 50 },
        { kBelowNormalPriority, 1, 99, 50, 25 },
        { kLowPriority, 1, 99, 50, 1 },
        { 3, 1, 99, 50, 1 },
        { -1, 1, 99, 50, 1 },
        // (5 - 10) / 2 truncates toward zero: -2, not -3.
        { kBelowNormalPriority, 10, 20, 5, 8 },
        // The usual time-sharing policy: every priority maps to 0.
        { kHighPriority, 0, 0, 0, 0 },
    };
    for (const PriorityCase& c : cases)
        EXPECT_EQ(c.expected, MapThreadPriority(c.priority, c.minimum, c.maximum, c.defaultPriority)) << c.priority << " in " << c.minimum << ".." << c.maximum;
}

struct CountingBody
{
    std::atomic<int> runs{ 0 };
    Semaphore finished;
};

void* CountAndFinish(void* data)
{
    CountingBody* body = static_cast<CountingBody*>(data);
    ++body->runs;
    body->finished.Signal();
    return nullptr;
}

TEST(Thread, WaitForExitWithoutSignalJoinsAFinishedBodyAndTheThreadRunsAgain)
{
    CountingBody body;
    Thread thread;
    // The second pass starts the same Thread again after its join, so runs reaches 2.
    for (int run = 1; run <= 2; ++run)
    {
        thread.Run(&CountAndFinish, &body);
        // When this returns the body has counted its run, but the thread may not have ended yet;
        // the join settles that.
        body.finished.WaitForSignal();
        thread.WaitForExit(false);
        EXPECT_FALSE(thread.IsQuitRequested());
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_EQ(run, body.runs.load());
    }
}

void* SpinUntilQuit(void* data)
{
    Thread* thread = static_cast<Thread*>(data);
    // Yielding on each poll leaves the processor to other threads, among them the one that will
    // raise the flag.
    while (!thread->IsQuitRequested())
        Thread::Sleep(0);
    return nullptr;
}

TEST(Thread, WaitForExitSignalsQuitToARunningBody)
{
    Thread thread;
    thread.Run(&SpinUntilQuit, &thread);
    // No race here: Run sets the running flag before the thread starts, and the body cannot return
    // before the quit request below.
    EXPECT_TRUE(thread.IsRunning());
    thread.WaitForExit(true);
    EXPECT_TRUE(thread.IsQuitRequested());
    EXPECT_FALSE(thread.IsRunning());
}

struct ThreadFacts
{
    char name[32];
    size_t stackSize;
    bool isMainThread;
};

void* ReadThreadFacts(void* data)
{
    ThreadFacts* facts = static_cast<ThreadFacts*>(data);
    // Linux needs room for 16 bytes here, 15 of name and the terminator; the buffer has 32.
    pthread_getname_np(pthread_self(), facts->name, sizeof(facts->name));
    pthread_attr_t attributes;
    // Fills in the attributes the running thread really has, not the requested ones. They may own
    // memory, so the destroy below must follow.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &facts->stackSize);
    pthread_attr_destroy(&attributes);
    facts->isMainThread = CurrentThreadIsMainThread();
    return nullptr;
}

TEST(Thread, NamesAreCutToWhatTheSystemTakes)
{
    struct NameCase
    {
        const char* name;
        const char* expected;
    };
    // Names of 18 and 16 characters are both cut to 15; 16 is the shortest length that loses a
    // character.
    const NameCase cases[] = {
        { "BatchDeleteObjects", "BatchDeleteObje" },
        { "BackgroundWorker", "BackgroundWorke" },
        { "Loading", "Loading" },
    };
    for (const NameCase& c : cases)
    {
        ThreadFacts facts = {};
        Thread thread;
        thread.SetName(c.name);
        // Lowering the priority needs no privileges.
        thread.SetPriority(kLowPriority);
        thread.Run(&ReadThreadFacts, &facts);
        thread.WaitForExit();
        EXPECT_STREQ(c.expected, facts.name);
    }
}

TEST(Thread, RunsWithTheRequestedStackSizeOffTheMainThread)
{
    ThreadFacts facts = {};
    Thread thread;
    thread.Run(&ReadThreadFacts, &facts, 1024 * 1024);
    thread.WaitForExit();
    EXPECT_EQ(1024u * 1024u, facts.stackSize);
    EXPECT_FALSE(facts.isMainThread);
    // Asked on the test's own thread, so the same function must give both answers within one test.
    EXPECT_TRUE(CurrentThreadIsMainThread());
}

TEST(Thread, RefusedCreationLeavesNothingToJoin)
{
    CountingBody body;
    Thread thread;
    // No system can map a stack this large.
    thread.Run(&CountAndFinish, &body, size_t(1) << 60);
    // Run raises the running flag before it tries to create the thread, so false here means that
    // the failure lowered it again. WaitForExit must then return with no thread to join.
    EXPECT_FALSE(thread.IsRunning());
    thread.WaitForExit();
    EXPECT_EQ(0, body.runs.load());
}

// The two semaphores order the test and the body: started holds the body back, and joined reports
// that its self-join is over and detachState is filled in.
struct SelfJoin
{
    Thread thread;
    Semaphore started;
    Semaphore joined;
    int detachState = PTHREAD_CREATE_JOINABLE;
};

void* JoinSelf(void* data)
{
    SelfJoin* selfJoin = static_cast<SelfJoin*>(data);
    // The test signals this after Run has returned, so the self-join does not overlap with the
    // thread's creation.
    selfJoin->started.WaitForSignal();
    // This join cannot succeed, as the thread would wait for its own end. It comes back with an
    // error, and the body goes on to read its detach state.
    selfJoin->thread.WaitForExit(false);
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getdetachstate(&attributes, &selfJoin->detachState);
    pthread_attr_destroy(&attributes);
    selfJoin->joined.Signal();
    return nullptr;
}

// The failed self-join drops the handle; the thread is then detached so that
// its resources are not lost.
TEST(Thread, JoiningItselfLogsBothErrorsAndDetaches)
{
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer forgets a thread whose self-join failed and then
    // aborts on detaching it.
    GTEST_SKIP() << "self-join is not supported under the thread sanitizer";
#endif
    // Nothing can join the thread afterwards, so the Thread it still writes
    // to when its body returns must outlive the test.
    static SelfJoin selfJoin;
    selfJoin.thread.SetName("Joiner");
    LogCapture capture(LogCapture::kAllowErrors);
    selfJoin.thread.Run(&JoinSelf, &selfJoin);
    selfJoin.started.Signal();
    selfJoin.joined.WaitForSignal();
    // Both errors are logged before joined is signalled, so the list is complete here.
    const std::vector<CapturedLogMessage> messages = capture.GetMessages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("***Thread 'Joiner' tried to join itself!***", messages[0].message);
    // EDEADLK is what pthread_join reports when a thread names itself.
    EXPECT_EQ("Error joining threads: " + std::to_string(EDEADLK), messages[1].message);
    for (const CapturedLogMessage& message : messages)
        EXPECT_EQ(kLogTypeError, message.type);
    EXPECT_EQ(PTHREAD_CREATE_DETACHED, selfJoin.detachState);
}
}
